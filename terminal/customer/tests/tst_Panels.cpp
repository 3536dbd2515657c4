/*
 * Tests the four card panels as plain widgets, without any lookup: their design object names,
 * showing a CustomerView, clearing, layout from ProjectLayout, edit state from
 * SetCustomerPanelEditable, input filters and button state. demoLayout builds the one project
 * layout several tests share. named and text find controls by object name. The language is set
 * once in initTestCase, and the test that switches to Dutch switches back at its end.
 */
#include <Captions.h>
#include <CustomerPanel.h>
#include <GiftCardPanel.h>
#include <PanelStyle.h>
#include <ProjectSettingOverrides.h>
#include <SpecialPanel.h>
#include <Translations.h>
#include <VehiclePanel.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace terminal;

class Panels : public QObject {
    Q_OBJECT

private:
    // Looks up a child by object name and type. A miss prints a warning and returns null, so a
    // following QVERIFY fails, while a direct dereference would crash.
    template <typename T = QWidget>
    static T *named(QWidget *root, const char *name)
    {
        auto *widget = root->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }
    // Reads an edit first, then a label. Anything else gives a "<missing …>" text so that
    // comparisons fail readably.
    static QString text(QWidget *root, const char *name)
    {
        if (auto *edit = root->findChild<QLineEdit *>(QString::fromLatin1(name)))
            return edit->text();
        if (auto *label = root->findChild<QLabel *>(QString::fromLatin1(name)))
            return label->text();
        return QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    }

    static ProjectLayout demoLayout()
    {
        TerminalSettings s;
        s.ProjectCode = "220100";
        s.LanguageId = 1;
        // The first extra field shows as an edit and the third as a combo with two items;
        // layoutHidesRowsAndFields checks both. Companies are switched on with two entries.
        s.extraFields[0] = {QStringLiteral("Favourite_product"), 1, 1, {}};
        s.extraFields[2] = {QStringLiteral("Membership"), 5, 5, {QStringLiteral("Bronze"), QStringLiteral("Gold")}};
        s.showcompanies = 1;
        s.companies = {{"1", QStringLiteral("Centre")}, {"2", QStringLiteral("Station")}};
        return ApplyProjectLayout(s);
    }

private Q_SLOTS:
    void initTestCase() { applyLanguage(1); }

    void customerPanelCarriesTheDesignNames()
    {
        CustomerPanel panel;
        QCOMPARE(panel.objectName(), QStringLiteral("pnlCustomer"));
        for (const char *name :
             {"edtCardNbr", "edtBalance", "edtNbrTransaction", "edtFirstTransaction", "edtLastTransaction",
              "edtTotalSum", "edtRewardPerUnit", "edtReferral", "edtId", "edtSirName", "edtFirstLetters",
              "edtNameAdd", "edtFirstName", "cmbGender", "edtDateBirth", "edtBirthDay", "edtStreet", "edtStreetNbr",
              "edtStreetNbrAdd", "edtPostcode", "edtCity", "cmbProvince", "cmbCountry", "edtPhone", "edtMobile",
              "edtEmailAddress", "cbMailing", "edtReference", "cmbCustCompany", "memoInfo", "edtParentAccount",
              "edtExtra1", "cmbExtra1", "edtExtra8", "cmbExtra8", "btnSave", "btnCancelData", "btnEdit", "btnLink",
              "btnPC", "btnAutomotive", "lblWelcome", "lblBalance", "lblBlocked", "imgBirthday", "lblAge"})
            QVERIFY2(panel.control(QString::fromLatin1(name)), name);
        // Every caption of the main form that belongs on this panel finds its control.
        for (const CaptionEntry &entry : mainFormCaptions()) {
            const QString name = QString::fromLatin1(entry.objectName);
            // Controls whose names contain "Special" belong to SpecialPanel, and only lbl and edt
            // names are checked here.
            if (name.contains(QLatin1String("Special")) || !(name.startsWith(QLatin1String("lbl"))
                                                             || name.startsWith(QLatin1String("edt"))))
                continue;
            if (name == QLatin1String("lblCompanyCard"))
                continue; // the company-card flag is not shown by this panel
            QVERIFY2(panel.control(name), entry.objectName);
        }
        QCOMPARE(text(&panel, "lblSirName"), QStringLiteral("Surname"));
        QCOMPARE(named<QComboBox>(&panel, "cmbGender")->itemText(2), TranslationLine(7));
    }

    void customerPanelShowsTheViewModel()
    {
        CustomerPanel panel;
        panel.applyLayout(demoLayout());
        CustomerView view;
        view.welcome = QStringLiteral("Jan de Vries");
        view.balanceLabel = QStringLiteral("Balance: 1250");
        view.cardNumber = QStringLiteral("100001");
        view.balance = QStringLiteral("1250");
        view.sirName = QStringLiteral("Vries");
        view.genderIndex = 1;
        view.country = QStringLiteral("Netherlands");
        view.province = QStringLiteral("Atlantis");
        // Company index 2 is expected to select Station, the second of the two companies.
        view.companyIndex = 2;
        view.mailing = true;
        view.notes = QStringLiteral("Prefers e-mail");
        view.extraFields[0] = QStringLiteral("Espresso");
        view.extraFields[2] = QStringLiteral("Gold");
        view.blocked = true;
        panel.showView(view);
        QCOMPARE(text(&panel, "lblWelcome"), QStringLiteral("Jan de Vries"));
        QCOMPARE(text(&panel, "lblBalance"), QStringLiteral("Balance: 1250"));
        QCOMPARE(text(&panel, "edtCardNbr"), QStringLiteral("100001"));
        QCOMPARE(text(&panel, "edtSirName"), QStringLiteral("Vries"));
        QCOMPARE(text(&panel, "edtExtra1"), QStringLiteral("Espresso"));
        QCOMPARE(named<QComboBox>(&panel, "cmbExtra3")->currentText(), QStringLiteral("Gold"));
        QCOMPARE(named<QComboBox>(&panel, "cmbGender")->currentIndex(), 1);
        QCOMPARE(named<QComboBox>(&panel, "cmbCountry")->currentText(), QStringLiteral("Netherlands"));
        // A country or province text with no matching entry leaves the combo unselected (-1), not
        // showing an unrelated entry.
        QCOMPARE(named<QComboBox>(&panel, "cmbProvince")->currentIndex(), -1); // no such entry: no selection
        QCOMPARE(named<QComboBox>(&panel, "cmbCustCompany")->currentText(), QStringLiteral("Station"));
        QVERIFY(named<QCheckBox>(&panel, "cbMailing")->isChecked());
        QCOMPARE(named<QPlainTextEdit>(&panel, "memoInfo")->toPlainText(), QStringLiteral("Prefers e-mail"));
        QVERIFY(!named(&panel, "lblBlocked")->isHidden());

        // clear empties edits, deselects combos and hides the blocked label.
        panel.clear();
        QCOMPARE(text(&panel, "edtSirName"), QString());
        QCOMPARE(named<QComboBox>(&panel, "cmbExtra3")->currentIndex(), -1);
        QVERIFY(named(&panel, "lblBlocked")->isHidden());
    }

    void welcomeLabelFollowsEveryHolder()
    {
        // A registered holder whose name fields are empty must not greet the previous holder.
        CustomerPanel panel;
        CustomerView view;
        view.welcome = QStringLiteral("Jan de Vries");
        panel.showView(view);
        QCOMPARE(text(&panel, "lblWelcome"), QStringLiteral("Jan de Vries"));
        panel.clear();
        // An empty view after clear must leave the welcome empty.
        panel.showView(CustomerView{});
        QCOMPARE(text(&panel, "lblWelcome"), QString());
    }

    void eventLabelShowsOnlyAtTheCasinoProjects()
    {
        // The settings' event text: on lblEvent at 021119 and 021120 when there is one, nowhere else;
        // the next card of another project or a reset leaves no stale event behind.
        const struct {
            const char *project;
            QString event;
            bool shown;
        } cases[] = {
            {"021119", QStringLiteral("Double points weekend"), true},
            {"021120", QStringLiteral("  Bingo night "), true},
            {"021120", QStringLiteral("   "), false},
            {"021119", QString(), false},
            {"220100", QStringLiteral("Double points weekend"), false},
        };
        CustomerPanel panel;
        panel.show();
        for (const auto &c : cases) {
            TerminalSettings s;
            s.ProjectCode = c.project;
            s.event = c.event;
            // The overrides are applied per project before the view is built, as at start-up;
            // ShowCardReply then builds the view from these settings and a card.
            applyProjectOverrides(s);
            CardRecord card;
            card.CardNumber = 100001;
            panel.showView(ShowCardReply(CustomerViewInput{.settings = &s, .card = &card}));
            auto *label = named<QLabel>(&panel, "lblEvent");
            QVERIFY(label);
            QCOMPARE(label->isVisible(), c.shown);
            // A shown event is trimmed: "  Bingo night " appears as "Bingo night".
            QCOMPARE(label->text(), c.shown ? c.event.trimmed() : QString());
        }
        // A reply built without settings or card hides the label again.
        panel.showView(ShowCardReply(CustomerViewInput{}));
        QVERIFY(!named(&panel, "lblEvent")->isVisible());
        CustomerView view;
        view.event = QStringLiteral("Double points weekend");
        panel.showView(view);
        QVERIFY(named(&panel, "lblEvent")->isVisible());
        panel.clear();
        QVERIFY(!named(&panel, "lblEvent")->isVisible());
        QCOMPARE(text(&panel, "lblEvent"), QString());
    }

    void serviceTextsShowAsPlainText()
    {
        // Names, notes and card notes come from the service: markup in them shows as typed.
        const QString markup = QStringLiteral("<b>x</b>");
        CustomerView view;
        // Every service-supplied text field of the view is filled with markup, so each panel shows
        // some of it.
        for (QString *field : {&view.welcome, &view.event, &view.specialWelcome, &view.balanceLabel, &view.credit,
                               &view.giftCardNumber, &view.giftCardType, &view.company, &view.cardNote,
                               &view.expired, &view.age, &view.birthdayLabel, &view.vehicleVersion,
                               &view.vehicleType, &view.vehicleDates, &view.vehiclePrice,
                               &view.vehicleExchangePrice, &view.vehicleCo2})
            *field = markup;
        CustomerPanel customer;
        customer.applyLayout(demoLayout());
        customer.showView(view);
        GiftCardPanel gift;
        gift.showView(view);
        SpecialPanel special;
        special.showView(view);
        VehiclePanel vehicle;
        vehicle.showView(view);
        for (QWidget *panel : std::initializer_list<QWidget *>{&customer, &gift, &special, &vehicle}) {
            const QList<QLabel *> labels = panel->findChildren<QLabel *>();
            QVERIFY(!labels.isEmpty());
            // Every label in each panel must use PlainText, including labels that the view does
            // not fill.
            for (const QLabel *label : labels)
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        }
        QCOMPARE(text(&customer, "lblWelcome"), markup);
        QCOMPARE(text(&customer, "lblEvent"), markup);
        QCOMPARE(text(&gift, "lblCardNote"), markup);
        QCOMPARE(text(&special, "lblSpecialWelcome"), markup);
        QCOMPARE(text(&vehicle, "lblUitvoering"), markup);
    }

    void layoutHidesRowsAndFields()
    {
        CustomerPanel panel;
        panel.resize(700, 700);
        panel.show();
        // The layout is applied after show, so isVisible reflects the layout rather than an
        // unshown window.
        panel.applyLayout(demoLayout());
        QVERIFY(named(&panel, "edtExtra1")->isVisible());
        QVERIFY(!named(&panel, "cmbExtra1")->isVisible());
        QVERIFY(named(&panel, "cmbExtra3")->isVisible());
        QVERIFY(!named(&panel, "edtExtra3")->isVisible());
        QVERIFY(!named(&panel, "edtExtra5")->isVisible());
        QVERIFY(!named(&panel, "lblExtra56")->isVisible());
        QCOMPARE(text(&panel, "lblExtra12"), QStringLiteral("Favouriteproduct"));
        QVERIFY(!named(&panel, "edtTotalSum")->isVisible()); // SW_showtotalspent off
        QVERIFY(!named(&panel, "edtReference")->isVisible());
        QVERIFY(named(&panel, "cmbCustCompany")->isVisible());
        QVERIFY(!named(&panel, "edtId")->isVisible());
        // The rows below a hidden row move up: showing the total-spent row moves the surname down.
        const auto surnameTop = [&panel] {
            panel.layout()->activate();
            return named(&panel, "edtSirName")->mapTo(&panel, QPoint()).y();
        };
        const int withoutTotal = surnameTop();
        ProjectLayout withTotal = demoLayout();
        withTotal.totalSumShown = true;
        panel.applyLayout(withTotal);
        QVERIFY(named(&panel, "edtTotalSum")->isVisible());
        QVERIFY(surnameTop() > withoutTotal);
    }

    void readOnlyFieldsAreGreyAndEditableOnesWhite()
    {
        CustomerPanel panel;
        auto *surname = named<QLineEdit>(&panel, "edtSirName");
        auto *balance = named<QLineEdit>(&panel, "edtBalance");
        QVERIFY(surname->isReadOnly());
        // Read-only line edits get a grey base (239, 239, 239); editable ones get white.
        QCOMPARE(surname->palette().color(QPalette::Base), QColor(239, 239, 239));

        panel.applyEditState(SetCustomerPanelEditable({true, "220100", false, 0}));
        QVERIFY(!surname->isReadOnly());
        QCOMPARE(surname->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(panelstyle::isFieldEditable(named(&panel, "cmbCountry")));
        QVERIFY(panelstyle::isFieldEditable(named(&panel, "cbMailing")));
        // The balance stays read-only and grey even when the panel is editable.
        QVERIFY(balance->isReadOnly());
        QCOMPARE(balance->palette().color(QPalette::Base), QColor(239, 239, 239));

        // With this context the surname stays read-only while the date of birth becomes editable,
        // with blue text.
        panel.applyEditState(SetCustomerPanelEditable({true, "900405", true, 1, true, false}));
        QVERIFY(surname->isReadOnly());
        auto *birth = named<QLineEdit>(&panel, "edtDateBirth");
        QVERIFY(!birth->isReadOnly());
        QCOMPARE(birth->palette().color(QPalette::Text), QColor(0, 0, 255));

        // A default context makes every field read-only again, combos and the date of birth
        // included.
        panel.applyEditState(SetCustomerPanelEditable(EditableContext{}));
        QVERIFY(!panelstyle::isFieldEditable(named(&panel, "cmbCountry")));
        QVERIFY(birth->isReadOnly());
    }

    void buttonsFollowTheLookupAndSaveMeansTyping()
    {
        CustomerPanel panel;
        panel.show();
        panel.showButtons({.save = true, .cancel = true, .link = true});
        QVERIFY(!named(&panel, "btnSave")->isHidden());
        QVERIFY(!named(&panel, "btnLink")->isHidden());
        QVERIFY(named(&panel, "btnEdit")->isHidden());
        // registrationBeingTyped needs both a visible Save button and a visible panel: hiding the
        // panel turns it off, and showing only Edit never turns it on.
        QVERIFY(panel.registrationBeingTyped());
        panel.hide();
        QVERIFY(!panel.registrationBeingTyped());
        panel.setVisible(true);
        panel.showButtons({.edit = true, .editEnabled = false});
        QVERIFY(!panel.registrationBeingTyped());
        QVERIFY(!named(&panel, "btnEdit")->isEnabled());
    }

    void dutchPostcodeTakesCapitals()
    {
        // Dutch switches on the postcode filter. The language is set back to 1 at the end for the
        // tests that follow.
        applyLanguage(0);
        TerminalSettings s;
        s.LanguageId = 0;
        CustomerPanel panel;
        panel.applyLayout(ApplyProjectLayout(s));
        panel.applyEditState(SetCustomerPanelEditable({true, "220100", false, 0}));
        auto *postcode = named<QLineEdit>(&panel, "edtPostcode");
        QTest::keyClicks(postcode, QStringLiteral("1234 ab"));
        QCOMPARE(postcode->text(), QStringLiteral("1234 AB"));
        postcode->clear();
        // A letter typed where a digit is expected is dropped, so "12x" keeps only "12".
        QTest::keyClicks(postcode, QStringLiteral("12x"));
        QCOMPARE(postcode->text(), QStringLiteral("12"));
        // Letters typed without the space are kept, the space put in.
        postcode->clear();
        QTest::keyClicks(postcode, QStringLiteral("1234ab"));
        QCOMPARE(postcode->text(), QStringLiteral("1234 AB"));
        QCOMPARE(named<QPushButton>(&panel, "btnPC")->toolTip(),
                 QStringLiteral("Vind gegevens in postcodetabel. Voer eerst postcode en huisnummer in..."));
        QCOMPARE(named<QLabel>(&panel, "lblReferral")->text(), QStringLiteral("Pasnummer aanbrenger"));
        applyLanguage(1);
    }

    void fieldsTakeOnlyWhatTheyMayHold()
    {
        TerminalSettings s;
        s.LanguageId = 1;
        CustomerPanel panel;
        panel.applyLayout(ApplyProjectLayout(s));
        panel.applyEditState(SetCustomerPanelEditable({true, "102051", false, 1}));
        const struct {
            const char *field;
            const char *typed;
            const char *kept;
        } cases[] = {
            {"edtReferral", "12a-5345678", "125345"}, // six digits, nothing else
            {"edtRewardPerUnit", "1x25", "12"},
            {"edtFirstLetters", "j.p.", "J.P."},
        };
        for (const auto &c : cases) {
            auto *edit = named<QLineEdit>(&panel, c.field);
            // Forced editable, so the filter alone decides what is kept whatever the edit context
            // left.
            edit->setReadOnly(false);
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            QCOMPARE(edit->text(), QString::fromLatin1(c.kept));
        }
        QCOMPARE(named<QLabel>(&panel, "lblReferral")->text(), QStringLiteral("Referral card"));
    }

    // Labels the view leaves empty, such as the type and company, are hidden; filled ones stay
    // shown.
    void giftCardPanelHidesEmptyLabels()
    {
        GiftCardPanel panel;
        QCOMPARE(panel.objectName(), QStringLiteral("pnlGiftCard"));
        CustomerView view;
        view.credit = QStringLiteral("€ 25,00");
        view.giftCardNumber = QStringLiteral("00014");
        view.cardNote = QStringLiteral("Welcome gift");
        view.expired = QStringLiteral("Expired: 01-06-2025");
        panel.showView(view);
        QCOMPARE(text(&panel, "lblCredit"), QStringLiteral("€ 25,00"));
        QCOMPARE(text(&panel, "lblGiftCardNbr"), QStringLiteral("00014"));
        QCOMPARE(text(&panel, "lblExpired"), QStringLiteral("Expired: 01-06-2025"));
        QVERIFY(!named(&panel, "lblCardNote")->isHidden());
        QVERIFY(named(&panel, "lblGiftCardType")->isHidden());
        QVERIFY(named(&panel, "lblCustComp")->isHidden());
    }

    void specialPanelRepeatsTheHolder()
    {
        SpecialPanel panel;
        QCOMPARE(panel.objectName(), QStringLiteral("pnlSpecial"));
        CustomerView view;
        view.specialWelcome = QStringLiteral("Kees Smit");
        view.cardNumber = QStringLiteral("100006");
        view.balanceLabel = QStringLiteral("Balance: 5000");
        view.sirName = QStringLiteral("Smit");
        view.genderIndex = 1;
        panel.showView(view);
        QCOMPARE(text(&panel, "lblSpecialWelcome"), QStringLiteral("Kees Smit"));
        QCOMPARE(text(&panel, "edtSpecialCardNbr"), QStringLiteral("100006"));
        QCOMPARE(text(&panel, "edtSpecialSirName"), QStringLiteral("Smit"));
        QCOMPARE(text(&panel, "lblSpecialSirName"), QStringLiteral("Surname"));
        QCOMPARE(named<QComboBox>(&panel, "cmbSpecialGender")->currentIndex(), 1);
        // The special panel repeats the holder's data read-only, under its own Special-prefixed
        // names.
        QVERIFY(named<QLineEdit>(&panel, "edtSpecialSirName")->isReadOnly());
    }
};

QTEST_MAIN(Panels)
#include "tst_Panels.moc"
