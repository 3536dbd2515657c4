#pragma once

#include <QString>

#include <functional>

namespace devices::input {

// The keyboard hook as the terminal uses it: keys typed anywhere on the display, one key code at
// a time (KeyCodes.h). The real one loads libKeyboardHook.so; tests use their own.
class KeyboardHookDevice {
public:
    enum class StartResult { Started, LibraryMissing, ExportMissing, Refused };
    // Called on any thread; the receiver hands the key to its own.
    using KeySink = std::function<void(int keyCode)>;

    virtual ~KeyboardHookDevice() = default;
    virtual StartResult start(KeySink sink) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

// libKeyboardHook.so by its path, loaded only while the hook runs (dlopen at start, dlclose at stop).
class LibraryKeyboardHook final : public KeyboardHookDevice {
public:
    explicit LibraryKeyboardHook(QString libraryPath);
    ~LibraryKeyboardHook() override;

    StartResult start(KeySink sink) override;
    void stop() override;
    bool running() const override { return m_library != nullptr; }

    // The library in the folder of the running program.
    static QString besideProgram();

private:
    static void deliver(void *context, unsigned short keyCode);
    void unload();

    QString m_path;
    void *m_library = nullptr;
    KeySink m_sink;
};

} // namespace devices::input
