// Card printing without a screen: the name formats, the layout settings, the preview geometry
// and the print plan with the project exceptions.
#include <CardGeometry.h>
#include <CardLayout.h>
#include <CardName.h>
#include <CardPrintPlan.h>
#include <CardPrinterProjectRules.h>
#include <CardPrinterTexts.h>
#include <SettingsFile.h>
#include <SettingsTestSupport.h>

#include <gtest/gtest.h>

using namespace devices;
using terminal::testing::ProgramFolderFixture;

namespace {

// A holder with every name part; the last field is genderIndex, where the cases read 2 as a woman,
// 1 as a man and 0 as no gender.
const CardHolderName kWoman{QStringLiteral("Anna"), QStringLiteral("A.M."), QStringLiteral("van"),
                            QStringLiteral("Dijk"), 2};

// Modes: 0 first name, 1 initials, 2 first name else initials, 3 salutation with initials; the
// languages used are 0 Dutch, 1 English, 4 German and 5 French, and a mode outside 0 to 3 gives an
// empty name.
TEST(CardName, EachModeInEachLanguage)
{
    CardHolderName noFirstName = kWoman;
    noFirstName.firstName.clear();
    noFirstName.initials = QStringLiteral("J.");
    CardHolderName man = kWoman;
    man.genderIndex = 1;
    CardHolderName noGender = kWoman;
    noGender.genderIndex = 0;
    CardHolderName noPrefix = kWoman;
    // A prefix of spaces only counts as blank, so the name drops it together with its space: "Anna
    // Dijk".
    noPrefix.namePrefix = QStringLiteral("  ");

    const struct {
        const char *what;
        int mode;
        CardHolderName holder;
        int language;
        const char *expected;
    } cases[] = {
        {"first name", 0, kWoman, 0, "Anna van Dijk"},
        {"initials", 1, kWoman, 0, "A.M. van Dijk"},
        {"first name when there is one", 2, kWoman, 0, "Anna van Dijk"},
        {"initials without a first name", 2, noFirstName, 0, "J. van Dijk"},
        {"first name left out in mode 0", 0, noFirstName, 0, "van Dijk"},
        {"blank prefix left out", 0, noPrefix, 1, "Anna Dijk"},
        {"woman in Dutch", 3, kWoman, 0, "Mevrouw A.M. van Dijk"},
        {"man in Dutch", 3, man, 0, "De heer A.M. van Dijk"},
        {"woman in English", 3, kWoman, 1, "Mrs. A.M. van Dijk"},
        {"man in German", 3, man, 4, "Herr A.M. van Dijk"},
        {"no salutation in French", 3, kWoman, 5, "A.M. van Dijk"},
        {"no salutation without gender", 3, noGender, 0, "A.M. van Dijk"},
        {"unknown mode", 7, kWoman, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cardName(c.mode, c.holder, c.language), QString::fromUtf8(c.expected)) << c.what;
}

// With only ProjectCode in the file, every field keeps the default of a default-constructed
// CardLayout.
TEST(CardLayout, ReadsDefaultsAndSettingsByKeyAnywhere)
{
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=123456\r\n");
    const CardLayout defaults = readCardLayout(terminal::SettingsFile(folder.settingsPath()));
    EXPECT_EQ(defaults, CardLayout{});

    // Keys are found in any section, here all under [Other]; Namedisplay is one-based in the file,
    // so 4 reads back as mode 3.
    folder.writeSettings("ProjectCode=123456\r\n[Other]\r\nSize=14\r\nBold=1\r\nItalic=0\r\nAlign=Right\r\n"
                         "PosY=60\r\nPosX=abc\r\nMarge=12\r\nNamedisplay=4\r\nName=DejaVu Sans\r\n"
                         "SampleName=Jan Jansen\r\n");
    const CardLayout read = readCardLayout(terminal::SettingsFile(folder.settingsPath()));
    EXPECT_EQ(read.fontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(read.fontSize, 14);
    EXPECT_TRUE(read.bold);
    EXPECT_FALSE(read.italic);
    EXPECT_EQ(read.align, CardAlign::Right);
    EXPECT_EQ(read.posY, 60);
    EXPECT_EQ(read.posX, 100) << "a PosX that is no number keeps the default";
    EXPECT_EQ(read.margin, 12);
    EXPECT_EQ(read.nameDisplay, 3);
    EXPECT_EQ(read.sampleName, QStringLiteral("Jan Jansen"));
}

// parseCardAlign matches only the exact texts "Left" and "Right"; lowercase, empty or any other
// text falls back to Center.
TEST(CardLayout, SettingTextsThatAreNotExact)
{
    const struct {
        const char *text;
        CardAlign align;
    } aligns[] = {{"Left", CardAlign::Left}, {"Right", CardAlign::Right}, {"right", CardAlign::Center},
                  {"", CardAlign::Center}, {"Justify", CardAlign::Center}};
    for (const auto &c : aligns)
        EXPECT_EQ(parseCardAlign(c.text), c.align) << c.text;

    const struct {
        const char *text;
        int mode;
    } modes[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"0", 2}, {"5", 2}, {"x", 2}, {"", 2}};
    for (const auto &c : modes)
        EXPECT_EQ(nameDisplayFromSetting(c.text), c.mode) << c.text;
}

// Font keys go under [Font] and placement keys under [Text], each in a fixed order with CRLF line
// ends; mode 0 is written as Namedisplay=1.
TEST(CardLayout, WrittenIntoFontAndTextSectionsAndReadBack)
{
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=123456\r\nprinter=Card\r\n");
    CardLayout layout;
    layout.fontName = QStringLiteral("Arial");
    layout.fontSize = 12;
    layout.italic = true;
    layout.color = QStringLiteral("#000080");
    layout.align = CardAlign::Left;
    layout.posX = 33;
    // posXSet and posYText are set as a read of the written keys fills them, so the read-back
    // compares equal field by field.
    layout.posXSet = true;
    layout.posY = 44;
    layout.posYText = "44";
    layout.margin = 23;
    layout.sampleName = QStringLiteral("Jan");
    layout.nameDisplay = 0;
    terminal::SettingsFile file(folder.settingsPath());
    ASSERT_TRUE(writeCardLayout(file, layout));

    const std::string written = folder.readSettings();
    EXPECT_NE(written.find("[Font]\r\nName=Arial\r\nSize=12\r\nBold=0\r\nItalic=1\r\nColor=#000080\r\n"), std::string::npos)
        << written;
    EXPECT_NE(written.find("[Text]\r\nAlign=Left\r\nPosY=44\r\nPosX=33\r\nMarge=23\r\nSampleName=Jan\r\nNamedisplay=1"),
              std::string::npos)
        << written;
    CardLayout back = readCardLayout(terminal::SettingsFile(folder.settingsPath()));
    back.color = layout.color; // the colour is written for other tools, not read
    EXPECT_EQ(back, layout);
}

TEST(CardGeometry, AlignmentDragAndDrop)
{
    // With width 80 and margin 20: Left gives 30 (margin plus 10), Right gives 337 − 80 − 20 =
    // 237, and Center gives 128.
    EXPECT_EQ(alignedLeft(CardAlign::Left, 80, 20), 30);
    EXPECT_EQ(alignedLeft(CardAlign::Center, 80, 20), 128);
    EXPECT_EQ(alignedLeft(CardAlign::Right, 80, 20), 237);

    const struct {
        QPoint wanted;
        QPoint kept;
    } drags[] = {
        {{50, 50}, {50, 50}},   {{0, 0}, {20, 10}},     {{400, 300}, {247, 205}},
        {{247, 205}, {247, 205}}, {{19, 9}, {20, 10}},
    };
    for (const auto &c : drags)
        EXPECT_EQ(clampDrag(c.wanted, QSize(80, 20)), c.kept) << c.wanted.x() << "," << c.wanted.y();

    // The label's middle (left + 40) decides: up to 178 gives Left with margin = left − 10 (50 →
    // 40, 138 → 128); from 179 on gives Right with margin 337 − left − 80 (139 → 118).
    EXPECT_EQ(alignmentAfterDrop(50, 80), (DropAlignment{CardAlign::Left, 40})) << "middle 90";
    EXPECT_EQ(alignmentAfterDrop(138, 80), (DropAlignment{CardAlign::Left, 128})) << "middle 178";
    EXPECT_EQ(alignmentAfterDrop(139, 80), (DropAlignment{CardAlign::Right, 118})) << "middle 179";
    // A preview point maps to printer units as 3·x − 5 and 3·y − 20: (100, 100) → (295, 280).
    EXPECT_EQ(printPosition({100, 100}), QPoint(295, 280));
}

// Every text 6 preview pixels per letter at size 10, scaled by the size.
int fakeWidth(const QString &text, int size)
{
    // Integer division truncates: "Jan Dijk" has 8 letters, giving 48 at size 10 and 8·6·7/10 = 33
    // at size 7.
    return static_cast<int>(text.size()) * 6 * size / 10;
}

TEST(CardPrintPlan, LayoutAndProjectExceptions)
{
    CardLayout layout;
    layout.align = CardAlign::Right;
    layout.margin = 20;
    layout.posY = 150;
    const QString name = QStringLiteral("Jan Dijk"); // 48 pixels at size 10

    const std::vector<CardPrintLine> plain =
        planCardPrint(layout, cardPrinterProjectRule("123456"), name, QStringLiteral("Firma"), fakeWidth);
    // Project 123456 prints only the name, even when a second line is given; right-aligned, its
    // left is 337 − 48 − 20 = 269 at the layout's size 10.
    ASSERT_EQ(plain.size(), 1u) << "only the name is printed";
    EXPECT_EQ(plain[0], (CardPrintLine{name, printPosition({337 - 48 - 20, 150}), 10}));

    // 130111: size 7, top 90 or PosY, centred on 173.
    const int width7 = fakeWidth(name, 7);
    const struct {
        std::optional<std::string> posY;
        int top;
    } tops[] = {{std::nullopt, 90}, {"120", 120}, {"abc", 94}};
    // The centre is 173, so the left is 173 − 33/2 = 157; the top is 90 without PosY, the PosY
    // value when it is numeric, and 94 when it is not a number.
    for (const auto &c : tops) {
        layout.posYText = c.posY;
        const std::vector<CardPrintLine> lines =
            planCardPrint(layout, cardPrinterProjectRule("130111"), name, {}, fakeWidth);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (CardPrintLine{name, printPosition({173 - width7 / 2, c.top}), 7}))
            << c.posY.value_or("none");
    }

    // 130411: both lines at fixed places in size 7.
    const std::vector<CardPrintLine> two =
        planCardPrint(layout, cardPrinterProjectRule("130411"), name, QStringLiteral("REF-7"), fakeWidth);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (CardPrintLine{name, printPosition({90, 33}), 7}));
    EXPECT_EQ(two[1], (CardPrintLine{QStringLiteral("REF-7"), printPosition({90, 65}), 7}));
}

TEST(CardPrinterTexts, FooterAndCaptionsByLanguage)
{
    EXPECT_EQ(printerSettingsTexts(0).caption, QStringLiteral("Print instellingen"));
    EXPECT_EQ(printerSettingsTexts(0).cancel, QStringLiteral("Annuleren"));
    EXPECT_EQ(printerSettingsTexts(4).center, QStringLiteral("Zentriert"));
    EXPECT_EQ(printerSettingsTexts(2).caption, QStringLiteral("Evolis settings"));
    EXPECT_EQ(printerSettingsTexts(2).cancel, QStringLiteral("Poništi"));
    // Language 6 has no cancel text, so the footer's own captions stay.
    EXPECT_EQ(printerSettingsTexts(6).cancel, std::nullopt) << "the footer keeps its own captions";
}

} // namespace
