#pragma once

namespace terminal::mainloop {

// The main window's vertical position while it waits below the screen, slides up for the
// work, and slides down again. Pure arithmetic on the window's top; the window moves itself.
//
//   OutOfView --startUp--> SlidingUp --top reaches 0--> Shown --startDown--> SlidingDown
//   SlidingDown --top more than 50 px below the work area--> OutOfView
class SlideMachine {
public:
    enum class State { OutOfView, SlidingUp, Shown, SlidingDown };

    static constexpr int kStep = 50;             // pixels per tick, both ways
    static constexpr int kCreatedTop = 2000;     // the window is created out of view
    static constexpr int kBelowWorkArea = 50;    // sliding down ends this far below the work area

    // What stops one slide-down tick, looked at every tick.
    struct DownContext {
        bool neverSlidesDown = false; // project exception: stay up and reset in place
        bool saveEnabled = false;     // customer data waits to be saved
        bool scannerDialogShown = false;
        bool amountKeypadShown = false;
        bool voucherScreenShown = false;
    };

    enum class UpStep {
        Moved,   // still above its goal: keep the panels frozen
        Arrived, // top 0: both timers stop, the window is in use
        Idle,    // not sliding up
    };
    enum class DownStep {
        Moved,        // moved 50 px down
        Arrived,      // now out of view: the timers stop, the idle screen takes over
        Held,         // a screen that must not leave is showing: nothing happens this tick
        StayInPlace,  // the project never slides down: stop both timers, reset in place
        Idle,         // not sliding down
    };

    explicit SlideMachine(int workAreaHeight, int top = kCreatedTop);

    int top() const { return m_top; }
    State state() const { return m_state; }
    int workAreaHeight() const { return m_workAreaHeight; }
    void setWorkAreaHeight(int height) { m_workAreaHeight = height; }

    // Placed without sliding (start-up puts the window at the top at once).
    void placeAt(int top);

    // Sliding up stops any slide down; sliding down stops any slide up.
    void startUp();
    void startDown();
    // Both directions stop where the window is.
    void stop();

    UpStep tickUp();
    DownStep tickDown(const DownContext &context);

    bool isOutOfView() const { return m_top > m_workAreaHeight; }
    // More than `pixels` below the top of the screen.
    bool isDownBy(int pixels) const { return m_top > pixels; }

private:
    void settle();

    int m_workAreaHeight;
    int m_top;
    State m_state = State::OutOfView;
};

} // namespace terminal::mainloop
