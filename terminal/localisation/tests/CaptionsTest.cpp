/*
 * Checks applyCaptions on a small form built in code, with widgets named as on the main form and
 * some nested in panels. Each test picks a language with applyLanguage, applies the captions and
 * compares texts, placeholders, tool tips and list items with the compiled-in tables. The fixture
 * creates one QApplication for the suite, builds fresh widgets for each test and restores English
 * afterwards so the next test starts from the default language.
 */
#include <Captions.h>
#include <Translations.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>

using namespace terminal;

namespace {

// Creates a widget owned by its parent, so it is deleted with the form, and gives it the object
// name the caption tables look for.
template <typename T>
T *add(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A cut-down main form: a few of the named widgets, nested in panels as on the real form.
class Captions : public ::testing::Test {
protected:
    // argc and argv are static because QApplication keeps using them for its whole life; an
    // application created elsewhere is reused.
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "terminal_localisation_ui_tests";
            static char *argv[] = {name, nullptr};
            static QApplication app(argc, argv);
        }
    }

    void SetUp() override
    {
        auto *panel = add<QWidget>(&m_form, "pnlCustomer");
        m_transactions = add<QPushButton>(&m_form, "btnTransactions");
        m_welcome = add<QLabel>(&m_form, "lblWelcome");
        m_surname = add<QLabel>(panel, "lblSirName");
        m_streetNbr = add<QLineEdit>(panel, "edtStreetNbr");
        m_phone = add<QLineEdit>(panel, "edtPhone");
        m_nbrTransaction = add<QLabel>(panel, "lblNbrTransaction");
        m_gender = add<QComboBox>(panel, "cmbGender");
        m_reasons = add<QComboBox>(panel, "cmbBlockReason");
        m_sound = add<QPushButton>(&m_form, "btnSound");
        m_blocked = add<QLabel>(panel, "lblBlocked");
        // Sits in a second panel, so the name search must reach another branch of the tree.
        m_specialBlocked = add<QLabel>(add<QWidget>(&m_form, "pnlSpecial"), "lblSpecialBlocked");
    }

    void TearDown() override { applyLanguage(kEnglish); }

    QWidget m_form;
    QPushButton *m_transactions = nullptr;
    QLabel *m_welcome = nullptr;
    QLabel *m_surname = nullptr;
    QLineEdit *m_streetNbr = nullptr;
    QLineEdit *m_phone = nullptr;
    QLabel *m_nbrTransaction = nullptr;
    QComboBox *m_gender = nullptr;
    QComboBox *m_reasons = nullptr;
    QPushButton *m_sound = nullptr;
    QLabel *m_blocked = nullptr;
    QLabel *m_specialBlocked = nullptr;
};

TEST_F(Captions, SetTextsAndHintsOfTheNamedWidgets)
{
    applyLanguage(kDutch);
    // Typed text is set first to show that an edit field's caption only goes to its placeholder or
    // tool tip.
    m_phone->setText(QStringLiteral("0612345678"));
    applyCaptions(&m_form);

    EXPECT_EQ(m_transactions->text(), QStringLiteral("Transacties"));
    EXPECT_EQ(m_transactions->toolTip(), QStringLiteral("Overzicht transacties van klant"));
    EXPECT_EQ(m_welcome->text(), QStringLiteral("Nieuwe klant"));
    EXPECT_EQ(m_welcome->toolTip(), QStringLiteral("Nieuwe klant"));
    EXPECT_EQ(m_surname->text(), QStringLiteral("Achternaam"));
    EXPECT_EQ(m_streetNbr->placeholderText(), QStringLiteral("Huisnr."));
    EXPECT_TRUE(m_streetNbr->text().isEmpty());
    EXPECT_EQ(m_phone->toolTip(), QStringLiteral("Telefoon / mobiel"));
    EXPECT_EQ(m_phone->text(), QStringLiteral("0612345678")) << "a caption never replaces what was typed";
    EXPECT_EQ(m_blocked->text(), QStringLiteral("Geblokkeerd"));
    EXPECT_EQ(m_specialBlocked->text(), QStringLiteral("Geblokkeerd"));
    EXPECT_EQ(m_nbrTransaction->text(), QStringLiteral("Aantal transacties / laatste"));
    EXPECT_EQ(m_sound->toolTip(), QStringLiteral("Geluid: aan"));
}

TEST_F(Captions, ListsGetTheirEntriesAndKeepTheSelection)
{
    applyLanguage(kGerman);
    applyCaptions(&m_form);
    EXPECT_EQ(m_gender->count(), 3);
    EXPECT_TRUE(m_gender->itemText(0).isEmpty());
    EXPECT_EQ(m_gender->itemText(1), QStringLiteral("männlich"));
    EXPECT_EQ(m_gender->itemText(2), QStringLiteral("weiblich"));
    EXPECT_EQ(m_reasons->count(), 4);
    EXPECT_EQ(m_reasons->itemText(0), QStringLiteral("Karte gestohlen"));
    EXPECT_EQ(m_reasons->itemText(3), QStringLiteral("Karte ungültig"));

    // Relabelling after a language change (employee log-in) keeps the chosen gender, silently.
    m_gender->setCurrentIndex(2);
    // The spy starts after the choice is made, so it counts only signals sent by the relabelling;
    // zero shows the signal blocker works.
    QSignalSpy changed(m_gender, &QComboBox::currentIndexChanged);
    applyLanguage(kEnglish);
    applyCaptions(&m_form);
    EXPECT_EQ(m_gender->currentIndex(), 2);
    EXPECT_EQ(m_gender->currentText(), QStringLiteral("Female"));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(Captions, StateChoosesSoundHintAndEntranceLine)
{
    applyLanguage(kEnglish);
    applyCaptions(&m_form, CaptionState{.entrance = true, .soundOn = false});
    EXPECT_EQ(m_sound->toolTip(), QStringLiteral("Sound: Off"));
    EXPECT_EQ(m_nbrTransaction->text(), QStringLiteral("Number of visits / last"));

    applyCaptions(&m_form, CaptionState{.entrance = false, .soundOn = true});
    EXPECT_EQ(m_sound->toolTip(), QStringLiteral("Sound: On"));
    EXPECT_EQ(m_nbrTransaction->text(), QStringLiteral("Number of transactions / last"));
}

TEST_F(Captions, CroatianCaptionsShowRealLettersAndEnglishPastTheirTable)
{
    applyLanguage(kCroatian);
    applyCaptions(&m_form, CaptionState{.entrance = false, .soundOn = false});
    // The letter stored as a byte value in the scrambled table comes out as its real Unicode
    // character.
    EXPECT_EQ(m_gender->itemText(2), QStringLiteral(u"\u017Densko"));
    EXPECT_EQ(m_sound->toolTip(), QStringLiteral("Sound: Off")); // line 68: past the 62 Croatian lines
}

TEST_F(Captions, OwnTablesForOtherScreensAndMissingWidgets)
{
    applyLanguage(kDutch);
    QWidget dialog;
    auto *print = add<QCheckBox>(&dialog, "cbPrint");
    // Entries left at their defaults are Always texts; the check box takes its text through the
    // button branch, and the name without a widget is skipped.
    const CaptionEntry captions[] = {
        {"cbPrint", 144},
        {"cbPrint", 146, CaptionRole::Hint},
        {"btnNotOnThisScreen", 33},
    };
    // A list entry without a matching combo box does nothing either.
    const ListCaptionEntry lists[] = {{"cmbNotOnThisScreen", true, 6, 7}};
    applyCaptions(&dialog, captions, lists, CaptionState{});
    EXPECT_EQ(print->text(), QStringLiteral("Bon afdrukken"));
    EXPECT_EQ(print->toolTip(), QStringLiteral("Lay-out kassabon"));

    applyCaptions(nullptr); // nothing to caption, nothing happens
}

} // namespace
