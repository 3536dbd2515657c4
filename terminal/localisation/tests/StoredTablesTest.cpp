/*
 * Tests the stored Croatian and Slovenian translation tables and the build tool that produces
 * them. The parameterised tests compare each loaded line with an independent ISO-8859-2 decoding
 * of the plain source, and check that the stored resource holds only hex and never the plain text.
 * The ScrambleTool fixture runs the tool as a child process on generated tables. A good table must
 * unscramble back with the table key, and each kind of bad input must fail with a message and
 * leave no output file.
 */
#include <TranslationTableKey.h>
#include <Translations.h>

#include <Scrambler.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace terminal;

namespace {

// The ISO-8859-2 byte values read as single-byte characters: none may survive the loading.
const QString kStoredForms = QStringLiteral(u"\u00A9\u00AE\u00B9\u00BE\u00C6\u00C8\u00D0\u00E6\u00E8\u00F0");

// An unreadable file gives an empty list, which the callers' line-count assertions then reject.
// Only the one empty element after a final newline is dropped; a carriage return stays on its
// line, which is why callers trim.
QList<QByteArray> fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Any language other than Croatian maps to the Slovenian file, so this serves only the two
// parameter values.
QString plainSource(int language)
{
    return QStringLiteral(LOCALISATION_DATA_DIR "/translations/%1.iso-8859-2.txt")
        .arg(language == kCroatian ? QStringLiteral("hr") : QStringLiteral("sl"));
}

class StoredTables : public ::testing::TestWithParam<int> {};

TEST_P(StoredTables, LoadAsTheRealLettersOfThePlainSource)
{
    const int language = GetParam();
    const QList<QByteArray> plain = fileLines(plainSource(language));
    const QStringList loaded = translationTable(language);
    ASSERT_EQ(plain.size(), kStoredLetterTableLines);
    ASSERT_EQ(loaded.size(), kStoredLetterTableLines);

    // Decoded independently of the terminal's own letter mapping.
    QStringDecoder latin2("ISO-8859-2");
    ASSERT_TRUE(latin2.isValid());
    for (int n = 0; n < kStoredLetterTableLines; ++n) {
        const QString expected = latin2.decode(plain[n]);
        // The loader must trim as the tool does, since plain lines may carry spaces or a carriage
        // return.
        EXPECT_EQ(loaded[n], expected.trimmed()) << "line " << n;
        for (const QChar c : kStoredForms)
            EXPECT_FALSE(loaded[n].contains(c)) << "line " << n;
    }
}

TEST_P(StoredTables, AreNotStoredAsPlainText)
{
    const int language = GetParam();
    const QString code = language == kCroatian ? QStringLiteral("hr") : QStringLiteral("sl");
    const QList<QByteArray> stored = fileLines(QStringLiteral(":/translations/%1.txt").arg(code));
    const QList<QByteArray> plain = fileLines(plainSource(language));
    ASSERT_EQ(stored.size(), kStoredLetterTableLines);
    static const QRegularExpression hex(QStringLiteral("^([0-9A-F]{2})+$"));
    for (int n = 0; n < kStoredLetterTableLines; ++n) {
        EXPECT_TRUE(hex.match(QString::fromLatin1(stored[n])).hasMatch()) << "line " << n;
        // Two hex digits per byte: a plain line of 5 bytes must be stored as 10 characters.
        EXPECT_EQ(stored[n].size(), 2 * plain[n].trimmed().size()) << "line " << n;
        EXPECT_FALSE(stored[n].contains(plain[n].trimmed())) << "line " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(CroatianAndSlovenian, StoredTables, ::testing::Values(kCroatian, kSlovenian));

TEST(StoredTablesLetters, CroatianAndSlovenianShowTheirLetters)
{
    const QStringList croatian = translationTable(kCroatian);
    EXPECT_EQ(croatian.at(7), QStringLiteral(u"\u017Densko"));                      // Žensko
    EXPECT_EQ(croatian.at(8), QStringLiteral(u"Datum ro\u0111enja / ro\u0111endan")); // rođenja
    EXPECT_EQ(croatian.at(24), QStringLiteral(u"Kartica neva\u017Ee\u0107a"));      // nevažeća
    EXPECT_EQ(croatian.at(54), QStringLiteral(u"Tra\u017Ei"));                        // Traži

    const QStringList slovenian = translationTable(kSlovenian);
    EXPECT_EQ(slovenian.at(25), QStringLiteral(u"\u0160tevilka kartice / stanje"));   // Številka
    EXPECT_EQ(slovenian.at(59), QStringLiteral(u"Prekli\u010Di"));                    // Prekliči
}

// The build step that stores the tables, run as the build runs it.
class ScrambleTool : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // The arguments are static because the application object keeps referring to them
            // while it lives. The instance check avoids creating a second application when one
            // already exists.
            static int argc = 1;
            static char name[] = "terminal_localisation_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // Within one test every call writes the same two paths, so a later case would see output left
    // by an earlier one. The out directory does not exist beforehand, so the tool must create it.
    // A crash gives -1 rather than an exit code.
    int run(const QByteArray &plain, QString *storedPath)
    {
        const QString input = m_dir.filePath(QStringLiteral("plain.txt"));
        *storedPath = m_dir.filePath(QStringLiteral("out/stored.txt"));
        QFile file(input);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plain);
        file.close();
        QProcess tool;
        tool.start(QStringLiteral(SCRAMBLE_TABLE_TOOL), {input, *storedPath});
        EXPECT_TRUE(tool.waitForFinished(30000));
        m_errors = QString::fromLocal8Bit(tool.readAllStandardError());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    static QByteArray table(const QByteArray &line)
    {
        QByteArray content;
        for (int n = 0; n < kStoredLetterTableLines; ++n)
            content += line + QByteArray::number(n) + "\r\n";
        return content;
    }

    QTemporaryDir m_dir;
    QString m_errors;
};

TEST_F(ScrambleTool, StoresEachTrimmedLineScrambledWithTheTableKey)
{
    QString stored;
    // The leading spaces and the trailing carriage return are trimmed away, while the space before
    // the number stays inside the line.
    ASSERT_EQ(run(table("  Poka\xBEi "), &stored), 0) << m_errors.toStdString();
    const QList<QByteArray> lines = fileLines(stored);
    ASSERT_EQ(lines.size(), kStoredLetterTableLines);
    const protocol::Scrambler scrambler(kTranslationTableKey);
    EXPECT_EQ(scrambler.Unscramble(lines[0].toStdString()), "Poka\xBEi 0");
    EXPECT_EQ(scrambler.Unscramble(lines[61].toStdString()), "Poka\xBEi 61");
}

TEST_F(ScrambleTool, RefusesFilesItCannotStoreFaithfully)
{
    struct Case {
        const char *what;
        QByteArray content;
    };
    // Each case breaks one rule. The eight-byte lines for 0 to 9 make left(40) exactly five lines.
    // mid(8) drops the first line, so the added empty line keeps the count right and only the
    // empty-line check can fail. The literal is split after \xDF so the hex escape does not
    // swallow the e.
    const Case cases[] = {
        {"saved as UTF-8", table("Poka\xC5\xBEi ")},
        {"a letter outside the ten", table("Stra\xDF" "e ")},
        {"too few lines", table("Line ").left(40)},
        {"one line too many", table("Line ") + "Extra\n"},
        {"an empty line", QByteArray("\n") + table("Line ").mid(8)},
    };
    for (const Case &c : cases) {
        QString stored;
        EXPECT_NE(run(c.content, &stored), 0) << c.what;
        EXPECT_FALSE(m_errors.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(stored)) << c.what;
    }
}

} // namespace
