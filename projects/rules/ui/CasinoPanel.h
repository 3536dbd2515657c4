#pragma once

#include "ProjectRulesDecision.h"

#include <QFrame>

class QLabel;

namespace projects {

// The greeting panel pnlCasino that takes the place of personal data and greets casino visitors:
// lblCasino1 (greeting), lblCasino2 (balance), lblCasino3 (card number), lblRewardedAlready,
// lblLevel. It shows what the project rules decided; it decides nothing itself.
class CasinoPanel : public QFrame {
    Q_OBJECT
public:
    explicit CasinoPanel(QWidget *parent);

    // Shows a greeting centred in the parent, or beside a transaction form whose top left is
    // `formAt`.
    void showGreeting(const GreetingPanel &greeting, QPoint formAt);
    // The texts after a casino booking was credited.
    void showCredit(const CasinoCredit &credit);
    void setLevel(const QString &level);

private:
    QLabel *m_casino1;
    QLabel *m_casino2;
    QLabel *m_casino3;
    QLabel *m_rewardedAlready;
    QLabel *m_level;
};

} // namespace projects
