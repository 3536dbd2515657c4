/*
 * Builds the reply texts of the card, settings, postcode, extended search and link services from
 * stored records. ReplyBuilder gathers "KEY=value" lines in call order, passing each value through
 * the shared Scrambler or leaving it plain, and take() hands the lines over. The card and settings
 * replies are built this way; the other three replies are single lines put together directly.
 * Dates stored as "yyyy-mm-dd" go out through dayMonthYear.
 */
#include "Replies.h"

#include "Dates.h"
#include "IniFile.h"

namespace central {
namespace {

constexpr std::string_view kListSeparator = "</e>";

class ReplyBuilder {
public:
    explicit ReplyBuilder(const protocol::Scrambler &scrambler) : m_scrambler(scrambler) {}

    void scrambled(std::string_view key, std::string_view value)
    {
        plain(key, m_scrambler.Scramble(value));
    }
    void scrambled(std::string_view key, long long value) { scrambled(key, std::to_string(value)); }
    void plain(std::string_view key, std::string_view value)
    {
        std::string line(key);
        line += '=';
        line += value;
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> take() { return std::move(m_lines); }

private:
    // Only a reference is held, so the Scrambler must outlive the builder.
    const protocol::Scrambler &m_scrambler;
    std::vector<std::string> m_lines;
};

// The category line is always sent, with a plain value. For the anonymous category nothing follows
// it, so no name or address is sent.
void addCustomer(ReplyBuilder &r, const CustomerRecord &c)
{
    r.plain("CUSTOMERCATEGORYID", std::to_string(c.categoryId));
    if (c.categoryId == kAnonymousCategory)
        return;
    r.scrambled("CUSTOMERNAME", c.name);
    r.scrambled("CUSTOMERFIRSTLETTERS", c.firstLetters);
    r.scrambled("CUSTOMERNAMEADD", c.nameAdd);
    r.scrambled("CUSTOMERFIRSTNAME", c.firstName);
    r.scrambled("CUSTOMERID__GENDER", c.genderId);
    r.scrambled("CUSTOMERDATE_BIRTH", dayMonthYear(c.birthDate));
    r.scrambled("CUSTOMERSTREET", c.street);
    r.scrambled("CUSTOMERSTREETNBR", c.streetNumber);
    r.scrambled("CUSTOMERSTREETNBRADD", c.streetNumberAdd);
    r.scrambled("CUSTOMERPOSTCODE", c.postcode);
    r.scrambled("CUSTOMERCITY", c.city);
    r.scrambled("CUSTOMERPROVINCE", c.province);
    r.scrambled("CUSTOMERCOUNTRY", c.country);
    r.scrambled("CUSTOMERPHONE", c.phone);
    r.scrambled("CUSTOMERMOBILE", c.mobile);
    r.scrambled("CUSTOMEREMAILADDRESS", c.email);
    r.scrambled("CUSTOMERCH_MAILING", c.mailing ? "1" : "0");
    r.scrambled("CUSTOMERREFERENCE", c.reference);
    r.scrambled("CUSTOMERPOINTSPERUNIT", c.pointsPerUnit);
    r.scrambled("CUSTOMERID__CUSTCOMPANY", c.companyId);
    r.scrambled("CUSTOMERINFO", c.info);
    // All eight extra-field keys are always sent; positions beyond the record's vector go out as
    // empty values.
    for (std::size_t i = 0; i < 8; ++i)
        r.scrambled("CUSTOMEREXTRAFIELD" + std::to_string(i + 1), i < c.extraFields.size() ? c.extraFields[i] : "");
    r.scrambled("CUSTOMERVEHICLEPRICE", c.vehiclePrice);
    r.scrambled("CUSTOMERVEHICLEEXCHANGEPRICE", c.vehicleExchangePrice);
    r.scrambled("CUSTOMERCO2", c.co2);
}

// Matches exactly "custextra" in any case followed by one digit from 1 to 8: "CustExtra3" matches,
// while "custextra9" and "custextra10" do not.
bool isCustExtraList(std::string_view key)
{
    return key.size() == 10 && protocol::equalsIgnoringCase(key.substr(0, 9), "custextra") && key[9] >= '1'
        && key[9] <= '8';
}

// Scrambles each item on its own and keeps the "</e>" separators in clear. Example: "a</e>b" gives
// Scramble("a") + "</e>" + Scramble("b"). An empty text or a trailing separator yields a scrambled
// empty item.
std::string scrambledList(std::string_view items, const protocol::Scrambler &scrambler)
{
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = items.find(kListSeparator, start);
        const std::string_view item = items.substr(start, end == std::string_view::npos ? end : end - start);
        out += scrambler.Scramble(item);
        if (end == std::string_view::npos)
            break;
        out += kListSeparator;
        start = end + kListSeparator.size();
    }
    return out;
}

} // namespace

std::vector<std::string> cardReplyLines(const CardView &view, const protocol::Scrambler &scrambler)
{
    const CardRecord &card = view.card;
    ReplyBuilder r(scrambler);
    r.scrambled("CARDCARDNBR", card.cardNumber);
    r.scrambled("CARDCARDTYPE", card.cardType);
    r.scrambled("CARDID__ORGANIZATION", card.organizationId);
    // The customer id goes out as 0 when no holder record came with the view, even if the card row
    // names one.
    r.scrambled("CARDID__CUSTOMER", view.customer ? card.customerId : 0);
    r.scrambled("CARDCOMPANYCARD", card.companyCard);
    r.plain("CARDYEARVISITS", std::to_string(view.yearVisits));
    // CARDHASCHIP carries the gift-card type (index + 1, 0 for none), and CARDDATE_BLOCKED carries
    // the expiry date.
    r.scrambled("CARDHASCHIP", card.giftCardType);
    r.scrambled("CARDDATE_BLOCKED", dayMonthYear(card.expiryDate));
    r.plain("BLACKLIST", card.blacklisted ? "1" : "0");
    r.scrambled("CARDBALANCE", card.balance);
    r.scrambled("CARDNBRTRANSACTIONS", card.transactionCount);
    r.scrambled("CARDVISITCOUNTER", card.visitCounter);
    r.scrambled("CARDVISITLAST", dayMonthYear(card.lastVisitDate));
    r.scrambled("CARDMCARD", card.mcard);
    r.scrambled("CARDLASTVISIT", dayMonthYear(card.lastTransactionDate));
    r.scrambled("CARDFIRSTVISIT", dayMonthYear(card.firstTransactionDate));
    r.scrambled("CARDTOTALSUM", card.totalSum);
    r.scrambled("CARDID__REFERRAL", card.referralId);
    r.scrambled("CARDCARDNOTE", card.cardNote);
    // Both parent lines appear only for a card whose parent number is above 0. The customer lines
    // always come after them.
    if (card.parentCardNumber > 0) {
        r.scrambled("PARENTCARDNBR", card.parentCardNumber);
        r.scrambled("PARENTCARD", view.parentHolderName);
    }
    if (view.customer)
        addCustomer(r, *view.customer);
    return r.take();
}

std::vector<std::string> settingsReplyLines(int version, const std::vector<Setting> &settings,
                                            std::optional<int> postedLanguageId,
                                            const protocol::Scrambler &scrambler)
{
    ReplyBuilder r(scrambler);
    r.plain("version", std::to_string(version));
    for (const auto &[key, value] : settings) {
        // A stored version key is dropped, so the version passed in is the only one and stays the
        // first line.
        if (protocol::equalsIgnoringCase(key, "version"))
            continue;
        // Keys keep their stored spelling; only the comparisons ignore case.
        if (protocol::equalsIgnoringCase(key, "event"))
            r.scrambled(key, value);
        else if (isCustExtraList(key))
            r.plain(key, scrambledList(value, scrambler));
        else if (protocol::equalsIgnoringCase(key, "LanguageId") && postedLanguageId)
            r.plain(key, std::to_string(*postedLanguageId));
        else
            r.plain(key, value);
    }
    return r.take();
}

namespace {

constexpr std::string_view kRowSeparator = ";;;";
// Indexed by gender id; ids outside 1..2 use the empty first entry.
constexpr std::string_view kGenderTexts[] = {"", "Man", "Vrouw"};

// Puts no separator before the first part; an empty list gives an empty text.
std::string joined(const std::vector<std::string_view> &parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

// Example: name "Jansen", first name "Piet" and prefix "van" give "Jansen, Piet van". With neither
// a first name nor a prefix, only the surname is returned.
std::string displayName(const CustomerRecord &c)
{
    std::string given = c.firstName;
    if (!c.nameAdd.empty())
        given += (given.empty() ? "" : " ") + c.nameAdd;
    return given.empty() ? c.name : c.name + ", " + given;
}

} // namespace

std::string postcodeReplyLine(const PostcodeRange &range)
{
    // Sent plain. parsePostcodeCsv refuses "|" in these three texts, so for ranges read by it the
    // separators cannot appear inside a value.
    return "street=" + range.street + "|city=" + range.city + "|province=" + range.province;
}

std::string searchRowLine(long long cardNumber, const CustomerRecord &customer, const protocol::Scrambler &scrambler)
{
    const std::string number = std::to_string(cardNumber);
    const std::string name = displayName(customer);
    const std::string_view gender =
        customer.genderId >= 1 && customer.genderId <= 2 ? kGenderTexts[customer.genderId] : kGenderTexts[0];
    // The whole joined row is scrambled at once, unlike the card reply, where each value is
    // scrambled separately.
    return scrambler.Scramble(
        joined({number, name, gender, customer.postcode, customer.streetNumber, customer.reference}, kRowSeparator));
}

std::string linkReplyLine(const CustomerRecord &c)
{
    const std::string id = std::to_string(c.id);
    const std::string gender = std::to_string(c.genderId);
    const std::string birth = dayMonthYear(c.birthDate);
    return "SUCCESS="
        + joined({"id=" + id, "name=" + c.name, "firstname=" + c.firstName, "firstletters=" + c.firstLetters,
                  "nameadd=" + c.nameAdd, "date_birth=" + birth, "id__gender=" + gender, "postcode=" + c.postcode,
                  "street=" + c.street, "streetnbr=" + c.streetNumber, "city=" + c.city},
                 "|");
}

} // namespace central
