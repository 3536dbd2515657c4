/*
 * Base of both customer search dialogs. It lays out a grid of criteria editors, an info label, a
 * keyboard button and the search and cancel buttons, then turns the editors' values into criteria
 * and sends them. btnOkClick calls criteriaToSend, which clears the result and refuses empty or
 * too vague criteria with a red message, and then sendSearch disables search, calls the service
 * and hands the reply body to the subclass's readReply. The subclass must either re-enable search
 * or close with a result. extended switches the captions to fixed Dutch and the card row to a
 * single editor.
 */
#include "SearchCustomerForm.h"

#include <CodePage.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>
#include <Translations.h>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include <array>

namespace customers {
namespace {

// Lines of the language table used as captions by the plain form only.
constexpr int kSirNameLine = 3;
constexpr int kInitialsLine = 4;
constexpr int kFirstNameLine = 5;
constexpr int kMaleLine = 6;
constexpr int kFemaleLine = 7;
constexpr int kBirthDateLine = 48;
constexpr int kStreetLine = 10;
constexpr int kPostcodeLine = 13;
constexpr int kEmailLine = 18;
constexpr int kCardNumberLine = 50;
constexpr int kHighestTop = 35; // the window bar of the main window stays in sight

} // namespace

QString searchCancelCaption(int language)
{
    static const std::array<const char16_t *, 7> captions = {u"Annuleren", u"Cancel",  u"Otkaži", u"Preklici",
                                                             u"Abbruch",   u"Cancel", u"Cancella"};
    // Any other language, negatives included, falls back to "Cancel". For example, 2 gives
    // "Otkaži" and 9 gives "Cancel".
    return language >= 0 && language < 7 ? QString::fromUtf16(captions[static_cast<std::size_t>(language)])
                                          : QStringLiteral("Cancel");
}

SearchCustomerForm::SearchCustomerForm(const CustomerService &service, std::string projectCode, int language,
                                       bool extended, QWidget *parent)
    : framework::TfrmBasic(parent), m_service(service), m_projectCode(std::move(projectCode)), m_language(language),
      m_extended(extended)
{
    // The layout runs grid, info label, button row. setKeyboard and the extended form insert
    // widgets by index, so they rely on this order.
    auto *layout = new QVBoxLayout(clientArea());
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
    buildEditors();

    m_lblInfo = new QLabel(clientArea());
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setTextFormat(Qt::PlainText);
    layout->addWidget(m_lblInfo);

    auto *buttons = new QHBoxLayout;
    // Kept so subclasses can add their own buttons to the row.
    m_buttonRow = buttons;
    m_btnKeyBoard = new QPushButton(QStringLiteral("\u2328"), clientArea());
    m_btnKeyBoard->setObjectName(QStringLiteral("btnKeyBoard"));
    m_btnKeyBoard->setToolTip(QStringLiteral("Voer barcode handmatig in..."));
    m_btnKeyBoard->setFocusPolicy(Qt::NoFocus); // the keys type into the editor that has the focus
    // Stays disabled until setKeyboard supplies a keyboard.
    m_btnKeyBoard->setEnabled(false);
    connect(m_btnKeyBoard, &QPushButton::clicked, this, &SearchCustomerForm::toggleKeyboard);
    buttons->addWidget(m_btnKeyBoard);
    buttons->addStretch();
    m_btnOk = new QPushButton(extended ? QStringLiteral("Zoeken") : terminal::TranslationLine(54), clientArea());
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancel = new QPushButton(searchCancelCaption(language), clientArea());
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, &SearchCustomerForm::btnOkClick);
    // Cancel closes with mrCancel and leaves m_result as it is.
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { closeWithResult(framework::mrCancel); });
}

void SearchCustomerForm::setKeyboard(const SearchKeyboard &keyboard)
{
    // Without a make function the form stays without a keyboard. A later call is ignored once one
    // exists, so the panel is never inserted twice.
    if (!keyboard.make || m_keyboard)
        return;
    m_keyboard = keyboard.make(clientArea());
    auto *layout = static_cast<QVBoxLayout *>(clientArea()->layout());
    // The keyboard goes just after the info label, above the button row.
    layout->insertWidget(layout->indexOf(m_lblInfo) + 1, m_keyboard);
    m_keyboard->setVisible(keyboard.shown);
    m_rememberKeyboard = keyboard.remember;
    m_btnKeyBoard->setEnabled(true);
    // The window grows by the keyboard's height only when it starts shown, as toggleKeyboard does.
    if (keyboard.shown)
        resize(width(), height() + m_keyboard->sizeHint().height());
}

void SearchCustomerForm::setVisible(bool visible)
{
    // Runs only when a hidden form is shown, so calling show on a visible form does not move it.
    if (visible && !isVisible()) {
        // Activating the layout first makes the centring use the size the layout gives.
        layout()->activate(); // the size it shows with
        framework::centreOnScreen(this);
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // The limit is measured from the screen's top. A screen at y = 0 gives 35, and one at y =
        // 1080 gives 1115.
        const int highest = (screen ? screen->geometry().y() : 0) + kHighestTop;
        if (y() < highest)
            move(x(), highest);
    }
    framework::TfrmBasic::setVisible(visible);
}

bool SearchCustomerForm::keyboardShown() const
{
    // isHidden, unlike isVisible, gives the keyboard's own state even before the form is on
    // screen.
    return m_keyboard && !m_keyboard->isHidden();
}

void SearchCustomerForm::toggleKeyboard()
{
    if (!m_keyboard)
        return;
    const bool show = m_keyboard->isHidden();
    m_keyboard->setVisible(show);
    const int room = m_keyboard->sizeHint().height();
    // The window changes by the keyboard's size hint. With a hint of 200, a height of 420 becomes
    // 620 on show and goes back to 420 on hide.
    resize(width(), height() + (show ? room : -room));
    // The new state is passed back so the next form opens the same way.
    if (m_rememberKeyboard)
        m_rememberKeyboard(show);
}

void SearchCustomerForm::addEditorRow(const QString &label, QWidget *first, QWidget *second)
{
    // Each call appends its label and editors as a new row below the rows already there.
    const int row = m_grid->rowCount();
    auto *caption = new QLabel(label, clientArea());
    caption->setTextFormat(Qt::PlainText);
    m_grid->addWidget(caption, row, 0);
    if (second) {
        m_grid->addWidget(first, row, 1);
        m_grid->addWidget(second, row, 2);
    } else {
        // A single editor spans both columns 1 and 2.
        m_grid->addWidget(first, row, 1, 1, 2);
    }
}

void SearchCustomerForm::buildEditors()
{
    const auto make = [this](const char *name) {
        auto *edit = new QLineEdit(clientArea());
        edit->setObjectName(QString::fromLatin1(name));
        // Every editor reports to eventFilter, so any key press clears the info message.
        edit->installEventFilter(this);
        // Enter goes through the virtual enterPressed, so a subclass can redirect it.
        connect(edit, &QLineEdit::returnPressed, this, &SearchCustomerForm::enterPressed);
        return edit;
    };
    const auto digits = [](QLineEdit *edit) {
        // "\d*" allows only digits and still lets the field be emptied.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        return edit;
    };
    const bool dutch = m_extended;
    addEditorRow(dutch ? QStringLiteral("Achternaam") : terminal::TranslationLine(kSirNameLine), make("edtSirName"));
    addEditorRow(dutch ? QStringLiteral("Voorletters / tussenvoegsel") : terminal::TranslationLine(kInitialsLine),
                 make("edtFirstLetters"), make("edtNameAdd"));
    m_cmbGender = new QComboBox(clientArea());
    m_cmbGender->setObjectName(QStringLiteral("cmbGender"));
    m_cmbGender->addItems({QString(), dutch ? QStringLiteral("Man") : terminal::TranslationLine(kMaleLine),
                           dutch ? QStringLiteral("Vrouw") : terminal::TranslationLine(kFemaleLine)});
    m_cmbGender->installEventFilter(this);
    addEditorRow(dutch ? QStringLiteral("Voornamen / geslacht") : terminal::TranslationLine(kFirstNameLine),
                 make("edtFirstName"), m_cmbGender);
    addEditorRow(dutch ? QStringLiteral("Geboortedatum") : terminal::TranslationLine(kBirthDateLine), make("edtDateBirth"));
    addEditorRow(dutch ? QStringLiteral("Straat / huisnr.") : terminal::TranslationLine(kStreetLine), make("edtStreet"),
                 digits(make("edtStreetNbr")));
    addEditorRow(dutch ? QStringLiteral("Postcode / plaats") : terminal::TranslationLine(kPostcodeLine),
                 make("edtPostcode"), make("edtCity"));
    addEditorRow(dutch ? QStringLiteral("E-mail adres") : terminal::TranslationLine(kEmailLine), make("edtEmailAddress"));
    // Only the plain form has edtReference, sharing the card row; entry() checks for it before
    // reading it.
    if (m_extended) {
        addEditorRow(QStringLiteral("Pasnummer"), digits(make("edtCardNbr")));
    } else {
        auto *reference = make("edtReference");
        addEditorRow(terminal::TranslationLine(kCardNumberLine), digits(make("edtCardNbr")), reference);
    }
}

bool SearchCustomerForm::eventFilter(QObject *watched, QEvent *event)
{
    // Any key clears the info label first.
    if (event->type() == QEvent::KeyPress && m_lblInfo)
        m_lblInfo->clear();
    // The event is always passed on; the filter only clears the label.
    return framework::TfrmBasic::eventFilter(watched, event);
}

QLineEdit *SearchCustomerForm::edit(const char *name) const
{
    // Returns null when no line edit has that name. entry() expects every editor except
    // edtReference to exist.
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

SearchEntry SearchCustomerForm::entry() const
{
    SearchEntry e;
    e.sirName = edit("edtSirName")->text();
    e.firstLetters = edit("edtFirstLetters")->text();
    e.nameAdd = edit("edtNameAdd")->text();
    e.firstName = edit("edtFirstName")->text();
    e.genderIndex = m_cmbGender->currentIndex();
    e.dateBirth = edit("edtDateBirth")->text();
    e.street = edit("edtStreet")->text();
    e.streetNbr = edit("edtStreetNbr")->text();
    e.postcode = edit("edtPostcode")->text();
    e.city = edit("edtCity")->text();
    e.email = edit("edtEmailAddress")->text();
    e.cardNbr = edit("edtCardNbr")->text();
    e.cardNbrReadOnly = edit("edtCardNbr")->isReadOnly();
    if (QLineEdit *reference = edit("edtReference"))
        e.reference = reference->text();
    return e;
}

void SearchCustomerForm::setInfo(const QString &text, const QColor &colour)
{
    m_lblInfo->setText(text);
    QPalette palette = m_lblInfo->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_lblInfo->setPalette(palette);
}

void SearchCustomerForm::enableSearch()
{
    m_btnOk->setEnabled(true);
}

void SearchCustomerForm::enterPressed()
{
    if (m_btnOk->isVisible() && m_btnOk->isEnabled())
        m_btnOk->click();
}

std::optional<std::vector<SearchCriterion>> SearchCustomerForm::criteriaToSend()
{
    // The result is reset first, so a refused or failed search never leaves an earlier card
    // chosen.
    m_result = 0;
    m_lblInfo->clear();
    std::vector<SearchCriterion> criteria = searchCriteria(entry());
    switch (checkCriteria(criteria)) {
    case CriteriaRefusal::NoCriteria:
        setInfo(noCriteriaText(), Qt::red);
        return std::nullopt;
    case CriteriaRefusal::TooVague:
        setInfo(tooVagueText(), Qt::red);
        return std::nullopt;
    case CriteriaRefusal::None:
        break;
    }
    // The checked criteria go back unchanged for the caller to build its filter.
    return criteria;
}

void SearchCustomerForm::btnOkClick()
{
    if (const auto criteria = criteriaToSend())
        sendSearch(filterBody(searchFilter(*criteria, false)));
}

void SearchCustomerForm::sendSearch(const QString &body)
{
    // Disabled for the call, so neither a click nor Enter can send a second search. readReply or
    // the failure branch must enable it again.
    m_btnOk->setEnabled(false);
    // The letters of Croatian and Slovenian names go out as the save stores them.
    const CallResult result = m_service.search(m_extended, m_projectCode, terminal::toWire(body, m_language));
    if (!result.body) {
        enableSearch(); // no message: the user may search again
        return;
    }
    // The subclass decides from here whether to close or enable search again.
    readReply(*result.body);
}

} // namespace customers
