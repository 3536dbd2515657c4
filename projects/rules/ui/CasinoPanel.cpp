/*
 * Builds a hidden framed panel of five stacked plain-text labels and shows the texts that the
 * project-rule structures carry. The constructor creates the labels and hides the frame.
 * showGreeting fills the greeting labels, places the panel and raises and shows it. showCredit and
 * setLevel only change texts, so their effect stays invisible until showGreeting has shown the
 * frame.
 */
#include "CasinoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace projects {
namespace {

constexpr QSize kPanelSize{400, 150};
constexpr int kBelowFormTop = 77;
constexpr int kLeftOfForm = 410;
constexpr int kGreetingPointSize = 16;

} // namespace

CasinoPanel::CasinoPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlCasino"));
    setFrameShape(QFrame::StyledPanel);
    resize(kPanelSize);
    auto *layout = new QVBoxLayout(this);
    // Each label is parented to the panel and appended to the layout in call order, so the calls
    // below set the top-to-bottom order; plain text keeps markup in service texts from being
    // rendered.
    const auto label = [this, layout](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        layout->addWidget(l);
        return l;
    };
    m_casino1 = label("lblCasino1");
    m_casino2 = label("lblCasino2");
    m_casino3 = label("lblCasino3");
    m_rewardedAlready = label("lblRewardedAlready");
    m_level = label("lblLevel");
    QFont greetingFont = m_casino1->font();
    greetingFont.setPointSize(kGreetingPointSize);
    greetingFont.setBold(true);
    m_casino1->setFont(greetingFont);
    hide();
}

void CasinoPanel::showGreeting(const GreetingPanel &greeting, QPoint formAt)
{
    m_casino1->setText(greeting.casino1);
    m_casino2->setText(greeting.casino2);
    m_casino3->setText(greeting.casino3);
    m_casino3->setVisible(greeting.casino3Shown);
    m_rewardedAlready->setText(greeting.rewardedAlready.value_or(QString()));
    m_rewardedAlready->setVisible(greeting.rewardedAlready.has_value());

    const QSize area = parentWidget()->size();
    // Centred by default: in a 1024x768 parent the panel lands at (312, 309). Beside the form it
    // sits 410 left of and 77 below the form corner, so formAt (900, 100) gives (490, 177).
    QPoint at((area.width() - kPanelSize.width()) / 2, (area.height() - kPanelSize.height()) / 2);
    if (greeting.place == PanelPlace::BesideTransactionForm)
        at = QPoint(formAt.x() - kLeftOfForm, formAt.y() + kBelowFormTop);
    setGeometry(QRect(at, kPanelSize));
    m_casino1->show();
    m_casino2->show();
    raise();
    show();
}

void CasinoPanel::showCredit(const CasinoCredit &credit)
{
    m_casino2->setText(credit.casino2);
    m_casino3->setText(credit.casino3);
    m_rewardedAlready->setText(credit.rewardedAlready);
    m_rewardedAlready->show();
}

void CasinoPanel::setLevel(const QString &level)
{
    m_level->setText(level);
}

} // namespace projects
