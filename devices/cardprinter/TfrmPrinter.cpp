// The card printing component and its settings window: the preview with the draggable name label,
// the layout read from and written to the settings file.
#include "TfrmPrinter.h"

#include "CardGeometry.h"
#include "CardPrinterProjectRules.h"
#include "CardPrinterTexts.h"

#include <DefaultPrinter.h>
#include <PrinterChoice.h>
#include <SystemPrinters.h>
#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>

#include <QButtonGroup>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace devices {
namespace {

// Preview size in pixels; the label positions that are saved and planned are in these pixels.
constexpr QSize kPreviewSize(347, 235);
// Radio button id i stands for kAligns[i], so ids 0, 1 and 2 are left, centre and right.
constexpr CardAlign kAligns[] = {CardAlign::Left, CardAlign::Center, CardAlign::Right};

// The card outline drawn behind the labels.
class CardPreview final : public QWidget {
public:
    // Fixed size, so label positions inside the preview match the saved coordinates.
    explicit CardPreview(QWidget *parent) : QWidget(parent) { setFixedSize(kPreviewSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::gray);
        // Half the corner constant is the radius used on both axes.
        painter.drawRoundedRect(kCardOutline, kCardCorner / 2.0, kCardCorner / 2.0);
    }
};

// Plain text keeps names with markup-like characters from being interpreted, and each label is
// placed by its top left.
QLabel *cardLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// The controls must exist before applyTexts sets their captions, and loadLayout then fills them
// from the settings file. The printer counts as found when its name is a file choice or is among
// the catalog's printers. This is decided once here and reported on each showing.
TfrmPrinter::TfrmPrinter(CardPrinterSetup setup, std::shared_ptr<const PrinterCatalog> catalog, QWidget *parent)
    : framework::TfrmBasicFooter(parent), m_setup(std::move(setup)), m_catalog(std::move(catalog))
{
    setObjectName(QStringLiteral("frmPrinter"));
    // Without a catalog, the print system's printer list is used.
    if (!m_catalog)
        m_catalog = std::make_shared<QtPrinterCatalog>();
    m_commands = std::make_shared<ProcessCommandRunner>();
    // Cancel in the font dialog gives no font, so chooseFont keeps the current one.
    m_chooseFont = [this](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    m_clock = [] { return QDateTime::currentDateTime(); };
    m_found = ReceiptPrinterChoice{m_setup.printerName}.isFile()
        || (!m_setup.printerName.isEmpty() && m_catalog->printerNames().contains(m_setup.printerName));
    if (m_found)
        m_current = m_setup.printerName;
    buildControls();
    applyTexts();
    footer()->setShowBtnOk(true);
    footer()->setShowBtnCancel(true);
    // A failing save clears continueClosing, which keeps the window open with its edits.
    footer()->setOnOk([this](bool &continueClosing) { saveLayout(continueClosing); });
    loadLayout();
}

TfrmPrinter::~TfrmPrinter() = default;

void TfrmPrinter::buildControls()
{
    auto *layout = new QHBoxLayout(clientArea());
    auto *left = new QVBoxLayout;
    m_pnlCard = new CardPreview(clientArea());
    m_pnlCard->setObjectName(QStringLiteral("pnlCard"));
    m_lblName = cardLabel(m_pnlCard, "lblName");
    m_lblName->setText(QStringLiteral("Voornaam Achternaam"));
    // Captured before any saved font is applied, so fontOf always starts from the label's default
    // font.
    m_baseFont = m_lblName->font();
    m_lblName->setCursor(Qt::SizeAllCursor);
    // The filter turns mouse presses and moves on the label into dragging; see eventFilter.
    m_lblName->installEventFilter(this);
    m_lblCompany = cardLabel(m_pnlCard, "lblCompany");
    left->addWidget(m_pnlCard);

    auto *arrows = new QHBoxLayout;
    const struct {
        const char *name;
        const char *symbol;
        int dx, dy;
    } arrowButtons[] = {{"btnLeft", "\u2190", -1, 0}, {"btnUp", "\u2191", 0, -1}, {"btnDown", "\u2193", 0, 1},
                        {"btnRight", "\u2192", 1, 0}};
    for (const auto &a : arrowButtons) {
        auto *button = new QPushButton(QString::fromUtf8(a.symbol), clientArea());
        button->setObjectName(QString::fromLatin1(a.name));
        button->setFixedSize(28, 24);
        // Clicking an arrow button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, dx = a.dx, dy = a.dy] { nudge(dx, dy); });
        arrows->addWidget(button);
    }
    arrows->addStretch(1);
    m_btnFont = new QPushButton(clientArea());
    m_btnFont->setObjectName(QStringLiteral("btnFont"));
    connect(m_btnFont, &QPushButton::clicked, this, &TfrmPrinter::chooseFont);
    arrows->addWidget(m_btnFont);
    left->addLayout(arrows);

    m_gbSample = new QGroupBox(clientArea());
    m_gbSample->setObjectName(QStringLiteral("gbSample"));
    auto *sample = new QHBoxLayout(m_gbSample);
    m_edtName = new QLineEdit(m_lblName->text(), m_gbSample);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    // Typing in the sample field updates the label at once, and the label's size follows the text.
    connect(m_edtName, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_lblName->setText(text);
        fitLabels();
    });
    m_btnPrintSample = new QPushButton(m_gbSample);
    m_btnPrintSample->setObjectName(QStringLiteral("btnPrintSample"));
    // The sample is printed as the window shows it, saved or not.
    connect(m_btnPrintSample, &QPushButton::clicked, this,
            [this] { printCardWith(this->layout(), m_edtName->text(), m_lblCompany->text()); });
    sample->addWidget(m_edtName, 1);
    sample->addWidget(m_btnPrintSample);
    left->addWidget(m_gbSample);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    m_gbAlign = new QGroupBox(clientArea());
    m_gbAlign->setObjectName(QStringLiteral("gbAlign"));
    auto *alignLayout = new QVBoxLayout(m_gbAlign);
    m_alignButtons = new QButtonGroup(m_gbAlign);
    const char *alignNames[] = {"rbLeft", "rbCenter", "rbRight"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(m_gbAlign);
        radio->setObjectName(QString::fromLatin1(alignNames[i]));
        m_alignButtons->addButton(radio, i);
        alignLayout->addWidget(radio);
    }
    // Clicking a radio aligns the label at once, keeping the current margin.
    connect(m_alignButtons, &QButtonGroup::idClicked, this, [this](int id) { alignLabel(kAligns[id]); });
    right->addWidget(m_gbAlign);

    m_gbNameDisplay = new QGroupBox(clientArea());
    m_gbNameDisplay->setObjectName(QStringLiteral("gbNameDisplay"));
    auto *modeLayout = new QVBoxLayout(m_gbNameDisplay);
    m_modeButtons = new QButtonGroup(m_gbNameDisplay);
    // Mode ids 0..3 equal the card name display modes, so checkedId is stored as it is.
    for (int mode = 0; mode < 4; ++mode) {
        auto *radio = new QRadioButton(m_gbNameDisplay);
        radio->setObjectName(QStringLiteral("rbNameDisplay%1").arg(mode));
        m_modeButtons->addButton(radio, mode);
        modeLayout->addWidget(radio);
    }
    right->addWidget(m_gbNameDisplay);
    right->addStretch(1);
    layout->addLayout(right);
}

void TfrmPrinter::applyTexts()
{
    // Only captions change here; an absent ok or cancel leaves the footer's own caption.
    const PrinterSettingsTexts t = printerSettingsTexts(m_setup.language);
    setCaption(t.caption);
    m_btnFont->setText(t.font);
    m_gbSample->setTitle(t.sample);
    m_btnPrintSample->setText(t.print);
    m_alignButtons->button(0)->setText(t.left);
    m_alignButtons->button(1)->setText(t.center);
    m_alignButtons->button(2)->setText(t.right);
    m_gbAlign->setTitle(t.alignGroup);
    m_gbNameDisplay->setTitle(t.nameGroup);
    for (int mode = 0; mode < 4; ++mode)
        m_modeButtons->button(mode)->setText(t.modes[static_cast<std::size_t>(mode)]);
    if (t.ok)
        footer()->setBtnOkCaption(*t.ok);
    if (t.cancel)
        footer()->setBtnCancelCaption(*t.cancel);
}

QFont TfrmPrinter::fontOf(const CardLayout &cardLayout) const
{
    QFont font = m_baseFont;
    // An absent or empty family keeps the base font's family.
    if (cardLayout.fontName && !cardLayout.fontName->isEmpty())
        font.setFamily(*cardLayout.fontName);
    font.setPointSize(cardLayout.fontSize);
    font.setBold(cardLayout.bold);
    font.setItalic(cardLayout.italic);
    return font;
}

void TfrmPrinter::loadLayout()
{
    // The settings file is read anew on each call, so reopening the window drops unsaved changes.
    const CardLayout l = readCardLayout(terminal::SettingsFile(m_setup.folder.settingsFile()));
    const QFont font = fontOf(l);
    m_lblName->setFont(font);
    m_lblCompany->setFont(font);
    if (l.sampleName)
        m_edtName->setText(*l.sampleName);
    m_lblName->setText(m_edtName->text());
    m_align = l.align;
    m_margin = l.margin;
    // The saved alignment's index in kAligns selects the align radio, and nameDisplay selects the
    // mode radio by id.
    m_alignButtons->button(static_cast<int>(std::find(std::begin(kAligns), std::end(kAligns), l.align) - kAligns))
        ->setChecked(true);
    m_modeButtons->button(l.nameDisplay)->setChecked(true);
    // The labels are sized first because the name's width is used for alignment below.
    fitLabels();
    // The label stands where a card is printed: centred, or at its left as last placed with the
    // margin following from it, else by the margin.
    int left = alignedLeft(l.align, m_lblName->width(), l.margin);
    if (l.align != CardAlign::Center && l.posXSet) {
        left = l.posX;
        // For Left, the margin is the distance from the card edge offset. For Right, it is what
        // remains from the label's right edge to kCardRight. Example: Right with posX 200 and a
        // label 100 wide gives kCardRight - 300.
        m_margin = l.align == CardAlign::Left ? left - kCardEdgeOffset : kCardRight - left - m_lblName->width();
    }
    m_lblName->move(left, l.posY);
    // The second line shows where the project prints one, at its place.
    const CardPrinterProjectRule &rule = cardPrinterProjectRule(m_setup.projectCode);
    // Hidden for projects without a second line; where shown, it sits at the rule's place as
    // given.
    m_lblCompany->setVisible(rule.printsSecondLine);
    if (rule.printsSecondLine)
        m_lblCompany->move(rule.secondLineLeft, rule.secondLineTop);
    m_pnlCard->update();
    // Cards print by this until Ok saves another; PosY as written counts for the project that
    // reads it itself.
    m_saved = layout();
    // The text read from the file replaces the one layout() builds from the label, so a project
    // that reads PosY itself prints by what was written.
    m_saved.posYText = l.posYText;
}

CardLayout TfrmPrinter::layout() const
{
    // Every field comes from the controls: posXSet is always true, and posYText is the label's y
    // as decimal text.
    CardLayout l;
    const QFont font = m_lblName->font();
    l.fontName = font.family();
    l.fontSize = font.pointSize();
    l.bold = font.bold();
    l.italic = font.italic();
    l.color = m_lblName->palette().color(QPalette::WindowText).name();
    l.align = m_align;
    l.posX = m_lblName->x();
    l.posXSet = true;
    l.posY = m_lblName->y();
    l.posYText = std::to_string(l.posY);
    l.margin = m_margin;
    l.sampleName = m_edtName->text();
    // When no mode is checked, checkedId gives -1, which is stored as mode 0.
    l.nameDisplay = std::max(0, m_modeButtons->checkedId());
    return l;
}

int TfrmPrinter::showSettings(QWidget *over)
{
    // The layout is reloaded before each showing, then the window is shown over `over`.
    loadLayout();
    return framework::ShowVeiled(this, over);
}

// m_found is fixed at construction, so a printer installed later still gets the message from this
// component.
void TfrmPrinter::showEvent(QShowEvent *event)
{
    framework::TfrmBasicFooter::showEvent(event);
    // The card printer is chosen by its name; a missing one is reported on every showing.
    if (!m_found)
        framework::TPDialog::Message(printerMissingMessage(m_setup.printerName), this);
    else
        m_current = m_setup.printerName;
}

void TfrmPrinter::saveLayout(bool &continueClosing)
{
    terminal::SettingsFile file(m_setup.folder.settingsFile());
    const CardLayout shown = layout();
    const terminal::WriteResult written = writeCardLayout(file, shown);
    if (!written) {
        framework::TPDialog::Message(written.error, this);
        continueClosing = false;
        return;
    }
    // Only a successful write changes the layout cards print by.
    m_saved = shown;
}

// ------------------------------------------------------------------ the preview

void TfrmPrinter::fitLabels()
{
    // The labels' size follows their text.
    m_lblName->adjustSize();
    m_lblCompany->adjustSize();
}

void TfrmPrinter::alignLabel(CardAlign align)
{
    m_align = align;
    fitLabels();
    // Only x changes; the label keeps its height on the card.
    m_lblName->move(alignedLeft(align, m_lblName->width(), m_margin), m_lblName->y());
}

void TfrmPrinter::moveLabel(QPoint to)
{
    // The drag target is passed through clampDrag with the label's size before the label moves.
    m_lblName->move(clampDrag(to, m_lblName->size()));
}

void TfrmPrinter::nudge(int dx, int dy)
{
    // Nudges are not clamped. A horizontal step re-derives alignment and margin from the new
    // place; a vertical step keeps them.
    m_lblName->move(m_lblName->pos() + QPoint(dx, dy));
    if (dx != 0)
        alignAtLabel();
}

void TfrmPrinter::alignAtLabel()
{
    const DropAlignment drop = alignmentAfterDrop(m_lblName->x(), m_lblName->width());
    m_align = drop.align;
    m_margin = drop.margin;
    // Any alignment other than Left checks the Right button; the Center button is never checked
    // from here.
    m_alignButtons->button(drop.align == CardAlign::Left ? 0 : 2)->setChecked(true);
}

bool TfrmPrinter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblName) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press point inside the label is kept, so the label moves with the same point
            // under the cursor.
            m_dragOffset = static_cast<QMouseEvent *>(event)->position().toPoint();
            return true;
        case QEvent::MouseMove:
            if (m_dragOffset)
                moveLabel(m_lblName->mapToParent(static_cast<QMouseEvent *>(event)->position().toPoint()) - *m_dragOffset);
            return true;
        case QEvent::MouseButtonRelease:
            if (m_dragOffset) {
                m_dragOffset.reset();
                // The alignment and margin are derived from where the label was dropped.
                alignAtLabel();
            }
            // Press, move and release on the label are all consumed; other events go to the base
            // filter.
            return true;
        default:
            break;
        }
    }
    return framework::TfrmBasicFooter::eventFilter(watched, event);
}

void TfrmPrinter::keyPressEvent(QKeyEvent *event)
{
    const struct {
        int key, dx, dy;
    } arrows[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
    // Arrow keys move the label only while the sample field lacks focus, so inside the field they
    // still move its text cursor.
    if (!m_edtName->hasFocus())
        for (const auto &a : arrows)
            if (event->key() == a.key) {
                nudge(a.dx, a.dy);
                return;
            }
    framework::TfrmBasicFooter::keyPressEvent(event);
}

void TfrmPrinter::chooseFont()
{
    // Both labels take the chosen font; Cancel leaves both unchanged.
    if (const std::optional<QFont> font = m_chooseFont(m_lblName->font())) {
        m_lblName->setFont(*font);
        m_lblCompany->setFont(*font);
        fitLabels();
    }
}

} // namespace devices
