#include "CardRecord.h"

#include "CardProjectRules.h"

#include <CodePage.h>

#include <QStringList>

namespace terminal {
namespace {

class ReplyReader {
public:
    ReplyReader(const protocol::ReplyList &reply, const protocol::Scrambler &scrambler, int language)
        : m_reply(reply), m_scrambler(scrambler), m_language(language)
    {
    }

    int integer(std::string_view key, int defaultValue, protocol::IntRange range = {}) const
    {
        return m_reply.unscrambledInteger(key, m_scrambler, defaultValue, range);
    }
    long long longInteger(std::string_view key, long long defaultValue) const
    {
        return m_reply.unscrambledLongInteger(key, m_scrambler, defaultValue);
    }
    // Names, addresses and notes: letters of languages 2 and 3 mapped.
    QString text(std::string_view key) const { return fromWire(m_reply.unscrambled(key, m_scrambler), m_language); }
    // Numbers, dates, phone numbers and addresses of mail: plain single-byte text.
    QString plain(std::string_view key) const { return fromWire(m_reply.unscrambled(key, m_scrambler)); }
    std::string raw(std::string_view key) const { return m_reply.value(key); }
    bool contains(std::string_view key) const { return m_reply.contains(key); }

private:
    const protocol::ReplyList &m_reply;
    const protocol::Scrambler &m_scrambler;
    int m_language;
};

CustomerData readCustomer(const ReplyReader &r)
{
    CustomerData c;
    c.name = r.text("CUSTOMERNAME");
    c.firstLetters = r.text("CUSTOMERFIRSTLETTERS");
    c.nameAdd = r.text("CUSTOMERNAMEADD");
    c.firstName = r.text("CUSTOMERFIRSTNAME");
    c.genderIndex = r.integer("CUSTOMERID__GENDER", 0);
    c.birthDate = r.plain("CUSTOMERDATE_BIRTH");
    c.street = r.text("CUSTOMERSTREET");
    c.streetNbr = r.text("CUSTOMERSTREETNBR");
    c.streetNbrAdd = r.text("CUSTOMERSTREETNBRADD");
    c.postcode = r.text("CUSTOMERPOSTCODE");
    c.city = r.text("CUSTOMERCITY");
    c.province = r.text("CUSTOMERPROVINCE");
    c.country = r.text("CUSTOMERCOUNTRY");
    c.phone = r.plain("CUSTOMERPHONE");
    c.mobile = r.plain("CUSTOMERMOBILE");
    c.email = r.plain("CUSTOMEREMAILADDRESS");
    c.mailing = r.plain("CUSTOMERCH_MAILING") != QStringLiteral("0");
    c.reference = r.text("CUSTOMERREFERENCE");
    c.pointsPerUnit = r.plain("CUSTOMERPOINTSPERUNIT");
    c.companyId = r.integer("CUSTOMERID__CUSTCOMPANY", 0);
    c.info = r.text("CUSTOMERINFO");
    for (int n = 1; n <= kCustomerExtraFields; ++n)
        c.extraFields[static_cast<std::size_t>(n - 1)] = r.text("CUSTOMEREXTRAFIELD" + std::to_string(n));
    c.vehiclePrice = r.plain("CUSTOMERVEHICLEPRICE");
    c.vehicleExchangePrice = r.plain("CUSTOMERVEHICLEEXCHANGEPRICE");
    c.co2 = r.plain("CUSTOMERCO2");
    return c;
}

} // namespace

int CardRecord::effectiveType(bool specialCardProject) const
{
    if (CardType == kPrepaidCard)
        return kLoyaltyCard;
    if (CardType == kCompanyCard && !specialCardProject)
        return kLoyaltyCard;
    return CardType;
}

CardRecord readCardRecord(const protocol::ReplyList &reply, const protocol::Scrambler &scrambler,
                          const CardReadOptions &options, int previousCardType)
{
    const ReplyReader r(reply, scrambler, options.language);
    CardRecord card;
    card.PreviousCardType = previousCardType;
    card.CardType = r.integer("CARDCARDTYPE", kLoyaltyCard);
    card.CardOrganizationId = r.integer("CARDID__ORGANIZATION", 0);
    if (options.readYearVisits)
        card.YearVisits = protocol::toIntDefault(r.raw("CARDYEARVISITS"), 0);
    card.CustomerId = r.integer("CARDID__CUSTOMER", 0);
    card.HasNoCustomer = card.CustomerId == 0;
    card.CompanyCardIndex = r.integer("CARDCOMPANYCARD", -1);
    // The gift-card type's number, 1 and up (0: none); a negative number is none of them.
    card.GiftCardTypeIndex = r.integer("CARDHASCHIP", -1, {0}) - 1;
    card.ExpiryDate = parseDayMonthYear(r.plain("CARDDATE_BLOCKED"));
    card.Blacklisted = r.raw("BLACKLIST") == "1";
    card.CardNumber = r.integer("CARDCARDNBR", 0);
    card.referral = r.plain("CARDID__REFERRAL");

    const bool chipBalance = options.chipBalance && card.CardType != kMasterCard
        && previousCardType != kMasterCard && !cardProjectRule(options.projectCode).balanceNotFromChip;
    card.Balance = chipBalance ? *options.chipBalance : r.integer("CARDBALANCE", 0);
    card.CombinedBalance = card.Balance + r.integer("CARDMCARD", 0) / 100.0;

    card.firstVisit = r.plain("CARDFIRSTVISIT");
    card.lastTransaction = r.plain("CARDLASTVISIT");
    card.TotalSum = r.longInteger("CARDTOTALSUM", 0);
    if (options.entrance) {
        card.TransactionCount = r.integer("CARDVISITCOUNTER", 0);
        card.LastVisit = r.plain("CARDVISITLAST");
    } else {
        card.TransactionCount = r.integer("CARDNBRTRANSACTIONS", 0);
        card.LastVisit = card.lastTransaction;
    }
    card.cardNote = r.text("CARDCARDNOTE");

    if (options.useParentAccount && r.contains("PARENTCARD")) {
        card.hasParentAccount = true;
        card.ParentCardNumber = r.integer("PARENTCARDNBR", 0);
        card.parentCardName = r.text("PARENTCARD");
    }

    if (!card.HasNoCustomer) {
        card.CustomerOrganizationId = r.integer("CARDID__ORGANIZATION", -1);
        card.anonymous = protocol::trimmed(r.raw("CUSTOMERCATEGORYID")) == std::to_string(kAnonymousCategory);
        if (!card.anonymous)
            card.customer = readCustomer(r);
    }
    return card;
}

QDate parseDayMonthYear(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    const auto day = protocol::readInt(parts[0].toStdString());
    const auto month = protocol::readInt(parts[1].toStdString());
    const auto year = protocol::readInt(parts[2].toStdString());
    if (!day || !month || !year || parts[2].size() != 4)
        return {};
    return QDate(*year, *month, *day); // invalid for impossible days
}

QString welcomeName(const CustomerData &customer)
{
    QStringList parts;
    const QString first = customer.firstName.trimmed().isEmpty() ? customer.firstLetters : customer.firstName;
    for (const QString &part : {first, customer.nameAdd, customer.name})
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    return parts.join(QLatin1Char(' '));
}

QString holderName(const CardRecord &card)
{
    if (card.anonymous)
        return QString::fromUtf16(kAnonymousName);
    return card.customer ? welcomeName(*card.customer) : QString();
}

} // namespace terminal
