#include "KeyboardHookDevice.h"

#include <KeyboardHook.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace devices::input {
namespace {

using StartHookFn = bool (*)(KeyboardHookCallback, void *);
using StopHookFn = bool (*)();

template <typename Fn>
Fn symbol(void *library, const char *name)
{
    return reinterpret_cast<Fn>(dlsym(library, name));
}

} // namespace

LibraryKeyboardHook::LibraryKeyboardHook(QString libraryPath) : m_path(std::move(libraryPath)) {}

LibraryKeyboardHook::~LibraryKeyboardHook()
{
    stop();
}

QString LibraryKeyboardHook::besideProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libKeyboardHook.so"));
}

void LibraryKeyboardHook::deliver(void *context, unsigned short keyCode)
{
    static_cast<LibraryKeyboardHook *>(context)->m_sink(keyCode);
}

KeyboardHookDevice::StartResult LibraryKeyboardHook::start(KeySink sink)
{
    stop();
    // Only the library at the given path: a bare name would let the loader search elsewhere.
    if (!QFile::exists(m_path))
        return StartResult::LibraryMissing;
    m_library = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        return StartResult::LibraryMissing;
    const auto startHook = symbol<StartHookFn>(m_library, "StartHook");
    if (!startHook || !symbol<StopHookFn>(m_library, "StopHook")) {
        unload();
        return StartResult::ExportMissing;
    }
    m_sink = std::move(sink);
    if (!startHook(&LibraryKeyboardHook::deliver, this)) {
        unload();
        return StartResult::Refused;
    }
    return StartResult::Started;
}

void LibraryKeyboardHook::stop()
{
    if (!m_library)
        return;
    if (const auto stopHook = symbol<StopHookFn>(m_library, "StopHook"))
        stopHook();
    unload();
}

void LibraryKeyboardHook::unload()
{
    dlclose(m_library);
    m_library = nullptr;
    m_sink = nullptr;
}

} // namespace devices::input
