#include "KeyInput.h"

#include <QLoggingCategory>
#include <QTimer>

namespace devices::input {
namespace {

// Every key as it arrives, for a developer who switches it on (QT_LOGGING_RULES): off by
// default, because the keys of a card are its number.
Q_LOGGING_CATEGORY(lcKeys, "stampwise.input.keys", QtWarningMsg)

} // namespace

KeyInput::KeyInput(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("KeyInputTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kDefaultKeyInputInterval);
    connect(m_timer, &QTimer::timeout, this, &KeyInput::KeyInputTimerTimer);
    m_collector.emplace(KeyTranslator({}, 0, 0));
}

KeyInput::~KeyInput()
{
    stopHook();
}

void KeyInput::configure(const std::string &projectCode, int organisation, int terminalNumber, int keyInputTimeout)
{
    m_collector.emplace(KeyTranslator(projectCode, organisation, terminalNumber));
    m_timer->setInterval(keyInputInterval(keyInputTimeout));
}

void KeyInput::KeyDownWithTimer(int keyCode)
{
    m_timer->stop();
    qCDebug(lcKeys, "KeyDownWithTimer: %d", keyCode);
    m_collector->keyDown(keyCode);
    m_timer->start();
}

void KeyInput::KeyInputTimerTimer()
{
    m_timer->stop();
    Q_EMIT codeCollected(m_collector->take());
}

void KeyInput::setHookDevice(std::shared_ptr<KeyboardHookDevice> device)
{
    stopHook();
    m_hook = std::move(device);
}

KeyboardHookDevice::StartResult KeyInput::startHook()
{
    if (!m_hook)
        m_hook = std::make_shared<LibraryKeyboardHook>(LibraryKeyboardHook::besideProgram());
    // The hook stops before this object goes (destructor), and calls still queued then are
    // dropped with it.
    return m_hook->start([this](int keyCode) {
        QMetaObject::invokeMethod(
            this,
            [this, keyCode] {
                if (!m_ownFieldEdited || !m_ownFieldEdited())
                    KeyDownWithTimer(keyCode);
            },
            Qt::QueuedConnection);
    });
}

void KeyInput::stopHook()
{
    if (m_hook)
        m_hook->stop();
}

void KeyInput::restartHook()
{
    if (!hookRunning())
        return;
    stopHook();
    startHook();
}

bool KeyInput::hookRunning() const
{
    return m_hook && m_hook->running();
}

} // namespace devices::input
