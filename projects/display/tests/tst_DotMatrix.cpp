/*
 * Tests the display's byte output. A recording port captures each write, so the tests can check
 * the exact bytes of welcome, balance and line texts, the silence without a port, the refused
 * clear byte and the 100-byte cut. A pseudo-terminal pair made by socat checks that the serial
 * port delivers the same bytes and copes with losing its device.
 */
#include "DisplayText.h"
#include "DotMatrix.h"
#include "SerialDisplayPort.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using projects::DisplayPort;
using projects::DotMatrix;
using projects::SerialDisplayPort;

namespace {

// Records what the display would be sent; can refuse the n-th write.
class RecordingPort final : public DisplayPort {
public:
    // writes is held by reference, so the test's list survives the port that DotMatrix owns.
    // refuseWrite counts attempts from 0, and -1 never matches.
    explicit RecordingPort(QList<QByteArray> &writes, int refuseWrite = -1) : m_writes(writes), m_refuse(refuseWrite) {}

    bool open(const QString &device) override
    {
        // Any non-empty name opens, so an empty name from the mapping acts as a missing device.
        m_open = !device.isEmpty();
        return m_open;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override
    {
        // The counter advances even on refused or closed writes, so refuseWrite names an attempt,
        // not a recorded write. With 0, the first clear byte is refused.
        if (m_attempts++ == m_refuse || !m_open)
            return false;
        m_writes.append(bytes);
        return true;
    }

private:
    QList<QByteArray> &m_writes;
    int m_refuse;
    int m_attempts = 0;
    bool m_open = false;
};

QString deviceOf(int port)
{
    // Port 1 gives ttyS0. The recording port only checks that the name is not empty.
    return QStringLiteral("ttyS%1").arg(port - 1);
}

const QByteArray kClear(1, DotMatrix::kClear);

// Reads what arrived at the display's end of the pseudo-terminal pair.
class DisplayEnd {
public:
    // O_NONBLOCK lets read below poll and wait in the event loop instead of blocking it. O_NOCTTY
    // keeps the pseudo-terminal from becoming the controlling terminal.
    explicit DisplayEnd(const QString &path) : m_fd(::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY)) {}
    ~DisplayEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    // Everything that arrived until `count` bytes are there (or the wait gives up).
    QByteArray read(qsizetype count)
    {
        QByteArray received;
        // Up to 500 rounds, each waiting at least 10 ms when nothing came, give roughly five
        // seconds before read returns what has arrived.
        for (int round = 0; round < 500 && received.size() < count; ++round) {
            char buffer[256];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, n);
            else
                QTest::qWait(10); // the terminal's port writes from the event loop
        }
        // The extra wait and drain collect bytes beyond count, so the comparison also fails on
        // unexpected extra output.
        QTest::qWait(50); // and nothing more follows
        char buffer[256];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            received.append(buffer, n);
        return received;
    }

private:
    int m_fd;
};

} // namespace

class DotMatrixTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bytesSent_data();
    void bytesSent();
    void nothingWithoutAPort_data();
    void nothingWithoutAPort();
    void refusedClearByteSendsNoText();
    void textIsCutAt100Bytes();
    void serialDisplayReceivesTheBytesAndMayBeUnplugged();
};

void DotMatrixTest::bytesSent_data()
{
    QTest::addColumn<int>("operation"); // 0 welcome, 1 balance, 2 lines, 3 balance in English
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<QByteArray>("expected");

    // The name is cut after its 20th character, and the first line is padded to 20, giving 40
    // bytes in all.
    QTest::newRow("welcome cuts a long name to 20")
        << 0 << QStringLiteral("Casino Royal Amsterdam Zuid") << 0.0
        << QByteArray("Welkom bij          Casino Royal Amsterd");
    QTest::newRow("welcome pads a short name") << 0 << QStringLiteral("Bakker") << 0.0
                                               << QByteArray("Welkom bij          Bakker              ");
    // Exactly 1.0 drops the plural ending.
    QTest::newRow("balance of exactly 1 point") << 1 << QStringLiteral("Level: goud") << 1.0
                                                << QByteArray("Saldo: 1 punt       Level: goud         ");
    // Language 0 gives a comma. The English row below uses language 1 for a point.
    QTest::newRow("balance with a fraction") << 1 << QStringLiteral("Bijgeschreven: 2") << 1.5
                                             << QByteArray("Saldo: 1,5 punten   Bijgeschreven: 2    ");
    QTest::newRow("balance with a fraction in English") << 3 << QStringLiteral("Bijgeschreven: 2") << 1.5
                                                        << QByteArray("Saldo: 1.5 punten   Bijgeschreven: 2    ");
    // An empty second line becomes 20 blanks.
    QTest::newRow("balance of 0 points") << 1 << QString() << 0.0
                                         << QByteArray("Saldo: 0 punten                         ");
    // é and € become one byte each in Windows-1252, so the first line stays 20 bytes. The empty
    // second line adds 20 blanks.
    QTest::newRow("single-byte code page") << 2 << QStringLiteral("Caf\u00e9 \u20ac") << 0.0
                                           << QByteArray("Caf\xe9 \x80              ").append(20, ' ');
}

void DotMatrixTest::bytesSent()
{
    QFETCH(int, operation);
    QFETCH(QString, text);
    QFETCH(double, points);
    QFETCH(QByteArray, expected);

    QList<QByteArray> writes;
    DotMatrix display(std::make_unique<RecordingPort>(writes), deviceOf);
    // Any positive port opens here, since deviceOf gives a non-empty name.
    display.OpenDisplay(1);
    if (operation == 0)
        display.ShowWelcome(text);
    else if (operation == 1)
        display.ShowBalance(text, points, projects::decimalSeparatorOf(0));
    else if (operation == 3)
        display.ShowBalance(text, points, projects::decimalSeparatorOf(1));
    else
        display.ShowLines(text, QString());

    // Guards the table itself: each expected row must hold both full lines.
    QCOMPARE(expected.size(), 40);
    // Exactly two writes: the clear byte alone, then the text.
    QCOMPARE(writes, (QList<QByteArray>{kClear, expected}));
}

void DotMatrixTest::nothingWithoutAPort_data()
{
    QTest::addColumn<int>("port");
    QTest::newRow("no display (0)") << 0;
    QTest::newRow("none chosen (-1)") << -1;
}

void DotMatrixTest::nothingWithoutAPort()
{
    QFETCH(int, port);
    QList<QByteArray> writes;
    DotMatrix display(std::make_unique<RecordingPort>(writes), deviceOf);
    // Neither 0 nor -1 opens the recording port, and ShowText returns before any write.
    display.OpenDisplay(port);
    display.ShowWelcome(QStringLiteral("Shop"));
    QVERIFY(writes.isEmpty());
}

void DotMatrixTest::refusedClearByteSendsNoText()
{
    QList<QByteArray> writes;
    // Refuses attempt 0, which is the clear byte of the first text.
    DotMatrix display(std::make_unique<RecordingPort>(writes, 0), deviceOf);
    display.OpenDisplay(2);
    display.ShowWelcome(QStringLiteral("Shop"));
    // The text is dropped together with its refused clear byte.
    QVERIFY(writes.isEmpty());
    // The next text goes out as usual.
    display.ShowText("ab");
    // Only the first attempt was refused, so the second text sends both of its writes.
    QCOMPARE(writes, (QList<QByteArray>{kClear, QByteArray("ab")}));
}

void DotMatrixTest::textIsCutAt100Bytes()
{
    QList<QByteArray> writes;
    DotMatrix display(std::make_unique<RecordingPort>(writes), deviceOf);
    display.OpenDisplay(1);
    // The 130 bytes are cut to 100. The empty text that follows sends only the clear byte.
    display.ShowText(std::string(130, 'x'));
    display.ShowText("");
    QCOMPARE(writes, (QList<QByteArray>{kClear, QByteArray(100, 'x'), kClear}));
}

void DotMatrixTest::serialDisplayReceivesTheBytesAndMayBeUnplugged()
{
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        QFAIL("socat is not installed (scripts/lib.sh installs it)");
    QTemporaryDir dir;
    const QString displayPath = dir.filePath(QStringLiteral("display"));
    const QString terminalPath = dir.filePath(QStringLiteral("terminal"));
    QProcess pair;
    // socat links two raw pseudo-terminals without echo into the temporary directory. Bytes
    // written at one end are read at the other.
    pair.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + displayPath,
                       QStringLiteral("pty,raw,echo=0,link=") + terminalPath});
    QVERIFY(pair.waitForStarted());
    // The links appear only once socat has set them up, so the test polls for them.
    QTRY_VERIFY(QFileInfo::exists(displayPath) && QFileInfo::exists(terminalPath));

    DisplayEnd displayEnd(displayPath);
    QVERIFY(displayEnd.isOpen());
    DotMatrix display(std::make_unique<SerialDisplayPort>(), [&](int port) {
        // The link is resolved to the pty device it points to. Other port numbers give an empty
        // name, so only port 3 opens.
        return port == 3 ? QFileInfo(terminalPath).symLinkTarget() : QString();
    });
    display.OpenDisplay(3);
    // É is one byte in Windows-1252, so this 16-byte name is padded to 20.
    display.ShowWelcome(QStringLiteral("Bakkerij \u00c9tienne"));
    display.ShowBalance(QStringLiteral("Bijgeschreven: 2"), 12.5);
    // 82 bytes: two clear bytes and two texts of 40 bytes each.
    QCOMPARE(displayEnd.read(82),
             kClear + QByteArray("Welkom bij          Bakkerij \xc9tienne    ") + kClear
                 + QByteArray("Saldo: 12,5 punten  Bijgeschreven: 2    "));

    // Unplugged: the other end disappears. Texts are dropped and nothing waits or fails.
    pair.kill();
    QVERIFY(pair.waitForFinished());
    for (int i = 0; i < 20; ++i) {
        display.ShowWelcome(QStringLiteral("Bakkerij"));
        // From here no bytes are checked: the loop only needs every send to return. The short
        // waits let the port's error signal arrive between writes.
        QTest::qWait(5);
    }
    display.OpenDisplay(3); // the device is gone: opening fails quietly
    display.ShowWelcome(QStringLiteral("Bakkerij"));
}

// Runs the tests with a core application and no GUI. That still gives the event loop that the
// serial port's writes and qWait rely on.
QTEST_GUILESS_MAIN(DotMatrixTest)
#include "tst_DotMatrix.moc"
