#pragma once

#include <KeyboardHookDevice.h>

#include <string_view>
#include <thread>

namespace devices::input::testing {

// A keyboard hook whose keys the test types; they come from a thread of their own, as the
// library's do. It can refuse to start, as a display without the RECORD extension does.
class FakeKeyboardHook final : public KeyboardHookDevice {
public:
    StartResult start(KeySink sink) override
    {
        ++starts;
        if (refuse)
            return StartResult::Refused;
        m_sink = std::move(sink);
        return StartResult::Started;
    }
    void stop() override { m_sink = nullptr; }
    bool running() const override { return bool(m_sink); }

    void typeFromThread(std::u16string_view keys)
    {
        std::thread([this, keys] {
            for (char16_t key : keys)
                m_sink(key);
        }).join();
    }

    int starts = 0;
    bool refuse = false;

private:
    KeySink m_sink;
};

} // namespace devices::input::testing
