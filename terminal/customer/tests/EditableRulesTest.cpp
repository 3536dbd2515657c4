/*
 * Tests SetCustomerPanelEditable, which turns the edit switch, the project and a few holder facts
 * into a list of editable object names plus button and focus flags. The brace lists are
 * positional, so each must follow the input struct's field order.
 */
#include <EditableRules.h>

#include <gtest/gtest.h>

using namespace terminal;

TEST(EditableRules, OffLeavesEverythingReadOnly)
{
    const PanelEditState state = SetCustomerPanelEditable({false, "220100", true, 0});
    EXPECT_TRUE(state.editable.isEmpty());
    EXPECT_FALSE(state.postcodeButton);
    EXPECT_FALSE(state.mailingEditable);
    EXPECT_FALSE(state.keyboardButton);
}

TEST(EditableRules, OnOpensTheHoldersFieldsButNeverTheCardsStatistics)
{
    PanelEditState state = SetCustomerPanelEditable({true, "220100", true, 0});
    EXPECT_TRUE(state.editable.contains(QStringLiteral("edtSirName")));
    EXPECT_TRUE(state.editable.contains(QStringLiteral("cmbExtra8")));
    EXPECT_TRUE(state.editable.contains(QStringLiteral("memoInfo")));
    // Card statistics stay read-only even with editing on. Project 100001 is the one case shown
    // where the reward per unit opens.
    for (const char *statistic : {"edtCardNbr", "edtBalance", "edtTotalSum", "edtNbrTransaction", "edtBirthDay",
                                  "edtParentAccount", "edtRewardPerUnit", "edtLastTransaction"})
        EXPECT_FALSE(state.editable.contains(QString::fromLatin1(statistic))) << statistic;
    EXPECT_TRUE(state.postcodeButton);
    EXPECT_TRUE(state.mailingEditable);
    // Changing the last argument from 0 to 1 removes the postcode button.
    EXPECT_FALSE(SetCustomerPanelEditable({true, "220100", true, 1}).postcodeButton);
    EXPECT_TRUE(SetCustomerPanelEditable({true, "100001", true, 1}).editable.contains(QStringLiteral("edtRewardPerUnit")));
}

TEST(EditableRules, Project900405EditsOnlyBirthDateAndMobileOfKnownHolders)
{
    // The list is compared whole, so order matters. The two trailing flags choose the focus: the
    // first picks the birth date, the second alone picks the mobile, and neither leaves no focus.
    PanelEditState state = SetCustomerPanelEditable({true, "900405", true, 1, true, true});
    EXPECT_EQ(state.editable, (QStringList{QStringLiteral("edtDateBirth"), QStringLiteral("edtMobile")}));
    EXPECT_TRUE(state.blueText);
    EXPECT_EQ(state.focus, QStringLiteral("edtDateBirth"));
    EXPECT_EQ(SetCustomerPanelEditable({true, "900405", true, 1, false, true}).focus, QStringLiteral("edtMobile"));
    EXPECT_EQ(SetCustomerPanelEditable({true, "900405", true, 1, false, false}).focus, QString());
    // A new customer of 900405 types everything.
    EXPECT_TRUE(SetCustomerPanelEditable({true, "900405", false, 1}).editable.contains(QStringLiteral("edtSirName")));
}
