/*
 * Turns an exception that reached no handler into a readable class name and message, then handles
 * it. With the camera reader in use it only stops the reader. Otherwise it traces the message and
 * reports the class name and message together with the project code. Each step is a replaceable
 * callback, with the protocol functions used when a callback is empty.
 */
#include "ProgramError.h"

#include <ErrorReport.h>
#include <Trace.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace terminal::mainloop {

std::string errorClassName(const std::exception &error)
{
    const char *mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle returns a buffer allocated with malloc, hence std::free; on failure (status
    // not 0) the mangled name is returned unchanged.
    const std::unique_ptr<char, void (*)(void *)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string errorText(const std::exception &error)
{
    return errorClassName(error) + " " + error.what();
}

void ProgramErrorHandler::handle(std::string_view className, std::string_view message) const noexcept
{
    try {
        if (cameraReaderInUse && cameraReaderInUse()) {
            if (stopCameraReader)
                stopCameraReader();
            return;
        }
        if (trace)
            trace(message);
        else
            protocol::Trace(message);
        const std::string text = std::string(className) + " " + std::string(message);
        const std::string project = projectCode ? projectCode() : std::string();
        if (report)
            report(project, text);
        else
            protocol::ReportProgramError(project, text);
    } catch (...) {
        // The handler of last resort must not raise a second error.
    }
}

void ProgramErrorHandler::handle(const std::exception &error) const noexcept
{
    std::string className;
    // Demangling may throw while allocating; the handler then goes on with an empty class name so
    // the message still gets reported.
    try {
        className = errorClassName(error);
    } catch (...) {
    }
    handle(className, error.what());
}

} // namespace terminal::mainloop
