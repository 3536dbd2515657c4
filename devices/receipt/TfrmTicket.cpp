/*
 * Implements the receipt layout editor. The constructor reads the layout files, the logo and the
 * [Receipt] flags into the controls, and Ok runs save(), which writes them back. save collects
 * every failure into one message instead of stopping at the first, and the Ok handler keeps the
 * window open when any failure is reported. The picture button goes through an optional chooser,
 * so a file name can be supplied without a dialog.
 */
#include "TfrmTicket.h"

#include "ReceiptFiles.h"

#include <LanguageTexts.h>
#include <ReceiptFlags.h>
#include <SettingsFile.h>
#include <dialogs/TPDialog.h>
#include <frame/TPFooterButtons.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>
#include <QVBoxLayout>

namespace devices {
namespace {

// Cancel caption by language 0 to 4; other languages keep the footer's own.
constexpr terminal::LanguageTexts kCancel{{u"Annuleren", u"Cancel", u"Otkaži", u"Preklici", u"Abbruch"}};

// This is the tooltip of btnPicture.
constexpr char16_t kPictureHint[] = u".bmp bestand op lokale schijf selecteren...";

QStringList memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    // Empty text gives no lines, so an empty memo is saved as a file without lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QPlainTextEdit *makeMemo(QWidget *parent, const QString &name, const QString &file)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    // A file that cannot be read leaves the memo empty.
    memo->setPlainText(readLines(file).value_or(QStringList()).join(QLatin1Char('\n')));
    return memo;
}

QCheckBox *makeCheckBox(QWidget *parent, const QString &name, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

} // namespace

TfrmTicket::TfrmTicket(terminal::ProgramFolder folder, protocol::Scrambler scrambler, int language, QWidget *parent)
    : TfrmBasicFooter(parent), m_folder(std::move(folder)), m_scrambler(scrambler)
{
    setObjectName(QStringLiteral("frmTicket"));
    setCaption(QStringLiteral("Layout receipt"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    windowBar()->setMovable(true);
    windowBar()->setOpenCentered(true);

    const ReceiptFiles files(m_folder);
    const terminal::ReceiptFlags flags =
        terminal::readReceiptFlags(terminal::SettingsFile(m_folder.settingsFile()), m_scrambler);

    m_imgLogo = new QLabel(clientArea());
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setAlignment(Qt::AlignCenter);
    // The minimum height keeps room for the logo even when none is loaded.
    m_imgLogo->setMinimumHeight(60);
    m_btnPicture = new QPushButton(QStringLiteral("Picture"), clientArea());
    m_btnPicture->setObjectName(QStringLiteral("btnPicture"));
    m_btnPicture->setToolTip(QString::fromUtf16(kPictureHint));
    m_cbLogo = makeCheckBox(clientArea(), QStringLiteral("cbLogo"), QStringLiteral("Show logo"), flags.Ticketlogo);

    m_memoHeader = makeMemo(clientArea(), QStringLiteral("memoHeader"), files.header());
    QFont bold = m_memoHeader->font();
    bold.setBold(true);
    m_memoHeader->setFont(bold);
    m_memoSub = makeMemo(clientArea(), QStringLiteral("memoSub"), files.sub());
    m_memoFooter = makeMemo(clientArea(), QStringLiteral("memoFooter"), files.footer());
    m_memoFooter->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    m_cbShowAmount =
        makeCheckBox(clientArea(), QStringLiteral("cbShowAmount"), QStringLiteral("Toon bedrag"), flags.ShowAmount);
    m_cbVAT = makeCheckBox(clientArea(), QStringLiteral("cbVAT"), QStringLiteral("Toon BTW gegevens"), flags.VAT);
    // The VAT box stays hidden, but save still writes its value. The flag read at start is
    // therefore written back unchanged.
    m_cbVAT->setVisible(false);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(m_imgLogo);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_btnPicture);
    pictureRow->addWidget(m_cbLogo);
    pictureRow->addStretch(1);
    layout->addLayout(pictureRow);
    layout->addWidget(m_memoHeader);
    layout->addWidget(m_memoSub);
    layout->addWidget(m_memoFooter);
    layout->addWidget(m_cbShowAmount);
    layout->addWidget(m_cbVAT);
    resize(420, 560);

    // Without a readable logo, m_picture stays null and save writes no bitmap.
    loadPicture(files.logo());

    footer()->setShowBtnOk(true);
    footer()->setShowBtnNo(false);
    footer()->setShowBtnCancel(true);
    footer()->setBtnOkCaption(QStringLiteral("Ok"));
    // pickOrKeep gives nothing outside languages 0 to 4, and the footer keeps its own caption.
    if (const auto cancel = kCancel.pickOrKeep(language))
        footer()->setBtnCancelCaption(*cancel);
    footer()->setDefaultButton(framework::FooterButton::Ok);
    // Setting continueClosing to false keeps the editor open with everything typed still in it.
    footer()->setOnOk([this](bool &continueClosing) {
        QString errors;
        if (!save(&errors)) {
            framework::TPDialog::Message(errors, this);
            continueClosing = false;
        }
    });
    connect(m_btnPicture, &QPushButton::clicked, this, &TfrmTicket::choosePicture);
}

bool TfrmTicket::loadPicture(const QString &path)
{
    const QImage image(path);
    // An unreadable file keeps the previous picture and label.
    if (image.isNull())
        return false;
    m_picture = image;
    m_imgLogo->setPixmap(QPixmap::fromImage(m_picture));
    return true;
}

void TfrmTicket::choosePicture()
{
    // A set chooser replaces the file dialog entirely.
    const QString path = m_chooser ? m_chooser()
                                   : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                  QStringLiteral("Bitmaps (*.bmp)"));
    // An empty name, as from a cancelled dialog, leaves the current picture.
    if (!path.isEmpty())
        loadPicture(path);
}

bool TfrmTicket::save(QString *errors)
{
    const ReceiptFiles files(m_folder);
    QStringList failures;
    // mkpath also succeeds when the folder already exists. On failure the file writes are still
    // attempted, and each adds its own reason.
    if (!QDir().mkpath(files.folder()))
        failures.append(
            QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(files.folder())));
    // Each failed file adds one line with its native path and the writer's reason.
    const auto saveLines = [&failures](const QString &path, const QPlainTextEdit *memo) {
        QString reason;
        if (!writeLines(path, memoLines(memo), &reason))
            failures.append(QStringLiteral("%1 cannot be saved: %2").arg(QDir::toNativeSeparators(path), reason));
    };
    saveLines(files.header(), m_memoHeader);
    saveLines(files.sub(), m_memoSub);
    saveLines(files.footer(), m_memoFooter);
    // Any image Qt could read is written as BMP. With no picture loaded, the logo file is left
    // alone.
    if (!m_picture.isNull() && !m_picture.save(files.logo(), "BMP"))
        failures.append(QStringLiteral("%1 cannot be saved.").arg(QDir::toNativeSeparators(files.logo())));

    // The options are written whatever happened to the files.
    terminal::SettingsFile settings(m_folder.settingsFile());
    // These are the key names under [Receipt] that the receipt component reads back.
    const std::pair<std::string_view, bool> flags[] = {
        {"VAT", m_cbVAT->isChecked()},
        {"Ticketlogo", m_cbLogo->isChecked()},
        {"ShowAmount", m_cbShowAmount->isChecked()},
    };
    for (const auto &[key, on] : flags) {
        // Each flag is written on its own, and every failure's error text is added.
        if (const terminal::WriteResult written = terminal::writeReceiptFlag(settings, m_scrambler, key, on); !written)
            failures.append(written.error);
    }
    if (errors)
        *errors = failures.join(QStringLiteral("\r\n"));
    return failures.isEmpty();
}

} // namespace devices
