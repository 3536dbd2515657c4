/*
 * Tests how applySettingsReply turns a parsed service reply into TerminalSettings. Missing or
 * malformed keys give defaults, some flags are read as numbers and others as the exact text "1",
 * and some values change for certain projects. Other tests cover reward points per unit, input
 * mode and keyboard hook, the window title, the company list, required fields, extra fields and
 * the scrambled event text. Each test writes reply text and passes it through the helper applied,
 * which parses it and applies it to a copy of a starting settings value. That way one start can be
 * checked against several replies. Scrambled reply values are made with the same testScrambler
 * that applied hands to applySettingsReply.
 */
#include "SettingsReply.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace terminal {
namespace {

using testing::testScrambler;

// The start settings are taken by value, so a caller can reuse one start for several replies.
// reapply goes straight to applySettingsReply; LanguageFromTheReplyUnlessReapplying shows what it
// changes.
TerminalSettings applied(const std::string &replyText, TerminalSettings s = {}, bool reapply = false)
{
    applySettingsReply(s, protocol::ParseReply(replyText), testScrambler(), reapply);
    return s;
}

// The reply carries only a version, with CRLF line endings, so every other field must come out at
// its default. The start has a title so the test can show that a reply without Name leaves it
// alone.
TEST(SettingsReply, MissingKeysTakeTheirDefaults)
{
    TerminalSettings start;
    start.title = QStringLiteral("Stampwise");
    const TerminalSettings s = applied("version=3\r\n", start);
    EXPECT_EQ(s.version, 3);
    EXPECT_EQ(s.LanguageId, 1);
    EXPECT_EQ(s.AuthorType, 2);
    EXPECT_EQ(s.AllowedUnregisteredTransactions, 1);
    EXPECT_EQ(s.terminalmaxpositive, kNoLimit);
    EXPECT_EQ(s.terminalmaxnegative, kNoLimit);
    EXPECT_EQ(s.orgrewardpercentage, -1);
    EXPECT_EQ(s.terminalrewardpercentage, -1);
    EXPECT_EQ(s.PROJECTTYPE, 1);
    EXPECT_EQ(s.cardreadertype, -1);
    EXPECT_TRUE(s.SW_LINKCUST);
    EXPECT_TRUE(s.SW_Login);
    EXPECT_TRUE(s.PointsInput);
    EXPECT_FALSE(s.CurrencyDisplay);
    EXPECT_FALSE(s.SW_CANREUSEGIFTCARD);
    EXPECT_FALSE(s.SW_CANCONVERTGIFTCARD);
    EXPECT_TRUE(s.companies.empty());
    EXPECT_TRUE(s.RequiredFields.empty());
    EXPECT_EQ(s.title, QStringLiteral("Stampwise")) << "no Name keeps the program title";
}

TEST(SettingsReply, BadNumbersGiveTheDefaults)
{
    // Each value here is malformed: text, an empty value, a fraction, a number beyond int range, a
    // lone "-" or an id outside the known set. Each of these must give the same result as an
    // absent key. The one exception is webcam=" 2 ", whose surrounding blanks are ignored so it
    // reads as 2.
    const TerminalSettings s = applied("version=3\nCONVERSIONTYPE=abc\nSW_AUTHORTYPECUST=x2\nallowedunregtrans=\n"
                                       "SW_LINKCUST=yes\nSW_Login=\nLanguageId=9\nPROJECTTYPE=99999999999\n"
                                       "terminalmaxpositive=1.5\norganizationid=-\nwebcam= 2 \n");
    EXPECT_EQ(s.CONVERSIONTYPE, 0);
    EXPECT_EQ(s.AuthorType, 2);
    EXPECT_EQ(s.AllowedUnregisteredTransactions, 1);
    EXPECT_TRUE(s.SW_LINKCUST);
    EXPECT_TRUE(s.SW_Login);
    EXPECT_EQ(s.LanguageId, 1) << "an unknown language id falls back to the default";
    // LanguageId is only kept when it is one of the known ids: 9, 7, -1 and "x" all fall back to
    // 1, while 6 is kept.
    for (const char *unknown : {"7", "-1", "x"})
        EXPECT_EQ(applied(std::string("version=3\nLanguageId=") + unknown + "\n").LanguageId, 1) << unknown;
    EXPECT_EQ(applied("version=3\nLanguageId=6\n").LanguageId, 6);
    EXPECT_EQ(s.PROJECTTYPE, 1);
    EXPECT_EQ(s.terminalmaxpositive, kNoLimit);
    EXPECT_EQ(s.OrganizationId, 0);
    EXPECT_EQ(s.webcam, 2);
}

TEST(SettingsReply, FlagsOfTheNumberOneAndOfTheTextOne)
{
    // The same text "01" is read two ways: currencydisplay is parsed as a number (01 is 1, so on),
    // while SW_showtotalspent is compared as text and stays off. SW_LINKCUST=0 checks that a flag
    // whose default is on can be switched off.
    TerminalSettings s = applied("version=1\ncurrencydisplay=01\nSW_showtotalspent=01\nGIFTCARDORGREQ=1\n"
                                 "SW_SHOWREFERENCE=1\nhidenawdata=1\nSW_LINKCUST=0\n");
    EXPECT_TRUE(s.CurrencyDisplay) << "currencydisplay is CurrencyDisplay, read as a number";
    EXPECT_FALSE(s.SW_showtotalspent) << "only the text 1 shows the total spent";
    EXPECT_TRUE(s.GIFTCARDORGREQ);
    EXPECT_TRUE(s.SW_SHOWREFERENCE);
    EXPECT_TRUE(s.hidenawdata);
    EXPECT_FALSE(s.SW_LINKCUST);
}

// Each row: the project (and organisation) and what differs from an ordinary project.
struct OverrideCase {
    const char *project;
    int organization = 10;
    bool entrance = false;
    int language = 0;
    int terminalmaxpositive = 500;
    int authorType = 1;
    int unregistered = 5;
    bool hook = false;
    bool chipBalance = false;
    bool rewardPerUnitField = true;
    bool eventLabel = false;
};

class ProjectOverrides : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(ProjectOverrides, BendTheReply)
{
    // ProjectCode and programtype are set on the start settings, not in the reply, because the
    // overrides are chosen from the settings being filled. The organisation id comes in the reply.
    const OverrideCase &c = GetParam();
    TerminalSettings start;
    start.ProjectCode = c.project;
    if (c.entrance)
        start.programtype = QStringLiteral("entrance");
    const TerminalSettings s = applied("version=1\nLanguageId=0\nterminalmaxpositive=500\nSW_AUTHORTYPECUST=1\n"
                                       "allowedunregtrans=5\nrewardpercustomer=1\ncardreadertype=1\nclub2control=0\n"
                                       "organizationid="
                                           + std::to_string(c.organization) + "\n",
                                       start);
    EXPECT_EQ(s.LanguageId, c.language);
    EXPECT_EQ(s.terminalmaxpositive, c.terminalmaxpositive);
    EXPECT_EQ(s.AuthorType, c.authorType);
    EXPECT_EQ(s.AllowedUnregisteredTransactions, c.unregistered);
    EXPECT_EQ(s.useKeyboardHook, c.hook);
    EXPECT_EQ(s.club2control, c.chipBalance);
    EXPECT_EQ(s.showRewardPerUnitField, c.rewardPerUnitField);
    EXPECT_EQ(s.showEventLabel, c.eventLabel);
}

// Some rows show the overrides combining. "300024" zeroes terminalmaxpositive and also zeroes
// AuthorType except for an entrance program. "060130" gives AuthorType 2 only with organisation
// 48, not 47. Both "021119" and "021120" clear the unregistered allowance and show the event
// label.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectOverrides,
    ::testing::Values(OverrideCase{.project = "100000"},
                      OverrideCase{.project = "121023", .language = 6},
                      OverrideCase{.project = "300024", .terminalmaxpositive = 0, .authorType = 0},
                      OverrideCase{.project = "300024", .entrance = true, .terminalmaxpositive = 0},
                      OverrideCase{.project = "800002", .authorType = 0},
                      OverrideCase{.project = "800002", .entrance = true},
                      OverrideCase{.project = "060130", .organization = 48, .authorType = 2},
                      OverrideCase{.project = "060130", .organization = 47},
                      OverrideCase{.project = "021119", .unregistered = 0, .eventLabel = true},
                      OverrideCase{.project = "021120", .unregistered = 0, .eventLabel = true},
                      OverrideCase{.project = "900405", .hook = true},
                      OverrideCase{.project = "090130", .chipBalance = true},
                      OverrideCase{.project = "102080", .rewardPerUnitField = false}),
    [](const auto &info) {
        // The name joins project, organisation and an entrance suffix, for example
        // "300024_org10_entrance". gtest needs each parameter name to be unique, and project codes
        // repeat in the table.
        return std::string(info.param.project) + "_org" + std::to_string(info.param.organization)
            + (info.param.entrance ? "_entrance" : "");
    });

TEST(SettingsReply, RewardPointsPerUnit)
{
    struct Case {
        const char *keys;
        int expected;
    };
    // Each reply starts from pointsperunit=7. With rewardperterminal exactly "1", a terminal
    // percentage that is present wins, even 0. Without one, the organisation's 5 applies. With
    // rewardperterminal "0" the organisation's percentage applies, but 0 or -1 there keeps the 7.
    // "01" does not count as switched on.
    const Case cases[] = {
        {"rewardperterminal=1\nterminalrewardpercentage=0\norgrewardpercentage=5\n", 0},
        {"rewardperterminal=1\norgrewardpercentage=5\n", 5},
        {"rewardperterminal=1\nterminalrewardpercentage=3\norgrewardpercentage=5\n", 3},
        {"rewardperterminal=0\nterminalrewardpercentage=3\norgrewardpercentage=5\n", 5},
        {"rewardperterminal=0\nterminalrewardpercentage=3\norgrewardpercentage=0\n", 7},
        {"rewardperterminal=01\nterminalrewardpercentage=3\n", 7}, // only the text "1" switches it on
        {"orgrewardpercentage=-1\n", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(applied(std::string("version=1\npointsperunit=7\n") + c.keys).pointsperunit, c.expected);
    }
}

TEST(SettingsReply, LanguageFromTheReplyUnlessReapplying)
{
    TerminalSettings chosen;
    chosen.LanguageId = 4;
    // Without reapply the reply's LanguageId replaces the chosen 4. With reapply the chosen one
    // stays, but project "121023" forces 6 even then.
    EXPECT_EQ(applied("version=1\nLanguageId=0\n", chosen, false).LanguageId, 0);
    EXPECT_EQ(applied("version=1\nLanguageId=0\n", chosen, true).LanguageId, 4);
    chosen.ProjectCode = "121023";
    EXPECT_EQ(applied("version=1\nLanguageId=0\n", chosen, true).LanguageId, 6);
}

TEST(SettingsReply, InputModeAndHook)
{
    struct Case {
        int inputpoints;
        const char *inputtype;
        bool pointsInput;
    };
    // inputpoints 1 and 2 decide PointsInput by themselves (on and off). With -1, inputtype "1"
    // turns points input off and "0" turns it on. The last row has inputpoints 0 with inputtype
    // "2" and expects on.
    for (const Case &c : {Case{1, "1", true}, Case{2, "0", false}, Case{-1, "1", false}, Case{-1, "0", true},
                          Case{0, "2", true}}) {
        TerminalSettings s;
        s.inputpoints = c.inputpoints;
        EXPECT_EQ(applied(std::string("version=1\ninputtype=") + c.inputtype, s).PointsInput, c.pointsInput)
            << c.inputpoints << "/" << c.inputtype;
    }

    TerminalSettings local;
    // With card reader type 2 and globalhook=1 the keyboard hook is used, and club2control is
    // forced off even though the reply asks for it. With reader type 1, globalhook is ignored and
    // club2control is kept.
    EXPECT_TRUE(applied("version=1\ncardreadertype=2\nglobalhook=1\nclub2control=1\n", local).useKeyboardHook);
    EXPECT_FALSE(applied("version=1\ncardreadertype=2\nglobalhook=1\nclub2control=1\n", local).club2control);
    EXPECT_FALSE(applied("version=1\ncardreadertype=1\nglobalhook=1\n", local).useKeyboardHook);
    EXPECT_TRUE(applied("version=1\ncardreadertype=1\nclub2control=1\n", local).club2control);
    // Once localhook is set on the start settings it decides the hook. false turns it off even
    // with reader 2 and globalhook; true turns it on with reader 1 and no globalhook.
    local.localhook = false;
    EXPECT_FALSE(applied("version=1\ncardreadertype=2\nglobalhook=1\n", local).useKeyboardHook);
    local.localhook = true;
    EXPECT_TRUE(applied("version=1\ncardreadertype=1\n", local).useKeyboardHook);
}

TEST(SettingsReply, Title)
{
    struct Case {
        const char *name;
        const char *issingleorg;
        const char *organization;
        const char *title;
    };
    // Rows for organizationTitle. issingleorg "1" or empty gives the name alone. "0" adds " - "
    // and the organisation text after its "id:" prefix, trimmed and without a leading copy of the
    // name. Nothing is added when that leaves nothing. Text without a prefix is used whole. An
    // empty name gives the fallback title.
    const Case cases[] = {
        {"Bakkerij", "1", "12: Bakkerij Noord", "Bakkerij"},
        {"Bakkerij", "", "12: Bakkerij Noord", "Bakkerij"},
        {"Bakkerij", "0", "12: Bakkerij Noord", "Bakkerij - Noord"},
        {"Bakkerij", "0", "12:  Filiaal Zuid ", "Bakkerij - Filiaal Zuid"},
        {"Bakkerij", "0", "12: Bakkerij", "Bakkerij"},
        {"Bakkerij", "0", "", "Bakkerij"},
        {"Bakkerij", "0", "Centrum", "Bakkerij - Centrum"},
        {"", "0", "12: Noord", "Stampwise"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(organizationTitle(QString::fromUtf8(c.name), QString::fromUtf8(c.issingleorg),
                                    QString::fromUtf8(c.organization), QStringLiteral("Stampwise")),
                  QString::fromUtf8(c.title))
            << c.issingleorg << " " << c.organization;

    TerminalSettings croatian;
    croatian.ProjectCode = "100000";
    // The Name bytes are not UTF-8; they are decoded by the code page of LanguageId 2. With
    // issingleorg=1 the title is the organisation name unchanged.
    const TerminalSettings s = applied("version=1\nLanguageId=2\nName=Pekara \xC8" "a\xE8" "ak\nissingleorg=1\n", croatian);
    EXPECT_EQ(s.OrganizationName, QStringLiteral("Pekara Čačak"));
    EXPECT_EQ(s.title, QStringLiteral("Pekara Čačak"));
}

TEST(SettingsReply, CompanyListUpToTheFirstGapAndAtMostAHundred)
{
    // Entry 3 has data but no id, so the list stops after entry 2, even though entry 4 is
    // complete.
    const std::string gap = "version=1\nshowcompanies=1\ncustcompanydata1=Alfa\ncustcompanyid1=11\n"
                            "custcompanydata2=Beta\ncustcompanyid2=12\ncustcompanydata3=Gamma\n"
                            "custcompanydata4=Delta\ncustcompanyid4=14\n";
    const TerminalSettings s = applied(gap);
    ASSERT_EQ(s.companies.size(), 2u);
    EXPECT_EQ(s.companies[1].id, "12");
    EXPECT_EQ(s.companies[1].name, QStringLiteral("Beta"));
    EXPECT_TRUE(applied("version=1\nshowcompanies=0\ncustcompanydata1=Alfa\ncustcompanyid1=11\n").companies.empty());

    // 120 complete entries show the upper bound: the list is cut at 100.
    std::string many = "version=1\nshowcompanies=1\n";
    for (int n = 1; n <= 120; ++n)
        many += "custcompanydata" + std::to_string(n) + "=C" + std::to_string(n) + "\ncustcompanyid"
            + std::to_string(n) + "=" + std::to_string(n) + "\n";
    EXPECT_EQ(applied(many).companies.size(), 100u);
}

TEST(SettingsReply, RequiredFieldsExtraFieldsAndEvent)
{
    const auto scrambler = testScrambler();
    // Each RequiredFields item is a field name followed by a digit that becomes its level, after
    // blanks are trimmed. Empty items and items without a trailing digit ("bad", "x") are dropped.
    // The event and extra-field values are scrambled with the same scrambler. Their non-ASCII
    // bytes are decoded by the code page of LanguageId 3, and items are separated by "</e>", with
    // a trailing empty item ignored.
    const std::string reply = "version=1\nLanguageId=3\nRequiredFields=edtEmail1| edtMobile2 ||bad|x\n"
                              "event="
        + scrambler.Scramble("Feest \xBE") + "\nAUTOMOTIVE=1\nEXTRA1TITLE=Kleur\nEXTRA1TYPE=5\ncustextra1="
        + scrambler.Scramble("Zwart") + "</e>" + scrambler.Scramble("Blauw \xA9") + "</e>\nEXTRA2TYPE=6\ncustextra2="
        + scrambler.Scramble("Zwart") + "</e>" + scrambler.Scramble("Blauw") + "\nEXTRA3TYPE=1\n"
        + "useparentaccount=2\nCOUNTRY=Slovenija\n";
    const TerminalSettings s = applied(reply);

    ASSERT_EQ(s.RequiredFields.size(), 2u);
    EXPECT_EQ(s.RequiredFields[0].name, QStringLiteral("edtEmail"));
    EXPECT_EQ(s.RequiredFields[0].level, 1);
    EXPECT_EQ(s.RequiredFields[1].name, QStringLiteral("edtMobile"));
    EXPECT_EQ(s.RequiredFields[1].level, 2);

    EXPECT_EQ(s.event, QStringLiteral("Feest ž"));
    EXPECT_EQ(s.extraFields[0].title, QStringLiteral("Kleur"));
    // The service sent Zwart before Blauw. Type 5 reorders the items, while type 6 keeps them as
    // sent.
    EXPECT_EQ(s.extraFields[0].items, (QStringList{QStringLiteral("Blauw Š"), QStringLiteral("Zwart")}));
    EXPECT_EQ(s.extraFields[0].shownType, 5);
    EXPECT_EQ(s.extraFields[1].items, (QStringList{QStringLiteral("Zwart"), QStringLiteral("Blauw")}))
        << "type 6 keeps the service's order";
    // AUTOMOTIVE=1 sets the second extra field's shownType to 0 even though EXTRA2TYPE asks for 6.
    // useparentaccount=2 does not turn the parent account on, but it does show its field.
    EXPECT_EQ(s.extraFields[1].shownType, 0) << "vehicle data takes field 2";
    EXPECT_EQ(s.extraFields[2].shownType, 1);
    EXPECT_FALSE(s.useparentaccount);
    EXPECT_TRUE(s.showParentAccountField);
    EXPECT_EQ(s.COUNTRY, QStringLiteral("Slovenija"));
}

} // namespace
} // namespace terminal
