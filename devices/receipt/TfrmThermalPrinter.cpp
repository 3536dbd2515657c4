/*
 * Implements the receipt component, a form that is never shown and whose controls hold a receipt's
 * inputs. At construction the controls are filled from the layout files and the [Receipt] flags,
 * and every handed-over booking overwrites the items, payment and note. chooseReceiptPrinter
 * prefers the configured printer, otherwise asks the user and stores the pick. PrintReceipt reads
 * the controls through content(), adds the stored receipt text, card number and clock time, lays
 * the page out for the chosen printer and paints it. Nothing prints until a printer has been
 * chosen or set.
 */
#include "TfrmThermalPrinter.h"

#include "ReceiptProjectRules.h"

#include "ReceiptCopies.h"
#include "ReceiptFiles.h"
#include "ReceiptPainter.h"
#include "SystemPrinters.h"

#include <Language.h>
#include <ReceiptFlags.h>
#include <SettingsFile.h>
#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmSelectItem.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace devices {
namespace {

// The index of each caption becomes its radio button's id in rgPaymentType, and content() reports
// that id.
constexpr std::array<const char16_t *, 3> kPaymentCaptions{u"CONTANT", u"BETAALAUTOMAAT", u"CHIPKAART"};

QStringList memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    // Empty text gives no lines rather than one empty line. A trailing newline still gives a final
    // empty line: "a\n" becomes ["a", ""].
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    // This is the inverse of memoLines: ["1", "2"] is stored as "1\n2" and read back as two lines.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

QPlainTextEdit *makeMemo(QWidget *parent, const QString &name, const QStringList &lines = {})
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    setMemoLines(memo, lines);
    return memo;
}

// The pick-one dialog with the printer captions of the language; nothing when it is cancelled.
std::optional<QString> pickPrinter(const QStringList &names, int language)
{
    framework::TfrmSelectItem dialog(framework::mainWindow());
    // Each caption is optional, and a missing one keeps the dialog's own text; the tests expect
    // none at all for languages 5, 6 and -1.
    const PrinterPickerCaptions captions = printerPickerCaptions(language);
    if (captions.window)
        dialog.setCaption(*captions.window);
    // The dialog's field label "Items"; added here when the dialog brings none of its own.
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblItems"));
    // The label is looked up by object name. A new one is put at the top only when the client area
    // has a box layout; it is plain text so a caption is never read as markup.
    if (!label) {
        label = new QLabel(QStringLiteral("Items"), dialog.clientArea());
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("lblItems"));
        if (auto *layout = qobject_cast<QBoxLayout *>(dialog.clientArea()->layout()))
            layout->insertWidget(0, label);
    }
    if (captions.label)
        label->setText(*captions.label);
    if (captions.cancel)
        dialog.footer()->setBtnCancelCaption(*captions.cancel);
    dialog.setItems(names);
    dialog.setShowCancel(true);
    // Cancelling or closing the dialog gives nothing, and so does Ok with no line selected.
    if (framework::ShowVeiled(&dialog) != framework::mrOk)
        return std::nullopt;
    const QString chosen = dialog.selectedText();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

TfrmThermalPrinter::TfrmThermalPrinter(ThermalPrinterSetup setup, std::shared_ptr<const PrinterCatalog> catalog,
                                       QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_catalog(std::move(catalog))
{
    setObjectName(QStringLiteral("frmThermalPrinter"));
    if (!m_catalog)
        m_catalog = std::make_shared<QtPrinterCatalog>();
    // The default clock reads the system time at each receipt; setClock can replace it to give
    // fixed moments.
    m_clock = [] { return QDateTime::currentDateTime(); };
    // The controls must exist before loadLayout and loadFlags write into them.
    buildControls();
    loadLayout();
    loadFlags();
    // The component is never shown, not even as a child of a shown window.
    hide();
}

TfrmThermalPrinter::~TfrmThermalPrinter() = default;

void TfrmThermalPrinter::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    m_memoHeader = makeMemo(this, QStringLiteral("memoHeader"));
    // Sample items of the form; every booking clears them.
    m_memoNbr = makeMemo(this, QStringLiteral("memoNbr"), {QStringLiteral("1"), QStringLiteral("2")});
    m_memoContent =
        makeMemo(this, QStringLiteral("memoContent"), {QStringLiteral("Artikel 1"), QStringLiteral("Artikel 2")});
    m_memoPrice = makeMemo(this, QStringLiteral("memoPrice"), {QStringLiteral("1000"), QStringLiteral("250")});
    m_memoVAT = makeMemo(this, QStringLiteral("memoVAT"), {QStringLiteral("21"), QStringLiteral("9")});
    m_memoSub = makeMemo(this, QStringLiteral("memoSub"));
    m_memoFooter = makeMemo(this, QStringLiteral("memoFooter"));
    for (QWidget *memo : {m_memoHeader, m_memoNbr, m_memoContent, m_memoPrice, m_memoVAT, m_memoSub, m_memoFooter})
        layout->addWidget(memo);

    m_imgLogo = new QLabel(this);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    layout->addWidget(m_imgLogo);

    m_cbVAT = new QCheckBox(QStringLiteral("BTW"), this);
    m_cbVAT->setObjectName(QStringLiteral("cbVAT"));
    m_cbPayment = new QCheckBox(QStringLiteral("Betaling"), this);
    m_cbPayment->setObjectName(QStringLiteral("cbPayment"));
    // Payment starts checked, and each booking unchecks it.
    m_cbPayment->setChecked(true);
    layout->addWidget(m_cbVAT);
    layout->addWidget(m_cbPayment);

    auto *paymentBox = new QGroupBox(this);
    paymentBox->setObjectName(QStringLiteral("rgPaymentType"));
    auto *paymentLayout = new QVBoxLayout(paymentBox);
    m_rgPaymentType = new QButtonGroup(paymentBox);
    // The loop index doubles as the button id, so ids run 0, 1, 2 in caption order.
    for (std::size_t i = 0; i < kPaymentCaptions.size(); ++i) {
        auto *radio = new QRadioButton(QString::fromUtf16(kPaymentCaptions[i]), paymentBox);
        m_rgPaymentType->addButton(radio, static_cast<int>(i));
        paymentLayout->addWidget(radio);
    }
    // Cash is the starting choice; handOverBooking switches to chip card.
    m_rgPaymentType->button(kPaymentCash)->setChecked(true);
    layout->addWidget(paymentBox);

    m_edtCashDeskName = new QLineEdit(this);
    m_edtCashDeskName->setObjectName(QStringLiteral("edtCashDeskName"));
    m_cbAmount = new QCheckBox(QStringLiteral("Saldo"), this);
    m_cbAmount->setObjectName(QStringLiteral("cbAmount"));
    m_edtBalance = new QLineEdit(this);
    m_edtBalance->setObjectName(QStringLiteral("edtBalance"));
    m_edtNote = new QLineEdit(this);
    m_edtNote->setObjectName(QStringLiteral("edtNote"));
    m_cboprinters = new QComboBox(this);
    m_cboprinters->setObjectName(QStringLiteral("cboprinters"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_edtCashDeskName, m_cbAmount, m_edtBalance, m_edtNote,
                                                        m_cboprinters})
        layout->addWidget(w);
}

void TfrmThermalPrinter::loadLayout()
{
    const ReceiptFiles files(m_setup.folder);
    // readLines gives nothing for a file that cannot be read. The header and sub then start empty,
    // while the footer falls back to kDefaultFooter.
    setMemoLines(m_memoHeader, readLines(files.header()).value_or(QStringList()));
    setMemoLines(m_memoSub, readLines(files.sub()).value_or(QStringList()));
    setMemoLines(m_memoFooter, readLines(files.footer()).value_or(QStringList{QString::fromUtf16(kDefaultFooter)}));
    // A missing or unreadable logo leaves a null image. The label stays empty and PrintReceipt
    // passes an empty logo size.
    m_logo = QImage(files.logo());
    if (!m_logo.isNull())
        m_imgLogo->setPixmap(QPixmap::fromImage(m_logo));
}

void TfrmThermalPrinter::loadFlags()
{
    const terminal::SettingsFile file(m_setup.folder.settingsFile());
    const terminal::ReceiptFlags flags = terminal::readReceiptFlags(file, m_setup.scrambler);
    // VAT goes to its checkbox. Ticketlogo and ShowAmount have no control, so they are kept in
    // members.
    m_cbVAT->setChecked(flags.VAT);
    m_printLogo = flags.Ticketlogo;
    m_showAmount = flags.ShowAmount;
}

// The result is a snapshot of the controls, each memo split into lines. rgPaymentType is -1 only
// when no radio button is checked.
ReceiptContent TfrmThermalPrinter::content() const
{
    ReceiptContent c;
    c.memoHeader = memoLines(m_memoHeader);
    c.memoNbr = memoLines(m_memoNbr);
    c.memoContent = memoLines(m_memoContent);
    c.memoPrice = memoLines(m_memoPrice);
    c.memoVAT = memoLines(m_memoVAT);
    c.memoSub = memoLines(m_memoSub);
    c.memoFooter = memoLines(m_memoFooter);
    c.printLogo = m_printLogo;
    c.cbVAT = m_cbVAT->isChecked();
    c.cbPayment = m_cbPayment->isChecked();
    c.rgPaymentType = m_rgPaymentType->checkedId();
    c.edtCashDeskName = m_edtCashDeskName->text();
    c.cbAmount = m_cbAmount->isChecked();
    c.edtBalance = m_edtBalance->text();
    c.edtNote = m_edtNote->text();
    return c;
}

std::optional<QString> chooseReceiptPrinter(const QStringList &installed, const terminal::ProgramFolder &folder,
                                           const QString &configured)
{
    return choosePrinter(installed, folder, configured, kReceiptPrinterKey);
}

std::optional<QString> choosePrinter(const QStringList &installed, const terminal::ProgramFolder &folder,
                                     const QString &configured, std::string_view settingsKey)
{
    const int language = terminal::LanguageId();
    // With no printer installed, the user sees a message in the current language and no dialog
    // opens.
    if (installed.isEmpty()) {
        framework::TPDialog::Message(noPrinterMessage(language));
        return std::nullopt;
    }
    // The match ignores letter case but returns the installed spelling: configured "receipt 80"
    // gives "Receipt 80". The settings file is not touched in this case.
    const int index = configuredPrinterIndex(installed, configured);
    if (index >= 0)
        return installed.at(index);
    const std::optional<QString> picked = pickPrinter(installed, language);
    // The pick is checked against the installed list again, so only an installed name is ever
    // stored.
    if (!picked || !installed.contains(*picked))
        return std::nullopt;
    terminal::SettingsFile file(folder.settingsFile());
    storePrinterChoice(file, settingsKey, *picked);
    return picked;
}

bool TfrmThermalPrinter::SelectReceiptPrinter()
{
    const QStringList names = m_catalog->printerNames();
    m_cboprinters->clear();
    m_cboprinters->addItems(names);
    // The old choice is dropped first, so a failed choice leaves hasReceiptPrinter false and
    // PrintReceipt does nothing.
    m_printer = {};
    const std::optional<QString> chosen = chooseReceiptPrinter(names, m_setup.folder, m_setup.printerName);
    if (!chosen)
        return false;
    // Remembering the name lets a later call match it at once, without the dialog.
    m_setup.printerName = *chosen;
    // chosen comes from names, so indexOf finds it.
    m_cboprinters->setCurrentIndex(static_cast<int>(names.indexOf(*chosen)));
    // The paper width comes from the catalog in tenths of a millimetre, or 0 when the printer
    // reports none.
    setReceiptPrinter({*chosen, m_catalog->paperWidth(*chosen)});
    return true;
}

void TfrmThermalPrinter::setReceiptPrinter(const ReceiptPrinterChoice &choice)
{
    m_printer = choice;
}

void TfrmThermalPrinter::PrintReceipt()
{
    if (!hasReceiptPrinter())
        return;
    // This is emitted before composing. If a later step fails, no receiptPrinted follows it.
    Q_EMIT printStarted();
    ReceiptJob job;
    job.moment = m_clock();
    job.receiptText = m_receiptText;
    job.cardNumber = m_cardNumber;
    job.projectCode = m_setup.projectCode;
    job.language = terminal::LanguageId();
    job.showAmount = m_showAmount;
    job.logoSize = m_logo.size();

    // When no printer can be made for the choice, the receipt is dropped without a message.
    const std::unique_ptr<QPrinter> printer = makeReceiptPrinter(m_printer);
    if (!printer)
        return;
    // The page metrics combine the printer, the chosen paper width and the PrintA4 setting. A
    // layout that cannot be made returns nothing, and the receipt is dropped.
    const std::optional<ReceiptPage> page =
        layoutReceipt(content(), job, pageMetrics(*printer, m_printer.paperWidth, m_setup.printA4),
                      textWidthOn(printer.get()), m_setup.formatAmount);
    if (!page)
        return;
    // receiptPrinted is emitted only when painting succeeds.
    if (paintReceipt(*printer, *page, m_logo))
        Q_EMIT receiptPrinted();
}

void TfrmThermalPrinter::handOverBooking(const BookingReceipt &booking)
{
    // The sample items from buildControls are cleared here too, so they never reach a booking's
    // receipt.
    for (QPlainTextEdit *memo : {m_memoContent, m_memoPrice, m_memoNbr, m_memoVAT})
        memo->clear();
    m_cbPayment->setChecked(false);
    m_rgPaymentType->button(kPaymentChipCard)->setChecked(true);
    // The panel's note is kept only for projects whose rule subtracts notes and only for bookings
    // that do not add; every other booking empties the note.
    setNote(receiptProjectRule(m_setup.projectCode).subtractNoteAndShells && !booking.add ? booking.note
                                                                                  : QString());
    m_cardNumber = booking.cardNumber;
    // The text is composed once and kept, so the reprint button later prints the same receipt.
    m_receiptText = devices::receiptText(booking, {m_setup.projectCode, terminal::LanguageId(), m_showAmount},
                                m_setup.formatAmount);
    // When receiptCopies gives 0, nothing prints, but the reprint button is still shown.
    const int copies = receiptCopies(m_setup.printCopies, m_setup.projectCode);
    for (int i = 0; i < copies; ++i)
        PrintReceipt();
    // m_reprint is a QPointer, so a destroyed button reads as null here.
    if (m_reprint)
        m_reprint->show();
}

void TfrmThermalPrinter::setNote(const QString &note)
{
    m_edtNote->setText(note);
}

void TfrmThermalPrinter::setReprintButton(QAbstractButton *button)
{
    // All connections from the old button to this form are removed, so it no longer prints.
    if (m_reprint)
        disconnect(m_reprint, nullptr, this, nullptr);
    m_reprint = button;
    // Passing null only detaches the current button.
    if (!button)
        return;
    button->setText(QString::fromUtf16(kReprintCaption));
    // Each click prints one receipt from the current controls, receipt text and card number.
    connect(button, &QAbstractButton::clicked, this, &TfrmThermalPrinter::PrintReceipt);
}

} // namespace devices
