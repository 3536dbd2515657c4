/*
 * A modal keypad for entering an amount, either in cents with a comma or as a whole number. All
 * typed state lives in the AmountEntry m_entry. Buttons and keys call its edit methods, then
 * refresh() copies its text into the read-only edtPaid field. Ok closes with mrOk only when the
 * value is non-zero and not below m_minimum, and Cancel closes with mrCancel. An event filter on
 * every child sends keyboard input to the same handlers as the buttons.
 */
#include "TfrmKeyPad.h"

#include <EntryTexts.h>
#include <ProjectDeviations.h>

#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace transactions {
namespace {

// Relies on Qt::Key_0 to Qt::Key_9 being consecutive: Key_7 gives 7, and any other key gives
// nothing.
std::optional<int> digitOfKey(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    return std::nullopt;
}

} // namespace

// Whole-number entry is used only for points input on a project without the upgradeKeyPad
// deviation. Every other combination, including points with upgradeKeyPad, enters cents.
TfrmKeyPad::TfrmKeyPad(std::string_view projectCode, bool pointsInput, int language, QWidget *parent)
    : framework::TfrmBasic(parent),
      m_entry(pointsInput && !projectDeviations(projectCode).upgradeKeyPad ? EntryMode::WholeNumber : EntryMode::Cents)
{
    setObjectName(QStringLiteral("frmKeyPad"));
    resize(kWidth, kHeight);
    const bool upgrade = projectDeviations(projectCode).upgradeKeyPad;
    if (upgrade)
        setCaption(QString::fromUtf16(entrytexts::kKeyPadUpgradeTitle));

    auto *layout = new QVBoxLayout(clientArea());
    m_edtTitle = new QLineEdit(clientArea());
    m_edtTitle->setObjectName(QStringLiteral("edtTitle"));
    m_edtTitle->setReadOnly(true);
    if (upgrade)
        m_edtTitle->setText(QString::fromUtf16(entrytexts::kKeyPadUpgradeLine));
    layout->addWidget(m_edtTitle);

    const bool cents = m_entry.mode() == EntryMode::Cents;
    m_lblPaid = new QLabel(clientArea());
    m_lblPaid->setObjectName(QStringLiteral("lblPaid"));
    m_lblPaid->setTextFormat(Qt::PlainText);
    // In cents mode, a project with the pointsLabel deviation shows one fixed label whatever the
    // language; otherwise the label follows the entry mode and the language.
    if (cents && projectDeviations(projectCode).pointsLabel)
        m_lblPaid->setText(QString::fromUtf16(entrytexts::kPointsLabel));
    else
        m_lblPaid->setText((cents ? entrytexts::kKeyPadCentsLabel : entrytexts::kKeyPadWholeNumberLabel).pick(language));
    layout->addWidget(m_lblPaid);

    m_edtPaid = new QLineEdit(clientArea());
    m_edtPaid->setObjectName(QStringLiteral("edtPaid"));
    m_edtPaid->setReadOnly(true); // the dialog composes the text; no caret
    m_edtPaid->setAlignment(Qt::AlignRight);
    layout->addWidget(m_edtPaid);

    auto *grid = new QGridLayout;
    for (int digit = 0; digit <= 9; ++digit) {
        auto *button = new QPushButton(QString::number(digit), clientArea());
        button->setObjectName(QStringLiteral("btn%1").arg(digit));
        connect(button, &QPushButton::clicked, this, [this, digit] { btnNbrsClick(digit); });
        m_btnDigits[digit] = button;
        // Digits 1 to 9 fill rows 2 to 0 from the bottom: 1 goes to row 2, column 0 and 7 to row
        // 0, column 0, so 7-8-9 is the top row. Zero then sits in row 3 beside the comma and
        // Clear.
        if (digit > 0)
            grid->addWidget(button, 2 - (digit - 1) / 3, (digit - 1) % 3);
    }
    grid->addWidget(m_btnDigits[0], 3, 0);
    m_BtnComma = new QPushButton(QStringLiteral(","), clientArea());
    m_BtnComma->setObjectName(QStringLiteral("BtnComma"));
    // The comma button shows only in cents mode.
    m_BtnComma->setVisible(cents);
    grid->addWidget(m_BtnComma, 3, 1);
    m_btnClear = new QPushButton(QStringLiteral("Clear"), clientArea());
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    grid->addWidget(m_btnClear, 3, 2);
    m_btnOk = new QPushButton(QStringLiteral("Ok"), clientArea());
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    grid->addWidget(m_btnOk, 4, 0, 1, 2);
    m_btnCancel = new QPushButton(QString::fromUtf16(entrytexts::kKeyPadClose), clientArea());
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    grid->addWidget(m_btnCancel, 4, 2);
    layout->addLayout(grid);

    connect(m_BtnComma, &QPushButton::clicked, this, &TfrmKeyPad::btnCommaClick);
    connect(m_btnClear, &QPushButton::clicked, this, &TfrmKeyPad::btnClearClick);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmKeyPad::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { closeWithResult(framework::mrCancel); });

    // Installed after every child exists, so whichever child has focus, its key presses reach
    // eventFilter.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Shows the entry's initial text before any input.
    refresh();
}

void TfrmKeyPad::refresh()
{
    m_edtPaid->setText(m_entry.text());
}

// Stores the minimum and also pre-fills the entry with it. In whole-number mode 50 shows as "50";
// in cents mode the text comes from AmountEntry::centsText.
void TfrmKeyPad::SetMinimum(int value)
{
    m_minimum = value;
    const QString shown = m_entry.mode() == EntryMode::Cents ? AmountEntry::centsText(value) : QString::number(value);
    m_entry.setText(shown);
    refresh();
}

QString TfrmKeyPad::text() const
{
    return m_entry.text();
}

void TfrmKeyPad::btnNbrsClick(int digit)
{
    m_entry.typeDigit(digit);
    refresh();
    // Focus returns to the amount field after a button click, so keyboard input keeps going to it.
    m_edtPaid->setFocus();
}

void TfrmKeyPad::btnCommaClick()
{
    m_entry.pressComma();
    refresh();
}

void TfrmKeyPad::btnClearClick()
{
    m_entry.clear();
    refresh();
    m_edtPaid->setFocus();
}

void TfrmKeyPad::btnOkClick()
{
    // A zero value and a value below the minimum each show their own message and keep the dialog
    // open. With a minimum of 500, a value of 300 stays.
    const int value = m_entry.value();
    if (value == 0) {
        framework::TPDialog::Message(QString::fromUtf16(entrytexts::kKeyPadEnterAmount));
    } else if (value < m_minimum) {
        framework::TPDialog::Message(QString::fromUtf16(entrytexts::kKeyPadBelowMinimum));
    } else {
        closeWithResult(framework::mrOk);
        return;
    }
    m_edtPaid->setFocus();
}

bool TfrmKeyPad::eventFilter(QObject *watched, QEvent *event)
{
    // Non-key events and key presses on the title field go to the base class unchanged.
    if (event->type() != QEvent::KeyPress || watched == m_edtTitle)
        return framework::TfrmBasic::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on either key acts as Ok and is consumed, whichever child has focus.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        btnOkClick();
        return true;
    }
    if (key->key() == Qt::Key_Escape)
        return framework::TfrmBasic::eventFilter(watched, event);
    const bool wholeNumbers = m_entry.mode() == EntryMode::WholeNumber;
    // In whole-number mode Delete is swallowed; in cents mode Backspace and Delete both clear the
    // whole entry.
    if (wholeNumbers && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
        // The field edits itself, its caret at the end: Backspace takes the last digit.
        if (key->key() == Qt::Key_Backspace && m_entry.deleteLastCharacter())
            refresh();
    } else if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        btnClearClick();
    } else if (const auto digit = digitOfKey(key->key())) {
        m_entry.typeDigit(*digit);
        refresh();
    } else if (key->key() == Qt::Key_Comma || key->key() == Qt::Key_Period) {
        m_entry.keypadComma();
        refresh();
    }
    // Every other key is consumed, so no key reaches the line edits directly.
    return true;
}

} // namespace transactions
