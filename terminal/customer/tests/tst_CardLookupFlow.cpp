/*
 * Drives CardLookupFlow end to end against a running central service seeded with demo cards. The
 * flow reads and updates four real panels inside a test main window. A RecordingHost stands in for
 * the main form and records status lines, service-call texts and decisions. A ScriptedSearch
 * answers the customer search that a master card opens. Each slot looks up a card code and then
 * checks the visible widgets, the host records, the sounds played and the message boxes requested.
 * The per-slot init restores the host settings and clears the flow through the host's reset.
 */
#include <CardLookupFlow.h>
#include <CustomerPanel.h>
#include <GiftCardPanel.h>
#include <SpecialPanel.h>
#include <VehiclePanel.h>

#include <DeploymentConfig.h>
#include <LoadSettings.h>
#include <ModalDriver.h>
#include <RunningCentral.h>
#include <Store.h>
#include <ServiceSettingsTransport.h>
#include <Translations.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmNewItem.h>
#include <frame/TPFooterbar.h>
#include <sounds/Sounds.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <tuple>

using namespace terminal;
using central::testing::RunningCentral;
using framework::TPDialog;

namespace {

// The main form's side of a lookup, recorded.
class RecordingHost : public CardLookupHost {
public:
    // Settings the flow reads through settings(). init copies the loaded settings back here, so a
    // slot may change a field, such as AuthorType, without affecting the next slot.
    TerminalSettings values;
    // Set once the flow exists, so that resetScreen can also reset the flow. Before that, the null
    // check skips it.
    CardLookupFlow *flow = nullptr;
    int resets = 0;
    // Counts beginServiceCall. A test compares it before and after a lookup to prove that no
    // service call was made.
    int calls = 0;
    QString loadingText;
    // Kept across showStatus calls: an empty text or colour leaves the previous value, and only
    // resetScreen clears them.
    std::optional<QString> status;
    std::optional<StatusColour> colour;
    // Only a status sent with toTransactionForm set lands here, which lets tests tell the form's
    // status apart from the main status line.
    QString formStatus;
    QList<LookupDecision> decisions;

    const TerminalSettings &settings() const override { return values; }
    void resetScreen() override
    {
        ++resets;
        status.reset();
        colour.reset();
        formStatus.clear();
        if (flow)
            flow->reset();
    }
    void beginServiceCall(const QString &text) override
    {
        ++calls;
        loadingText = text;
    }
    void endServiceCall() override {}
    void showStatus(const std::optional<QString> &text, std::optional<StatusColour> statusColour,
                    bool toTransactionForm) override
    {
        if (text)
            status = text;
        if (statusColour)
            colour = statusColour;
        if (toTransactionForm && text)
            formStatus = *text;
    }
    void applyDecision(const LookupDecision &decision) override { decisions.append(decision); }
};

class ScriptedSearch : public CustomerSearch {
public:
    // Answers are consumed front first, one per search. An empty std::optional stands for the user
    // cancelling the search.
    std::deque<std::optional<QString>> answers;
    QList<CustomerSearchRequest> requests;
    std::optional<QString> chooseCardNumber(const CustomerSearchRequest &request) override
    {
        requests.append(request);
        // With no scripted answer left, the search behaves as cancelled instead of failing.
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

protocol::DeploymentConfig deploymentOf(const RunningCentral &central)
{
    // std::get throws std::bad_variant_access if parsing yields the other alternative, so a broken
    // deployment text stops the test at once.
    return std::get<protocol::DeploymentConfig>(protocol::parseDeploymentConfig(central.deploymentText(), "Deployment.ini"));
}

} // namespace

class CardLookupFlowTest : public QObject {
    Q_OBJECT

private:
    // The central service the lookups talk to. It is started before anything else and stopped last
    // in cleanupTestCase.
    std::unique_ptr<RunningCentral> m_central;
    QTemporaryDir m_folder;
    TerminalSettings m_settings;
    framework::RecordingSoundOutput m_sounds;

    // Owns the four panels through Qt parenting. The flow is given pointers to them, so
    // cleanupTestCase destroys the flow before this widget.
    std::unique_ptr<QWidget> m_main;
    CustomerPanel *m_customer = nullptr;
    GiftCardPanel *m_gift = nullptr;
    SpecialPanel *m_special = nullptr;
    VehiclePanel *m_vehicle = nullptr;
    RecordingHost m_host;
    ScriptedSearch m_search;
    std::unique_ptr<CardLookupFlow> m_flow;

    // Finds a named control anywhere in the main window and reads its text. A missing control
    // yields a "<missing …>" text, so the comparison fails with a readable value instead of a
    // crash.
    QString text(const char *name) const
    {
        const QString objectName = QString::fromLatin1(name);
        if (auto *edit = m_main->findChild<QLineEdit *>(objectName))
            return edit->text();
        if (auto *label = m_main->findChild<QLabel *>(objectName))
            return label->text();
        if (auto *combo = m_main->findChild<QComboBox *>(objectName))
            return combo->currentText();
        return QStringLiteral("<missing %1>").arg(objectName);
    }
    bool shown(const char *name) const
    {
        auto *widget = m_main->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    }
    // A lookup by card code; a message box it shows is answered and recorded.
    void lookUpCode(const char *code)
    {
        // Preloads answer 1 for any message box the lookup opens, then clears it so that an unused
        // answer cannot carry over into the next lookup.
        TPDialog::setNextAnswer(1);
        m_flow->LookupCard("220100", "000000", code);
        TPDialog::clearNextAnswers();
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &request : TPDialog::recentRequests())
            texts.append(request.text);
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_central = std::make_unique<RunningCentral>();
        QVERIFY(m_folder.isValid());
        QDir(m_folder.path()).mkpath(QStringLiteral("Settings"));
        QFile ini(m_folder.filePath(QStringLiteral("Settings/Settings.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A minimal Settings.ini with CRLF line ends; LoadSettings then fills in the project
        // settings from the service.
        ini.write("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=1\r\n");
        ini.close();

        // The project settings come from the service, as at start-up.
        const auto config = deploymentOf(*m_central);
        const LoadSettingsResult loaded = LoadSettings(
            TerminalSettings{}, serviceSettingsEnvironment(ProgramFolder(m_folder.path()), config, {}), false);
        QVERIFY2(loaded.ok(), qPrintable(loaded.message));
        m_settings = loaded.settings;
        // Language 1 is what the expected texts below are written in; later slots compare English
        // captions and messages.
        QCOMPARE(m_settings.LanguageId, 1);
        applyLanguage(m_settings.LanguageId);

        // Sounds go to a recorder, so tests can assert which waves were played.
        framework::sounds::setOutput(&m_sounds);
        framework::sounds::setEnabled(true);

        m_main = std::make_unique<QWidget>();
        m_main->setObjectName(QStringLiteral("frmMain"));
        m_main->resize(1024, 768);
        auto *layout = new QHBoxLayout(m_main.get());
        m_customer = new CustomerPanel(m_main.get());
        m_vehicle = new VehiclePanel(m_main.get());
        m_gift = new GiftCardPanel(m_main.get());
        m_special = new SpecialPanel(m_main.get());
        for (QWidget *panel : {static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_vehicle),
                               static_cast<QWidget *>(m_gift), static_cast<QWidget *>(m_special)})
            layout->addWidget(panel);
        // The window is shown because shown() checks isVisible, which stays false for widgets in a
        // hidden window.
        m_main->show();

        m_host.values = m_settings;
        // Order matters: the host gets its settings before the flow is built, and gets the flow
        // pointer only afterwards. applyProjectLayout and the amount format are then applied once
        // for all slots.
        m_flow = std::make_unique<CardLookupFlow>(m_host, CardLookupService::fromDeployment(config, {}),
                                                  BarcodeHelper::fromDeployment(config), m_search,
                                                  CardPanels{m_customer, m_gift, m_special, m_vehicle});
        m_host.flow = m_flow.get();
        m_flow->applyProjectLayout();
        m_flow->setAmountFormat({currencyText(m_settings.LanguageId, m_settings.CurrencySign, m_settings.ProjectCode)});
    }

    void cleanupTestCase()
    {
        // The flow goes first because it refers to the panels owned by m_main. The sound output is
        // detached before m_sounds is destroyed.
        m_flow.reset();
        m_main.reset();
        framework::sounds::setOutput(nullptr);
        m_central.reset();
    }

    void init()
    {
        // Runs before every slot. Slots that need a clean state partway through call it again
        // themselves, as giftCards does per case.
        m_host.values = m_settings;
        m_host.decisions.clear();
        m_sounds.clear();
        TPDialog::clearRecentRequests();
        TPDialog::clearNextAnswers();
        m_flow->setReferralMode(false);
        // Goes through the host so that the flow's own reset also runs, clearing the previous
        // card, master-card state and referrer.
        m_host.resetScreen();
    }

    // A card with a holder fills the customer panel in view mode. The add form is chosen, and no
    // status, sound or message box appears.
    void loyaltyCardWithHolder()
    {
        lookUpCode("2201000001");
        QVERIFY(shown("pnlCustomer"));
        QVERIFY(!shown("pnlGiftCard"));
        QCOMPARE(text("lblWelcome"), QStringLiteral("Jan de Vries"));
        QCOMPARE(text("lblBalance"), QStringLiteral("Balance: 1250"));
        QCOMPARE(text("edtCardNbr"), QStringLiteral("100001"));
        QCOMPARE(text("edtSirName"), QStringLiteral("Vries"));
        QCOMPARE(text("edtStreet"), QStringLiteral("Kerkstraat"));
        QCOMPARE(text("edtPostcode"), QStringLiteral("1234 AB"));
        QCOMPARE(text("edtEmailAddress"), QStringLiteral("jan.devries@example.com"));
        QCOMPARE(text("edtTotalSum"), QStringLiteral("€ 156,00"));
        QCOMPARE(text("cmbGender"), QStringLiteral("Male"));
        QCOMPARE(text("cmbCustCompany"), QStringLiteral("Demo Shop Centre"));
        QCOMPARE(text("edtExtra1"), QStringLiteral("Espresso"));
        QCOMPARE(text("cmbExtra3"), QStringLiteral("Gold"));
        QCOMPARE(text("lblExtra12"), QStringLiteral("Favouriteproduct / Shoesize")); // "_" removed
        QCOMPARE(text("lblDateBirth"), QStringLiteral("Date of birth / Birthday"));
        QVERIFY(!text("edtBirthDay").isEmpty());
        QVERIFY(shown("btnEdit"));
        QVERIFY(!shown("btnSave"));
        QVERIFY(!shown("lblBlocked"));
        QCOMPARE(m_host.loadingText, QStringLiteral("Connecting to server"));
        QCOMPARE(m_host.decisions.last().form, FormMode::Add);
        QVERIFY(!m_host.status);
        QVERIFY(m_sounds.waves.isEmpty());
        QVERIFY(messages().isEmpty());
        // The reward header for 220100 is the plain balance line, matching the label on the panel.
        QCOMPARE(m_flow->rewardHeader().text, QStringLiteral("Balance: 1250"));
    }

    void cardDataFromAReader()
    {
        // Reader text with separators is expected to resolve to the same card as code 2201000001.
        // The second read replaces the shown holder with another card's holder.
        m_flow->CardDataReceived(QStringLiteral("2201#000*001"));
        QCOMPARE(m_flow->card().CardNumber, 100001);
        QCOMPARE(text("lblWelcome"), QStringLiteral("Jan de Vries"));
        m_flow->CardDataReceived(QStringLiteral("88001"));
        QCOMPARE(text("lblWelcome"), QStringLiteral("Sanne Jansen"));
        QCOMPARE(text("edtCardNbr"), QStringLiteral("1000012"));
    }

    // A card with no holder opens an editable registration. The panel reports typing in progress,
    // and focus goes to the surname.
    void cardWithoutHolderOpensRegistration()
    {
        lookUpCode("2201000002");
        QVERIFY(shown("pnlCustomer"));
        QCOMPARE(text("lblWelcome"), QStringLiteral("New customer"));
        QVERIFY(shown("btnSave"));
        QVERIFY(shown("btnCancelData"));
        QVERIFY(shown("btnLink"));
        QVERIFY(!shown("btnPC")); // Dutch only
        QVERIFY(!m_main->findChild<QLineEdit *>(QStringLiteral("edtSirName"))->isReadOnly());
        QVERIFY(m_customer->registrationBeingTyped());
        QCOMPARE(m_host.decisions.last().focus, LookupFocus::Surname);
    }

    void linkButtonWorksWhereTheStationCannotRegister()
    {
        // No registration at this station: the panel is read-only, but a new card can still be
        // linked to a known customer.
        m_host.values.AuthorType = 0;
        lookUpCode("2201000002");
        QVERIFY(!shown("btnSave"));
        QVERIFY(shown("btnLink"));
        QVERIFY(m_main->findChild<QPushButton *>(QStringLiteral("btnLink"))->isEnabled());
        QVERIFY(m_main->findChild<QLineEdit *>(QStringLiteral("edtSirName"))->isReadOnly());
    }

    // A blocked card still shows the panel, with the blocked label, a red status and one DIALOG
    // sound, and offers no form.
    void blockedCard()
    {
        lookUpCode("2201000003");
        QVERIFY(shown("pnlCustomer"));
        QVERIFY(shown("lblBlocked"));
        QCOMPARE(m_host.status, QStringLiteral("In blacklist"));
        QCOMPARE(m_host.colour, StatusColour::Red);
        QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
        QVERIFY(!shown("btnEdit"));
        QCOMPARE(m_host.decisions.last().form, FormMode::None);
    }

    void anonymousHolder()
    {
        lookUpCode("2201000004");
        // An anonymous holder shows NN as surname. Edit is shown but disabled.
        QCOMPARE(text("edtSirName"), QStringLiteral("NN"));
        QVERIFY(shown("btnEdit"));
        QVERIFY(!m_main->findChild<QPushButton *>(QStringLiteral("btnEdit"))->isEnabled());
    }

    void masterCardLooksUpTheChosenCustomersCard()
    {
        // The search answers with a customer card number. The flow then looks up that card,
        // remembers that it works for the master card, and records the master card as the previous
        // card type.
        m_search.answers = {QStringLiteral("100001")};
        lookUpCode("2201000005");
        QCOMPARE(m_search.requests.size(), 1);
        QVERIFY(!m_search.requests.last().extended); // English: the plain search
        QVERIFY(m_flow->workingForMasterCard());
        QCOMPARE(m_flow->card().CardNumber, 100001);
        QCOMPARE(m_flow->card().PreviousCardType, kMasterCard);
        QCOMPARE(text("lblWelcome"), QStringLiteral("Jan de Vries"));

        // Cancelling the search leaves no card: the card type is 0, the panel is hidden, and
        // master-card mode is off.
        m_search.answers = {std::nullopt};
        lookUpCode("2201000005");
        QCOMPARE(m_flow->card().CardType, 0);
        QVERIFY(!shown("pnlCustomer"));
        QVERIFY(!m_flow->workingForMasterCard());
    }

    void giftCardChosenForAMasterCardIsRefused()
    {
        m_search.answers = {QStringLiteral("100007")};
        lookUpCode("2201000005");
        // The status line and the message box carry the same message, one line with a space and
        // one with CRLF.
        QCOMPARE(m_host.status, QStringLiteral("Note: This is a giftcard. You cannot use the master card."));
        QCOMPARE(messages(), QStringList{QStringLiteral("Note: This is a giftcard.\r\nYou cannot use the master card.")});
        QVERIFY(!shown("pnlGiftCard"));
    }

    void masterCardWhoseChosenCardIsNotFoundLeavesNoMasterCard()
    {
        // The chosen number is no card: the next gift card is a card of its own, not one chosen
        // for the master card.
        m_search.answers = {QStringLiteral("999999")};
        lookUpCode("2201000005");
        QCOMPARE(m_host.status, QStringLiteral("Card number 999999 is invalid"));
        QVERIFY(m_flow->card().CardType != kMasterCard);
        // init clears the host and the flow between the two lookups within this slot.
        init();
        lookUpCode("2201000007");
        QVERIFY(shown("pnlGiftCard"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(m_host.decisions.last().form, FormMode::AddOnly);
    }

    void companyCard()
    {
        // A company card shows its holder but allows only subtraction on the form.
        lookUpCode("2201000006");
        QVERIFY(shown("pnlCustomer"));
        QCOMPARE(text("lblWelcome"), QStringLiteral("Kees Smit"));
        QCOMPARE(m_host.decisions.last().form, FormMode::SubtractOnly);
    }

    void giftCards()
    {
        struct Case {
            const char *code;
            const char *number;
            const char *credit;
            std::optional<QString> status;
            FormMode form;
        } const cases[] = {
            {"2201000007", "100007", "€ 0,00", std::nullopt, FormMode::AddOnly},
            {"2201000008", "100008", "€ 0,00", QStringLiteral("Error code: 1024"), FormMode::None},
            {"2201000009", "100009", "€ 25,00", QStringLiteral("Card is expired"), FormMode::None},
        };
        for (const Case &c : cases) {
            init();
            lookUpCode(c.code);
            QVERIFY2(shown("pnlGiftCard"), c.code);
            QVERIFY(!shown("pnlCustomer"));
            QCOMPARE(text("lblCredit"), QString::fromUtf8(c.credit));
            QCOMPARE(text("lblGiftCardNbr"), QString::fromLatin1(c.number));
            QVERIFY(text("lblExpired").startsWith(QStringLiteral("Expired: ")));
            QCOMPARE(m_host.status, c.status);
            QCOMPARE(m_host.decisions.last().form, c.form);
            if (c.status)
                QCOMPARE(m_host.formStatus, *c.status);
        }
        // After the loop, the panel still holds the last case, 100009, which has no note. A fresh
        // lookup of 100007 then shows its note.
        QCOMPARE(text("lblCardNote"), QString()); // 100009 has no note
        init();
        lookUpCode("2201000007");
        QCOMPARE(text("lblCardNote"), QStringLiteral("Welcome gift"));
    }

    void giftCardOfAnotherOrganisation()
    {
        // A gift card of another organisation is refused with a red status and a DIALOG sound, and
        // the panel stays hidden.
        lookUpCode("2201000010");
        QCOMPARE(m_host.status, QStringLiteral("Gift card is not valid at Demo Shop"));
        QCOMPARE(m_host.colour, StatusColour::Red);
        QVERIFY(!shown("pnlGiftCard"));
        QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
    }

    void parentAccount()
    {
        lookUpCode("2201000011");
        QCOMPARE(text("edtParentAccount"), QStringLiteral("100001: Jan de Vries"));
        QCOMPARE(text("lblWelcome"), QStringLiteral("Anna de Vries"));
    }

    void unknownCardAndCardsOfAnotherProject()
    {
        lookUpCode("9999999999");
        QCOMPARE(m_host.status, QStringLiteral("Card number is invalid"));
        QCOMPARE(m_host.formStatus, QStringLiteral("Card number is invalid"));
        QVERIFY(!shown("pnlCustomer"));

        init();
        TPDialog::setNextAnswer(1);
        // The number "000042" with an all-zero code yields a message that names 42 without the
        // leading zeros.
        m_flow->LookupCard("220100", "000042", "0000000000");
        QCOMPARE(m_host.status, QStringLiteral("Card number 42 is invalid"));

        // Project 220200's card read at a 220100 terminal: the service refuses it.
        init();
        lookUpCode("2202000001");
        QCOMPARE(m_host.status, QStringLiteral("Card number is invalid"));
        QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});

        // A lookup under another project is refused before any call.
        init();
        const int calls = m_host.calls;
        // The lookup names project 220200 while the settings say 220100, so it is refused before
        // beginServiceCall, and the call count stays the same.
        m_flow->LookupCard("220200", "200001", "0000000000");
        QCOMPARE(m_host.calls, calls);
        QCOMPARE(m_host.status, QStringLiteral("Project is invalid"));
    }

    void referralModeTakesTheFirstCardAsReferrer()
    {
        // In referral mode, the first card read only becomes the referrer and opens no panel. The
        // next card is shown with that referrer kept.
        m_flow->setReferralMode(true);
        lookUpCode("2201000001");
        QCOMPARE(m_flow->card().ReferrerCardNumber, 100001);
        QVERIFY(!shown("pnlCustomer"));
        lookUpCode("2201000002");
        QCOMPARE(m_flow->card().ReferrerCardNumber, 100001);
        QCOMPARE(text("lblWelcome"), QStringLiteral("New customer"));
        m_flow->setReferralMode(false);
        // Leaving referral mode and resetting the screen clears the referrer back to 0.
        m_host.resetScreen();
        QCOMPARE(m_flow->card().ReferrerCardNumber, 0);
    }

    void project102080ShowsTheHoldersRewardInTheHeader()
    {
        // Two holders of project 102080: one with a reward of their own, one without, whose
        // percentage comes from the tiers of total spent.
        {
            central::Store store(m_central->databasePath());
            store.transact([&store] {
                store.addProject("102080", "Reward shop", 1, {});
                // Holder 901 has 3 points per unit and no total. Holder 902 has 0 points and a
                // total of 600000, which the 102080 tiers turn into 10%. Card numbers become
                // 190901 and 190902, and codes become 10208901 and 10208902.
                for (const auto &[id, points, total] : {std::tuple{901, 3, 0LL}, std::tuple{902, 0, 600000LL}}) {
                    central::CustomerRecord holder;
                    holder.id = id;
                    holder.organizationId = 1;
                    holder.name = "Horvat";
                    holder.pointsPerUnit = points;
                    store.addCustomer(holder);
                    central::CardRecord card;
                    card.cardNumber = 190000 + id;
                    card.projectCode = "102080";
                    card.cardCode = "10208" + std::to_string(id);
                    card.organizationId = 1;
                    card.customerId = id;
                    card.totalSum = total;
                    store.addCard(card);
                }
            });
        }
        const struct {
            const char *code;
            const char *header;
        } cases[] = {{"10208901", "Ostvareni: 3%"}, {"10208902", "Ostvareni: 10%"}};
        for (const auto &c : cases) {
            init();
            // The settings' project must match the looked-up project, or the lookup would be
            // refused before any call.
            m_host.values.ProjectCode = "102080";
            TPDialog::setNextAnswer(1);
            m_flow->LookupCard("102080", "000000", c.code);
            TPDialog::clearNextAnswers();
            QVERIFY2(shown("pnlCustomer"), c.code);
            QVERIFY(m_host.decisions.last().setRewardHeader);
            QCOMPARE(m_flow->rewardHeader().text, std::optional<QString>(QString::fromLatin1(c.header)));
        }
    }

    void noConnectionWithTheServiceStopped()
    {
        // A separate central is started only to read its deployment and is then stopped, so the
        // flow points at a service that no longer answers.
        RunningCentral stopped;
        const auto config = deploymentOf(stopped);
        stopped.stop();
        RecordingHost host;
        host.values = m_settings;
        // Language 0 makes the loading text and the no-connection message come out in Dutch. The
        // flow is built with no panels at all.
        host.values.LanguageId = 0;
        CardLookupFlow flow(host, CardLookupService::fromDeployment(config, {}), BarcodeHelper::fromDeployment(config),
                            m_search, CardPanels{});
        TPDialog::setNextAnswer(1);
        flow.LookupCard("220100", "100001", "0000000000");
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Geen verbinding met server.\r\nControleer uw internet verbinding.")});
        QCOMPARE(host.loadingText, QStringLiteral("Gegevens ophalen"));
        QCOMPARE(host.decisions.last().outcome, LookupOutcome::NoConnection);

        // In diagnostic mode the client's own message shows in an information box.
        TPDialog::clearRecentRequests();
        // In diagnostic mode, the single box is an information box with the client's own non-empty
        // error text instead of the standard message.
        flow.setDiagnosticMode(true);
        TPDialog::setNextAnswer(1);
        flow.LookupCard("220100", "100001", "0000000000");
        const auto requests = TPDialog::recentRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().type, framework::MessageType::Info);
        QVERIFY(!requests.first().text.contains(QStringLiteral("Geen verbinding")));
        QVERIFY(!requests.first().text.isEmpty());
    }
};

QTEST_MAIN(CardLookupFlowTest)
#include "tst_CardLookupFlow.moc"
