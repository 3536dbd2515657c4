/*
 * The plain search dialog. Its captions and refusal texts come from the language table. A reply
 * either closes the dialog with the card found, or reports how many customers matched so the user
 * can narrow the search.
 */
#include "TfrmSearchCustomer.h"

#include <CustomerReplies.h>

#include <Translations.h>
#include <frame/ModalResult.h>

namespace customers {
namespace {

constexpr int kTitleLine = 47;
constexpr int kFoundLine = 51;
constexpr int kNoCriteriaLine = 52;
constexpr int kTooVagueLine = 53;

} // namespace

TfrmSearchCustomer::TfrmSearchCustomer(const CustomerService &service, std::string projectCode, int language,
                                       QWidget *parent)
    : SearchCustomerForm(service, std::move(projectCode), language, false, parent)
{
    setObjectName(QStringLiteral("frmSearchCustomer"));
    setCaption(terminal::TranslationLine(kTitleLine));
    // Starting size only; setKeyboard and toggleKeyboard change the height later.
    resize(520, 420);
}

QString TfrmSearchCustomer::noCriteriaText() const
{
    return terminal::TranslationLine(kNoCriteriaLine);
}

QString TfrmSearchCustomer::tooVagueText() const
{
    return terminal::TranslationLine(kTooVagueLine);
}

void TfrmSearchCustomer::readReply(const std::string &reply)
{
    const SearchReply read = readPlainSearchReply(reply);
    // A Found reply whose card number is zero or less is treated as no match and does not close
    // the form.
    if (read.outcome == SearchOutcome::Found && read.cardNumber > 0) {
        m_result = read.cardNumber;
        closeWithResult(framework::mrOk);
        return;
    }
    // Only a record count shows a message. Any other outcome just enables search again, with the
    // label left empty by criteriaToSend.
    if (read.outcome == SearchOutcome::RecordCount)
        setInfo(terminal::TranslationLine(kFoundLine) + QLatin1Char(' ') + QString::number(read.count), Qt::red);
    enableSearch();
}

} // namespace customers
