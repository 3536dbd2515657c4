#pragma once

// The camera reader's side as far as the messenger goes, inside a test process, and a launcher
// that brings it up: for tests of the terminal's camera controller without the reader program.
#include <Commands.h>
#include <ReaderLauncher.h>
#include <TDTMessager.h>

#include <QStringList>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace messenger::testing {

// The reader's side as far as the messenger goes: it answers each command as the reader does.
struct FakeReader {
    messenger::TDTMessager messager;
    QStringList commands;
    explicit FakeReader(const QString &name)
    {
        QVERIFY(messager.listen(name));
        QObject::connect(&messager, &messenger::TDTMessager::OnRecString, [this](messenger::TDTMessager::Sender, int, const QString &text) {
            commands << text;
            const auto step = messenger::readerStepFor(text.toStdString());
            if (!step.reply.empty())
                messager.reply(QString::fromLatin1(step.reply.data(), static_cast<qsizetype>(step.reply.size())));
        });
    }
};

// Brings up the fake reader in this process when launched; `reportedPid` is what it claims to
// have started (this process, unless a test makes it another).
class InProcessLauncher : public messenger::ReaderLauncher
{
public:
    explicit InProcessLauncher(QString name) : m_name(std::move(name)) {}
    pid_t launch() override
    {
        ++launches;
        // A reader that cannot take its name (an old one still holds it) ends at once, silent.
        alive = !endsAtOnce;
        if (endsAtOnce)
            return reportedPid;
        if (!reader) // a reader still running keeps its name; a second one could not listen
            reader = std::make_unique<FakeReader>(m_name);
        return reportedPid;
    }
    void end(pid_t pid) override
    {
        ended << pid;
        reader.reset();
    }
    // The reader ends by itself (it crashed).
    void crash()
    {
        alive = false;
        reader.reset();
    }

    bool running(pid_t) const override { return alive; }

    pid_t reportedPid = getpid();
    bool alive = true;
    bool endsAtOnce = false;
    int launches = 0;
    QList<pid_t> ended;
    std::unique_ptr<FakeReader> reader;

private:
    QString m_name;
};

} // namespace messenger::testing
