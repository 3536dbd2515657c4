#pragma once

#include "CustomerEditor.h"
#include "SearchCustomerForm.h"
#include "SecondCardSource.h"

#include <TerminalSettings.h>

#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

namespace terminal {
class CardLookupFlow;
class CardLookupHost;
class CustomerPanel;
struct LookupDecision;
} // namespace terminal

namespace customers {

// The customer records of the main form: the panel's editor, card linking, balance merging and
// referral capture. The main form creates it with the card lookup and forwards its buttons.
class CustomerRecords : public QObject {
    Q_OBJECT
public:
    CustomerRecords(terminal::CustomerPanel &panel, terminal::CardLookupHost &host, terminal::CardLookupFlow &flow,
                    CustomerService service, EditorHooks hooks, std::unique_ptr<SecondCardSource> cards,
                    QWidget *veilOver);

    CustomerEditor &editor() { return *m_editor; }

    // The merge and referral buttons of the projects that offer them, on the idle screen of
    // `client` (btnMergeBalances, btnKlantAanbrengen).
    void buildActionButtons(QWidget *client);
    // Centred on the client, one above the other; hidden while a card shows, where they would
    // sit inert over the customer panel or the transaction form.
    void placeActionButtons();
    // A lookup is shown: the editor takes its mode, the buttons go while a card shows.
    void afterLookup(const terminal::LookupDecision &decision);
    // The on-screen keyboard of the link search.
    void setSearchKeyboard(std::function<SearchKeyboard()> keyboard) { m_keyboard = std::move(keyboard); }

    // The card on screen, which has no customer, to an existing customer without card.
    void btnLinkClick();
    // The balance of an old card onto a new one (the old one is blocked by the service).
    void btnMergeBalancesClick();
    // The card of the customer who brings a new customer in, then the new card.
    void btnKlantAanbrengenClick();

    // Whether the main form offers the merge and referral buttons for its project.
    static bool mergeButtonShown(const terminal::TerminalSettings &settings);
    static bool referralButtonShown(const terminal::TerminalSettings &settings);

private:
    bool customerShown() const;
    void mergeBalances();
    // Why the card just looked up cannot give its balance: empty when the lookup said so itself,
    // nothing when it can.
    std::optional<QString> oldCardRefusal() const;

    QPointer<terminal::CustomerPanel> m_panel;
    terminal::CardLookupHost &m_host;
    terminal::CardLookupFlow &m_flow;
    CustomerService m_service;
    QPointer<QWidget> m_veilOver;
    CustomerEditor *m_editor = nullptr;
    std::unique_ptr<SecondCardSource> m_cards;
    std::function<SearchKeyboard()> m_keyboard;
    QPointer<QWidget> m_client;
    QPointer<QPushButton> m_btnMergeBalances;
    QPointer<QPushButton> m_btnKlantAanbrengen;
    bool m_cardShown = false;
};

} // namespace customers
