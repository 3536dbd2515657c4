#pragma once

#include "CardLayout.h"
#include "CardName.h"

#include <PrinterCatalog.h>
#include <ProgramFolder.h>
#include <frame/TfrmBasicFooter.h>

#include <QDateTime>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace devices {

class CommandRunner;

struct CardPrinterSetup {
    terminal::ProgramFolder folder; // Settings/Settings.ini holds the layout
    std::string projectCode;
    QString printerName;            // settings key `printer`: the card printer
    int language = 0;
};

// The card printing component and its settings window ("Evolis settings"): the layout of the
// holder's name on the card with a live preview, printing a card on the card printer and the
// customer panel snapshot on the current printer. Created at start-up for projects with a card
// printer and kept; the settings window is the component shown modally.
class TfrmPrinter : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    // Without a catalog the print system's printers are used.
    explicit TfrmPrinter(CardPrinterSetup setup, std::shared_ptr<const PrinterCatalog> catalog = nullptr,
                         QWidget *parent = nullptr);
    ~TfrmPrinter() override;

    // The card printer (the configured name, exactly) was installed at creation.
    bool cardPrinterFound() const { return m_found; }
    // The printer cards and scans go to: the card printer, else the one chosen later.
    const QString &currentPrinter() const { return m_current; }
    void setCurrentPrinter(const QString &name) { m_current = name; }

    // The settings' layout into the preview (at creation and before each showing).
    void loadLayout();
    // The layout as the window shows it now.
    CardLayout layout() const;
    // The settings window, modal over a veil; Ok writes the layout.
    int showSettings(QWidget *over = nullptr);

    // One card with the name and the second line on the current printer, by the layout as saved
    // (what the settings window shows but was not saved with Ok does not count); nothing without
    // a printer.
    void PrintCard(const QString &name, const QString &secondLine);
    // The layout saved in the settings file, or last saved with Ok.
    const CardLayout &savedLayout() const { return m_saved; }
    // The customer panel's picture with the moment it was scanned, on `printerName`.
    void PrintCustomerData(QWidget *panel, const QString &printerName);

    // The main window's "Naam op pas drukken": the holder's name by the layout's name display,
    // the project's default printer around it, the printer chosen first when the card printer
    // is missing (`choosePrinter`; nothing: stop), the second line by the project.
    void printHolderCard(const CardHolderName &holder, const QString &reference, const QString &firstExtraField,
                         const std::function<std::optional<QString>()> &choosePrinter);

    // Seams for tests: the font dialog, the clock of the scan, the print system's commands.
    void setFontChooser(std::function<std::optional<QFont>(const QFont &)> chooser) { m_chooseFont = std::move(chooser); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setCommandRunner(std::shared_ptr<CommandRunner> runner) { m_commands = std::move(runner); }

Q_SIGNALS:
    // A page went to the printer (or into its file).
    void printed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void applyTexts();
    void alignLabel(CardAlign align);
    void moveLabel(QPoint to);
    void nudge(int dx, int dy);
    void chooseFont();
    void fitLabels();
    void saveLayout(bool &continueClosing);
    void printFailed(const QString &error);
    void printDefaultPrinter(const char16_t *name);
    void printCardWith(const CardLayout &cardLayout, const QString &name, const QString &secondLine);
    // The label's font with the layout's name, size and style.
    QFont fontOf(const CardLayout &cardLayout) const;
    // A horizontal move of the label keeps the alignment and margin with it, as a drop does.
    void alignAtLabel();

    CardPrinterSetup m_setup;
    std::shared_ptr<const PrinterCatalog> m_catalog;
    std::shared_ptr<CommandRunner> m_commands;
    std::function<std::optional<QFont>(const QFont &)> m_chooseFont;
    std::function<QDateTime()> m_clock;
    bool m_found = false;
    QString m_current;

    QWidget *m_pnlCard = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblCompany = nullptr;
    QLineEdit *m_edtName = nullptr;
    QGroupBox *m_gbSample = nullptr;
    QGroupBox *m_gbAlign = nullptr;
    QGroupBox *m_gbNameDisplay = nullptr;
    QButtonGroup *m_alignButtons = nullptr;
    QButtonGroup *m_modeButtons = nullptr;
    QPushButton *m_btnFont = nullptr;
    QPushButton *m_btnPrintSample = nullptr;
    CardLayout m_saved;
    QFont m_baseFont; // the window's own font, before the layout's
    CardAlign m_align = CardAlign::Center;
    int m_margin = 20;
    QString m_color;
    std::optional<QPoint> m_dragOffset;
};

} // namespace devices
