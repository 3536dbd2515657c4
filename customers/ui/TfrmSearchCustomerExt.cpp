/*
 * Extended Dutch search dialog with a result table and a btnLink button that changes role with the
 * mode. In a normal search one match closes with its card, and several fill the table, where the
 * focused row picks the card and btnLink ("Ok") closes. In link mode the card is fixed, the search
 * goes to the link service, a found customer's details fill the editors, and btnLink ("Koppel
 * pas") confirms the link. In results-only mode matches are shown and nothing is chosen.
 */
#include "TfrmSearchCustomerExt.h"

#include <CustomerReplies.h>

#include <CodePage.h>
#include <ReplyList.h>
#include <frame/ModalResult.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace customers {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kReadOnlyGrey(0xEF, 0xEF, 0xEF);

} // namespace

TfrmSearchCustomerExt::TfrmSearchCustomerExt(const CustomerService &service, std::string projectCode, int language,
                                             QWidget *parent)
    : SearchCustomerForm(service, std::move(projectCode), language, true, parent)
{
    setObjectName(QStringLiteral("frmSearchCustomerExt"));
    setCaption(QStringLiteral("Zoeken klant"));
    m_edtId = new QLineEdit(clientArea());
    m_edtId->setObjectName(QStringLiteral("edtId"));
    // A hidden editor that holds the customer id from a link reply for confirmLink.
    m_edtId->hide();

    m_grdResult = new QTableWidget(0, 5, clientArea());
    m_grdResult->setObjectName(QStringLiteral("grdResult"));
    m_grdResult->setHorizontalHeaderLabels({QStringLiteral("Pasnr."), QStringLiteral("Naam"), QStringLiteral("Geslacht"),
                                            QStringLiteral("Postcode"), QStringLiteral("Huisnr.")});
    m_grdResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdResult->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdResult->verticalHeader()->hide();
    m_grdResult->horizontalHeader()->setStretchLastSection(true);
    // Index 1 places the table after the editor grid and above the info label.
    static_cast<QVBoxLayout *>(clientArea()->layout())->insertWidget(1, m_grdResult);
    connect(m_grdResult, &QTableWidget::currentCellChanged, this, [this](int row) { rowFocused(row); });

    m_btnLink = new QPushButton(QStringLiteral("Ok"), clientArea());
    m_btnLink->setObjectName(QStringLiteral("btnLink"));
    m_btnLink->hide();
    // Inserted just before Cancel and kept hidden until a reply gives something to choose.
    m_buttonRow->insertWidget(m_buttonRow->indexOf(m_btnCancel), m_btnLink);
    connect(m_btnLink, &QPushButton::clicked, this, &TfrmSearchCustomerExt::btnLinkClick);
    resize(640, 560);
}

void TfrmSearchCustomerExt::setLinkMode(int cardNumber)
{
    m_linkMode = true;
    // Both link calls send this fixed card number.
    m_linkCard = cardNumber;
    setCaption(QStringLiteral("Pas koppelen aan klant"));
    QLineEdit *card = edit("edtCardNbr");
    card->setText(QString::number(cardNumber));
    card->setReadOnly(true);
    card->setFocusPolicy(Qt::NoFocus); // no caret
    QPalette palette = card->palette();
    palette.setColor(QPalette::Base, kReadOnlyGrey);
    card->setPalette(palette);
}

QString TfrmSearchCustomerExt::noCriteriaText() const
{
    return QStringLiteral("Geen criteria met waarden gedefinieerd");
}

QString TfrmSearchCustomerExt::tooVagueText() const
{
    return QStringLiteral("Tracht uw zoekcriteria nader te specificeren");
}

void TfrmSearchCustomerExt::enterPressed()
{
    // While a customer waits to be confirmed, Enter confirms the link; the search button is hidden
    // then.
    if (m_confirm)
        m_btnLink->click();
    else
        SearchCustomerForm::enterPressed();
}

void TfrmSearchCustomerExt::btnOkClick()
{
    if (!m_linkMode) {
        SearchCustomerForm::btnOkClick();
        return;
    }
    // The same refusals apply as in a normal search, but the filter is built with true and goes to
    // the link service with the fixed card.
    const auto criteria = criteriaToSend();
    if (!criteria)
        return;
    m_btnOk->setEnabled(false);
    const CallResult result =
        m_service.link(m_projectCode, m_linkCard, terminal::toWire(filterBody(searchFilter(*criteria, true)), m_language));
    // When the call gives no body, search is enabled again without a message.
    if (!result.body) {
        enableSearch();
        return;
    }
    readLinkReply(*result.body);
}

void TfrmSearchCustomerExt::showRecordCount(int count)
{
    setInfo(QStringLiteral("Gevonden klanten: %1").arg(count), Qt::red);
}

void TfrmSearchCustomerExt::readLinkReply(const std::string &reply)
{
    const SearchReply read = customers::readLinkReply(reply, m_language);
    if (read.outcome == SearchOutcome::RecordCount) {
        showRecordCount(read.count);
        enableSearch();
        return;
    }
    // Any outcome other than a count or Found ends quietly with search enabled.
    if (read.outcome != SearchOutcome::Found) {
        enableSearch();
        return;
    }
    // Fields missing from the reply read as empty strings.
    const auto field = [&read](const char *name) {
        const auto it = read.fields.find(name);
        return it == read.fields.end() ? QString() : it->second;
    };
    m_edtId->setText(field("id"));
    edit("edtSirName")->setText(field("name"));
    edit("edtFirstName")->setText(field("firstname"));
    edit("edtFirstLetters")->setText(field("firstletters"));
    edit("edtNameAdd")->setText(field("nameadd"));
    if (const QString birth = field("date_birth"); !birth.isEmpty())
        edit("edtDateBirth")->setText(birth); // the local date separator is "-" already
    // If readInt gives nothing, the gender falls back to 0, the list's empty first entry.
    const int gender = protocol::readInt(field("id__gender").toStdString(), {0, 2}).value_or(0);
    m_cmbGender->setCurrentIndex(gender);
    edit("edtPostcode")->setText(field("postcode"));
    edit("edtStreet")->setText(field("street"));
    edit("edtStreetNbr")->setText(field("streetnbr"));
    edit("edtCity")->setText(field("city"));
    // From here on the form is confirming a link: search is hidden, btnLink is relabelled, and
    // m_confirm sends both Enter and clicks to confirmLink.
    m_btnOk->hide();
    m_btnLink->setText(QStringLiteral("Koppel pas"));
    m_btnLink->show();
    m_btnLink->setEnabled(true);
    m_confirm = true;
}

void TfrmSearchCustomerExt::btnLinkClick()
{
    // In results-only mode the button neither closes nor confirms.
    if (m_resultsOnly)
        return;
    if (m_confirm) {
        confirmLink();
        return;
    }
    // Closes only once a positive card has been taken from the rows.
    if (m_result > 0)
        closeWithResult(framework::mrOk);
}

void TfrmSearchCustomerExt::confirmLink()
{
    // The id must parse and be positive; otherwise the click does nothing.
    const int customerId = protocol::readInt(m_edtId->text().trimmed().toStdString(), {1}).value_or(0);
    if (customerId <= 0)
        return;
    m_btnLink->setEnabled(false);
    const CallResult result = m_service.confirmLink(m_projectCode, m_linkCard, customerId,
                                                    terminal::toWire(filterBody({linkModeHeadLine()})));
    // Enabled again whatever the outcome, so the user can retry.
    m_btnLink->setEnabled(true);
    if (!result.body) {
        // The link may or may not have been made: the card's next lookup shows which.
        setInfo(result.failure == protocol::ServiceError::Kind::NoReply
                    ? QStringLiteral("Geen antwoord van de server: onbekend of de pas is gekoppeld")
                    : QStringLiteral("Geen verbinding met de server: pas niet gekoppeld"),
                Qt::red);
        return;
    }
    const SearchReply read = readPlainSearchReply(*result.body);
    if (read.outcome == SearchOutcome::Found) {
        // The card is read back from the read-only editor, and m_linkCard is used if the text does
        // not parse.
        m_result = protocol::readInt(edit("edtCardNbr")->text().trimmed().toStdString()).value_or(m_linkCard);
        closeWithResult(framework::mrOk);
    } else if (read.outcome == SearchOutcome::RecordCount) {
        showRecordCount(read.count);
    }
}

void TfrmSearchCustomerExt::readReply(const std::string &reply)
{
    const SearchReply read = readExtSearchReply(reply, m_service.scrambler(), m_language);
    switch (read.outcome) {
    case SearchOutcome::Found:
        // In results-only mode a single match becomes a one-row table holding only its card
        // number, and the form stays open.
        if (m_resultsOnly) {
            ResultRow row;
            row.cardNumber = read.cardNumber;
            showRows({row});
            return;
        }
        m_result = read.cardNumber;
        closeWithResult(framework::mrOk);
        return;
    case SearchOutcome::RecordCount:
        // The table is emptied so rows from an earlier search are not taken for this one's.
        m_grdResult->setRowCount(0);
        setInfo(recordCountText(read.count), Qt::red);
        enableSearch();
        return;
    case SearchOutcome::Nothing:
        m_grdResult->setRowCount(0);
        enableSearch();
        return;
    case SearchOutcome::Rows:
        // showRows enables search again itself.
        showRows(read.rows);
        return;
    }
}

void TfrmSearchCustomerExt::showRows(const std::vector<ResultRow> &rows)
{
    // Emptying first drops every old item instead of keeping the rows that overlap.
    m_grdResult->setRowCount(0);
    m_grdResult->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ResultRow &row = rows[static_cast<std::size_t>(r)];
        const QStringList cells = {QString::number(row.cardNumber), row.name, row.gender, row.postcode, row.streetNbr};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 0)
                item->setData(Qt::UserRole, row.cardNumber);
            m_grdResult->setItem(r, c, item);
        }
    }
    enableSearch();
    // The first row's card is chosen in advance, and btnLink appears only if that card is
    // positive.
    const int first = rows.front().cardNumber;
    if (first > 0) {
        m_result = first;
        m_btnLink->setText(QStringLiteral("Ok"));
        m_btnLink->show();
        setInfo(rowsFoundText(rows.size()), kNavy);
    }
    // Moving to the first cell fires currentCellChanged, which sets m_result through rowFocused
    // when btnLink is visible.
    m_grdResult->setCurrentCell(0, 0);
    m_grdResult->setFocus();
}

void TfrmSearchCustomerExt::rowFocused(int row)
{
    // Ignored while a link waits for confirmation, and for row -1 when the table is cleared, so
    // m_result is not overwritten.
    if (m_confirm || row < 0)
        return;
    // Acts only while btnLink is visible, that is after rows with a positive first card were
    // shown.
    if (QTableWidgetItem *item = m_grdResult->item(row, 0); item && m_btnLink->isVisible())
        m_result = item->data(Qt::UserRole).toInt();
}

} // namespace customers
