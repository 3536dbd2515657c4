#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace terminal::mainloop {

// The error text of an unexpected program error: its class name, a blank and its message.
std::string errorText(const std::exception &error);
// The readable C++ name of the error's dynamic type ("std::runtime_error").
std::string errorClassName(const std::exception &error);

// What the program does with an error that reached no handler of its own: with the camera
// reader in use it only stops the reader; otherwise it traces the message and reports it to
// the error-log service. The steps are replaceable for tests.
struct ProgramErrorHandler {
    std::function<std::string()> projectCode = [] { return std::string(); };
    std::function<bool()> cameraReaderInUse = [] { return false; };
    std::function<void()> stopCameraReader = [] {};
    std::function<void(std::string_view)> trace;  // protocol::Trace when empty
    std::function<void(std::string_view, std::string_view)> report; // protocol::ReportProgramError when empty

    void handle(std::string_view className, std::string_view message) const noexcept;
    void handle(const std::exception &error) const noexcept;
};

} // namespace terminal::mainloop
