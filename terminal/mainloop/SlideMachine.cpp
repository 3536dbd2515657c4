/*
 * Tracks the window's top edge and its slide state. The caller starts a slide, then a timer calls
 * tickUp or tickDown, each moving the top by kStep until it reaches 0 or passes the work area plus
 * kBelowWorkArea.
 */
#include "SlideMachine.h"

namespace terminal::mainloop {

SlideMachine::SlideMachine(int workAreaHeight, int top) : m_workAreaHeight(workAreaHeight), m_top(top)
{
    settle();
}

void SlideMachine::settle()
{
    // Any top at or above the screen edge counts as shown and snaps to 0; for example,
    // placeAt(-20) gives Shown with top 0.
    m_state = m_top <= 0 ? State::Shown : State::OutOfView;
    if (m_state == State::Shown)
        m_top = 0;
}

void SlideMachine::placeAt(int top)
{
    m_top = top;
    settle();
}

void SlideMachine::startUp()
{
    m_state = State::SlidingUp;
}

void SlideMachine::startDown()
{
    m_state = State::SlidingDown;
}

void SlideMachine::stop()
{
    if (m_state == State::SlidingUp || m_state == State::SlidingDown)
        m_state = m_top <= 0 ? State::Shown : State::OutOfView;
}

SlideMachine::UpStep SlideMachine::tickUp()
{
    if (m_state != State::SlidingUp)
        return UpStep::Idle;
    m_top -= kStep;
    if (m_top > 0)
        return UpStep::Moved;
    m_top = 0;
    m_state = State::Shown;
    return UpStep::Arrived;
}

SlideMachine::DownStep SlideMachine::tickDown(const DownContext &context)
{
    if (m_state != State::SlidingDown)
        return DownStep::Idle;
    // Held leaves the top and the state unchanged, so the next tick checks these screens again.
    if (context.saveEnabled || context.scannerDialogShown || context.amountKeypadShown || context.voucherScreenShown)
        return DownStep::Held;
    if (context.neverSlidesDown) {
        m_state = m_top <= 0 ? State::Shown : State::OutOfView;
        return DownStep::StayInPlace;
    }
    m_top += kStep;
    // For example, with a 1000 px work area the slide ends on the tick that takes the top past
    // 1050.
    if (m_top <= m_workAreaHeight + kBelowWorkArea)
        return DownStep::Moved;
    m_state = State::OutOfView;
    return DownStep::Arrived;
}

} // namespace terminal::mainloop
