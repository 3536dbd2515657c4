#pragma once

#include <ProgramFolder.h>
#include <Scrambler.h>
#include <frame/TfrmBasicFooter.h>

#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace devices {

// The receipt layout editor ("Layout receipt"): logo, header, sub and footer lines and the
// receipt options. Ok saves db/header, db/sub, db/footer and db/ticket.bmp and writes the
// [Receipt] flags VAT, Ticketlogo and ShowAmount scrambled. When a file cannot be saved the
// flags are still written, the reason is shown and the editor stays open, so nothing typed is
// lost. The receipt component reads the result at the next start.
class TfrmTicket : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    TfrmTicket(terminal::ProgramFolder folder, protocol::Scrambler scrambler, int language, QWidget *parent = nullptr);

    // Where btnPicture gets its file name; an open-picture dialog unless set. An empty name
    // changes nothing.
    void setPictureChooser(std::function<QString()> chooser) { m_chooser = std::move(chooser); }
    // Shows the bitmap as the new logo; false when it cannot be read.
    bool loadPicture(const QString &path);
    const QImage &picture() const { return m_picture; }

    // What Ok does; false with the reasons when a file could not be saved.
    bool save(QString *errors = nullptr);

private:
    void choosePicture();

    terminal::ProgramFolder m_folder;
    protocol::Scrambler m_scrambler;
    std::function<QString()> m_chooser;
    QImage m_picture;

    QLabel *m_imgLogo = nullptr;
    QPushButton *m_btnPicture = nullptr;
    QCheckBox *m_cbLogo = nullptr;
    QPlainTextEdit *m_memoHeader = nullptr;
    QPlainTextEdit *m_memoSub = nullptr;
    QPlainTextEdit *m_memoFooter = nullptr;
    QCheckBox *m_cbShowAmount = nullptr;
    QCheckBox *m_cbVAT = nullptr;
};

} // namespace devices
