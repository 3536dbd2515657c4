#pragma once

#include "CustomerEditor.h"
#include "SearchCustomerForm.h"
#include "SecondCardSource.h"

#include <TerminalSettings.h>

#include <QObject>
#include <QPointer>

#include <memory>

namespace terminal {
class CardLookupFlow;
class CardLookupHost;
class CustomerPanel;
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

    QPointer<terminal::CustomerPanel> m_panel;
    terminal::CardLookupHost &m_host;
    terminal::CardLookupFlow &m_flow;
    CustomerService m_service;
    QPointer<QWidget> m_veilOver;
    CustomerEditor *m_editor = nullptr;
    std::unique_ptr<SecondCardSource> m_cards;
    std::function<SearchKeyboard()> m_keyboard;
};

} // namespace customers
