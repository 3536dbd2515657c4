/*
 * Fills an empty store with demo data inside one store transaction, and only when no project
 * exists yet, so a second start leaves the data alone. It adds three projects, each with its
 * settings and one terminal, then the partner rows, customers, cards, the dialog projects,
 * employees, postcode ranges and gift rows. Every date is computed with addDays from the seeding
 * day, so cards keep the same age relative to today. Cards refer to customers by the ids set in
 * demoCustomers, and the gift rows refer to cards added here, so the order of the steps matters.
 */
#include "DemoData.h"

#include "Dates.h"
#include "DemoDataDialogs.h"
#include "DemoDataPartners.h"

#include <SecretHash.h>

#include <string>
#include <vector>

namespace central {
namespace {

// One demo project: the code and name passed to addProject, the rules for it, the terminal added
// for it, and the key/value settings written one by one.
struct DemoProject {
    const char *code;
    const char *name;
    ServiceRules rules;
    const char *terminal;
    std::vector<Setting> settings;
};

// Builds a fresh list on each call. seedDemoData calls it twice, once for the loop and once to
// hand the first project's (220100) settings to the partner data.
std::vector<DemoProject> demoProjects()
{
    ServiceRules pointsRules;
    // Only the first project gets this rule; the other two use default ServiceRules.
    pointsRules.refuseUnregisteredRedemption = true;
    return {
        {"220100", "Demo Shop", pointsRules, "SHOP00001",
         {{"CONVERSIONTYPE", "0"}, {"GIFTCARDORGREQ", "1"}, {"loginflexible", "0"}, {"LanguageId", "1"},
          {"CurrencyDisplay", "0"}, {"inputtype", "0"}, {"LEVELTYPE", "0"}, {"REFERRALPERCENTAGE", "0"},
          {"event", "Double points weekend"}, {"showcompanies", "1"}, {"custcompanydata1", "Demo Shop Centre"},
          {"custcompanyid1", "1"}, {"custcompanydata2", "Demo Shop Station"}, {"custcompanyid2", "2"},
          {"Name", "Demo Shop"}, {"issingleorg", "1"}, {"orgrewardpercentage", "-1"}, {"rewardperterminal", "0"},
          {"terminalmaxpositive", "-1"}, {"terminalmaxnegative", "-1"}, {"hidenawdata", "0"},
          {"SW_showtotalspent", "1"}, {"rewardtype", "1"}, {"pointsperunit", "1"}, {"hasorgreward", "0"},
          {"rewardpercustomer", "0"}, {"exactreward", "0"}, {"organizationid", "1"}, {"SW_LINKCUST", "1"},
          {"SW_AUTHORTYPECUST", "2"}, {"PROJECTTYPE", "1"}, {"SPONSORPERCENTAGE", "0"}, {"CONTRIBUTION", "0"},
          {"SWITCHCARDTYPE", "0"}, {"AUTOMOTIVE", "0"}, {"BARCODETYPE", "0"}, {"ID__PRICELIST", "0"},
          {"orgavailablepoints", "0"}, {"rewardunit", "100"}, {"requiredbalance", "0"},
          {"showtransactionnote", "0"}, {"allowedunregtrans", "-1"}, {"SW_Login", "0"}, {"thermalprinter", "1"},
          {"hascardprinter", "0"}, {"webcam", "0"}, {"SW_CANREUSEGIFTCARD", "0"}, {"SW_CANCONVERTGIFTCARD", "0"},
          {"SW_GIFTCARDVALIDDAYS", "365"}, {"SW_GIFTCARDSPECS", "0"}, {"cardreadertype", "2"}, {"globalhook", "0"},
          {"EXTRA1TITLE", "Favourite_product"}, {"EXTRA1TYPE", "1"}, {"EXTRA2TITLE", "Shoe_size"},
          {"EXTRA2TYPE", "1"}, {"EXTRA3TITLE", "Membership"}, {"EXTRA3TYPE", "5"},
          {"custextra3", "Bronze</e>Silver</e>Gold"}, {"EXTRA4TYPE", "0"}, {"EXTRA5TYPE", "0"}, {"EXTRA6TYPE", "0"},
          {"EXTRA7TYPE", "0"}, {"EXTRA8TYPE", "0"}, {"useparentaccount", "1"}, {"SW_SHOWREFERENCE", "0"}}},
        {"220200", "Demo Giftshop", ServiceRules{}, "SHOP00002",
         {{"GIFTCARDORGREQ", "0"}, {"loginflexible", "1"}, {"LanguageId", "1"}, {"CurrencyDisplay", "1"}, {"inputtype", "1"},
          {"showcompanies", "0"}, {"Name", "Demo Giftshop"}, {"issingleorg", "1"}, {"terminalmaxpositive", "50000"},
          {"terminalmaxnegative", "-1"}, {"SW_showtotalspent", "1"}, {"rewardtype", "0"}, {"pointsperunit", "0"},
          {"organizationid", "3"}, {"SW_LINKCUST", "1"}, {"SW_AUTHORTYPECUST", "2"}, {"rewardunit", "0"},
          {"requiredbalance", "500"}, {"allowedunregtrans", "3"}, {"SW_Login", "0"}, {"thermalprinter", "1"},
          {"SW_CANREUSEGIFTCARD", "1"}, {"SW_GIFTCARDVALIDDAYS", "365"}, {"cardreadertype", "2"},
          {"EXTRA1TYPE", "0"}, {"EXTRA2TYPE", "0"}, {"EXTRA3TYPE", "0"}, {"EXTRA4TYPE", "0"}, {"EXTRA5TYPE", "0"},
          {"EXTRA6TYPE", "0"}, {"EXTRA7TYPE", "0"}, {"EXTRA8TYPE", "0"}}},
        // Chip cards that carry their balance and a yearly membership fee of 250 points.
        {"220300", "Demo Chipshop", ServiceRules{}, "SHOP00003",
         {{"GIFTCARDORGREQ", "0"}, {"LanguageId", "1"}, {"CurrencyDisplay", "0"}, {"inputtype", "0"},
          {"showcompanies", "0"}, {"Name", "Demo Chipshop"}, {"issingleorg", "1"}, {"terminalmaxpositive", "-1"},
          {"terminalmaxnegative", "-1"}, {"SW_showtotalspent", "0"}, {"rewardtype", "1"}, {"pointsperunit", "1"},
          {"organizationid", "1"}, {"SW_LINKCUST", "0"}, {"SW_AUTHORTYPECUST", "2"}, {"rewardunit", "100"},
          {"requiredbalance", "0"}, {"allowedunregtrans", "-1"}, {"SW_Login", "0"}, {"thermalprinter", "0"},
          {"club2control", "1"}, {"CONTRIBUTION", "250"}, {"cardreadertype", "1"}, {"globalhook", "0"},
          {"EXTRA1TYPE", "0"}, {"EXTRA2TYPE", "0"}, {"EXTRA3TYPE", "0"}, {"EXTRA4TYPE", "0"}, {"EXTRA5TYPE", "0"},
          {"EXTRA6TYPE", "0"}, {"EXTRA7TYPE", "0"}, {"EXTRA8TYPE", "0"}}},
    };
}

// Holds the fields that every named demo customer shares. The project follows the organisation: 3
// maps to "220200" and any other value to "220100". firstLetters is the first character plus a dot
// ("Jan" gives "J."), so firstName must not be empty. Country and mailing are the same for
// everyone.
CustomerRecord person(long long id, int organisation, const char *firstName, const char *nameAdd, const char *name,
                      int gender, const char *birthDate, const char *street, const char *number, const char *postcode,
                      const char *city)
{
    CustomerRecord c;
    c.id = id;
    c.projectCode = organisation == 3 ? "220200" : "220100";
    c.organizationId = organisation;
    c.firstName = firstName;
    c.firstLetters = std::string(1, firstName[0]) + ".";
    c.nameAdd = nameAdd;
    c.name = name;
    c.genderId = gender;
    c.birthDate = birthDate;
    c.street = street;
    c.streetNumber = number;
    c.postcode = postcode;
    c.city = city;
    c.country = "Nederland";
    c.mailing = true;
    return c;
}

// The ids run from 1 to 11; the card rows in addDemoCards name their owners by these ids.
std::vector<CustomerRecord> demoCustomers()
{
    CustomerRecord jan = person(1, 1, "Jan", "de", "Vries", 1, "1985-03-14", "Kerkstraat", "12", "1234 AB", "Amsterdam");
    jan.streetNumberAdd = "A";
    jan.province = "Noord-Holland";
    jan.phone = "020-1234567";
    jan.mobile = "06-12345678";
    jan.email = "jan.devries@example.com";
    jan.companyId = 1;
    jan.info = "Prefers e-mail receipts";
    // Eight extra fields; the first three hold values for the titles set in EXTRA1TITLE to
    // EXTRA3TITLE of project 220100, and the last five stay empty.
    jan.extraFields = {"Espresso", "43", "Gold", "", "", "", "", ""};

    CustomerRecord piet = person(2, 1, "Piet", "", "Blok", 1, "1970-11-02", "Dorpsweg", "5", "2345 BC", "Utrecht");
    // Owner of card 100003, which is seeded blacklisted.
    piet.info = "Card blocked after reported theft";

    // Built without person, so it has no name or address; only its category marks it. Card 100004
    // belongs to id 3.
    CustomerRecord anonymous;
    anonymous.id = 3;
    anonymous.organizationId = 1;
    anonymous.projectCode = "220100";
    anonymous.categoryId = kAnonymousCategory;

    CustomerRecord kees = person(4, 1, "Kees", "", "Smit", 1, "1962-06-30", "Industrieweg", "40", "3456 CD", "Rotterdam");
    // Matches the companyCard value 2 of card 100006, which this customer owns.
    kees.companyId = 2;
    kees.phone = "010-7654321";

    // Born on a leap day.
    CustomerRecord anna = person(5, 1, "Anna", "de", "Vries", 2, "2012-02-29", "Kerkstraat", "12", "1234 AB", "Amsterdam");
    anna.streetNumberAdd = "A";

    CustomerRecord sanne = person(6, 1, "Sanne", "", "Jansen", 2, "1994-08-21", "Molenlaan", "7", "4567 DE", "Haarlem");
    sanne.mobile = "06-87654321";
    sanne.email = "sanne.jansen@example.com";

    CustomerRecord lotte = person(7, 3, "Lotte", "", "Bakker", 2, "1990-05-05", "Marktplein", "3", "5678 EF", "Leiden");
    lotte.email = "lotte.bakker@example.com";

    CustomerRecord tom = person(8, 3, "Tom", "van", "Dijk", 1, "1979-12-24", "Havenkade", "18", "6789 FG", "Delft");

    // Customers without a card, for linking a card to them.
    CustomerRecord bram = person(9, 1, "Bram", "", "Mulder", 1, "1988-11-02", "Grote Markt", "21", "9711 LM", "Groningen");
    bram.province = "Groningen";
    bram.email = "bram.mulder@example.com";
    CustomerRecord daan = person(10, 1, "Daan", "de", "Vries", 1, "2001-07-09", "Nieuwestad", "8", "8911 AB", "Leeuwarden");
    daan.province = "Friesland";

    // Owner of card 100015, the card with the registered visits.
    CustomerRecord mila = person(11, 1, "Mila", "", "Bos", 2, "1992-04-17", "Parkweg", "4", "7411 AA", "Deventer");

    return {jan, piet, anonymous, kees, anna, sanne, lotte, tom, bram, daan, mila};
}

// The fields every demo card sets, in the order named by the comment in addDemoCards.
struct CardRow {
    long long number;
    const char *project;
    const char *code;
    int type;
    int organisation;
    long long customer;
    long long balance;
    long long transactions;
    long long totalSum;
};

// The fields only some demo cards set.
struct CardExtras {
    int expiryInDays = 0; // counted from the day of seeding; 0 no expiry
    int giftCardType = 0;
    // Defaults copied onto every card that passes no extras: companyCard -1, parent 0, empty note,
    // not blacklisted, no visits.
    int companyCard = -1;
    long long parent = 0;
    const char *note = "";
    bool blacklisted = false;
    long long visits = 0;    // visits registered at an entrance terminal
    int lastVisitInDays = 0; // the last of them, counted from the day of seeding
};

// Copies one row and its extras into a CardRecord and adds it. today must be "yyyy-mm-dd", or
// addDays returns empty dates.
void addDemoCard(Store &store, const CardRow &row, const CardExtras &extras, const std::string &today)
{
    CardRecord card;
    card.cardNumber = row.number;
    card.projectCode = row.project;
    card.cardCode = row.code;
    card.cardType = row.type;
    card.organizationId = row.organisation;
    card.customerId = row.customer;
    card.balance = row.balance;
    card.transactionCount = row.transactions;
    card.totalSum = row.totalSum;
    // Any card with transactions gets fixed relative dates. With today 2024-03-01, the first
    // becomes 2023-01-26 (400 days back) and the last becomes 2024-02-27.
    if (row.transactions > 0) {
        card.firstTransactionDate = addDays(today, -400);
        card.lastTransactionDate = addDays(today, -3);
    }
    // 0 leaves the expiry unset, and a negative count gives a past day, so card 100009 (-30) is
    // already expired on the day it is seeded.
    if (extras.expiryInDays != 0)
        card.expiryDate = addDays(today, extras.expiryInDays);
    card.giftCardType = extras.giftCardType;
    card.companyCard = extras.companyCard;
    card.parentCardNumber = extras.parent;
    card.cardNote = extras.note;
    card.blacklisted = extras.blacklisted;
    card.visitCounter = extras.visits;
    // The last visit date is only set for cards with visits; -3 gives three days before seeding.
    if (extras.visits > 0)
        card.lastVisitDate = addDays(today, extras.lastVisitInDays);
    store.addCard(card);
}

void addDemoCards(Store &store, const std::string &today)
{
    // number, project, card code, type, organisation, customer, balance, transactions, total spent
    addDemoCard(store, {100001, "220100", "2201000001", kLoyaltyCard, 1, 1, 1250, 12, 15600}, {}, today);
    addDemoCard(store, {100002, "220100", "2201000002", kLoyaltyCard, 1, 0, 40, 2, 4000}, {}, today);
    // Customer 2's card, blocked through the extras.
    addDemoCard(store, {100003, "220100", "2201000003", kLoyaltyCard, 1, 2, 300, 4, 30000},
                {.blacklisted = true}, today);
    addDemoCard(store, {100004, "220100", "2201000004", kLoyaltyCard, 1, 3, 75, 1, 7500}, {}, today);
    addDemoCard(store, {100005, "220100", "2201000005", kMasterCard, 1, 0, 0, 0, 0}, {}, today);
    addDemoCard(store, {100006, "220100", "2201000006", kCompanyCard, 1, 4, 5000, 6, 0}, {.companyCard = 2}, today);
    addDemoCard(store, {100007, "220100", "2201000007", kGiftCard, 1, 0, 0, 0, 0},
                {.expiryInDays = 365, .giftCardType = 1, .note = "Welcome gift"}, today);
    addDemoCard(store, {100008, "220100", "2201000008", kGiftCard, 1, 0, 0, 3, 0},
                {.expiryInDays = 200, .giftCardType = 1}, today);
    addDemoCard(store, {100009, "220100", "2201000009", kGiftCard, 1, 0, 2500, 1, 0},
                {.expiryInDays = -30, .giftCardType = 1}, today);
    addDemoCard(store, {100010, "220100", "2201000010", kGiftCard, 2, 0, 2000, 1, 0},
                {.expiryInDays = 365, .giftCardType = 1, .note = "Issued by another organisation"}, today);
    // Points at card 100001 as its parent; it is owned by customer 5.
    addDemoCard(store, {100011, "220100", "2201000011", kLoyaltyCard, 1, 5, 80, 2, 8000}, {.parent = 100001}, today);
    addDemoCard(store, {1000012, "220100", "88001", kLoyaltyCard, 1, 6, 500, 5, 50000}, {}, today);
    // Customer records: a card to register, a card to link, an old card whose balance is merged.
    addDemoCard(store, {100012, "220100", "2201000012", kLoyaltyCard, 1, 0, 0, 0, 0}, {}, today);
    addDemoCard(store, {100013, "220100", "2201000013", kLoyaltyCard, 1, 0, 0, 0, 0}, {}, today);
    addDemoCard(store, {100014, "220100", "2201000014", kLoyaltyCard, 1, 0, 350, 4, 35000}, {}, today);
    // A regular guest of the entrance: 27 visits, the last three days before seeding.
    addDemoCard(store, {100015, "220100", "2201000015", kLoyaltyCard, 1, 11, 180, 9, 18000},
                {.visits = 27, .lastVisitInDays = -3}, today);

    // The gift shop's cards use organisation 3, the same organisation that person maps to project
    // 220200.
    addDemoCard(store, {200001, "220200", "2202000001", kLoyaltyCard, 3, 7, 2500, 5, 12500}, {}, today);
    addDemoCard(store, {200002, "220200", "2202000002", kLoyaltyCard, 3, 0, 1000, 0, 0}, {}, today);
    addDemoCard(store, {200003, "220200", "2202000003", kGiftCard, 3, 0, 0, 0, 0}, {.expiryInDays = 365}, today);
    addDemoCard(store, {200004, "220200", "2202000004", kGiftCard, 3, 0, 5000, 1, 0}, {.expiryInDays = 365}, today);
    addDemoCard(store, {200005, "220200", "2202000005", kLoyaltyCard, 3, 8, 300, 2, 3000}, {}, today);

    // The chip shop's cards hold the same balance on the chip (the demo's chip images).
    addDemoCard(store, {330001, "220300", "2203000001", kLoyaltyCard, 1, 0, 600, 3, 0}, {}, today);
    // Same balance and count as 330001.
    addDemoCard(store, {330002, "220300", "2203000002", kLoyaltyCard, 1, 0, 600, 3, 0}, {}, today);
    addDemoCard(store, {330003, "220300", "2203000003", kLoyaltyCard, 1, 0, 0, 0, 0}, {}, today);
}

// Employees who log in at the demo terminals (README.md lists their PINs). Fewer hash rounds
// than the terminal's own secrets: a four-digit PIN gains little from more, and every seeded
// test service hashes these.
constexpr int kDemoPinIterations = 1000;

void addDemoEmployees(Store &store)
{
    const struct {
        const char *project;
        long long number;
        const char *pin;
        int organization;
        const char *name;
    } employees[] = {
        {"220100", 42, "1234", 1, "Anna de Vries"},
        {"220100", 43, "4321", 2, "Bram Jansen"}, // of another organisation
        {"220200", 7, "2468", 3, "Carla Smit"},
        {"220200", 8, "1357", 4, "Daan Bakker"}, // of another organisation
    };
    // Each PIN is put through paddedPin and then hashed with kDemoPinIterations, so no plain PIN
    // is stored.
    for (const auto &e : employees)
        store.addEmployee({e.project, e.number, customers::hashSecret(paddedPin(e.pin), kDemoPinIterations),
                           e.organization, e.name});
}

// A few ranges of the postcode table; real tables are loaded with --postcodes.
std::vector<PostcodeRange> demoPostcodes()
{
    // Postcodes are written without the space that the customer records use ("1234 AB"). 9711LM is
    // split by house number into 1–50 and 51–99, so Grote Markt 21 falls in the first range.
    return {
        {"1234AB", 1, 99, "Kerkstraat", "Amsterdam", "Noord-Holland"},
        {"3456CD", 1, 99, "Industrieweg", "Rotterdam", "Zuid-Holland"},
        {"4567DE", 1, 49, "Molenlaan", "Haarlem", "Noord-Holland"},
        {"5678EF", 1, 20, "Marktplein", "Leiden", "Zuid-Holland"},
        {"6789FG", 1, 40, "Havenkade", "Delft", "Zuid-Holland"},
        {"8911AB", 1, 30, "Nieuwestad", "Leeuwarden", "Friesland"},
        {"9711LM", 1, 50, "Grote Markt", "Groningen", "Groningen"},
        {"9711LM", 51, 99, "Oosterstraat", "Groningen", "Groningen"},
    };
}

} // namespace

// Returns false, without writing anything, when the store already holds a project.
bool seedDemoData(Store &store, const protocol::Timestamp &today)
{
    bool seeded = false;
    store.transact([&] {
        // Leaves the lambda early, so seeded stays false.
        if (store.hasProjects())
            return;
        for (const DemoProject &project : demoProjects()) {
            store.addProject(project.code, project.name, 1, project.rules);
            for (const auto &[key, value] : project.settings)
                store.setProjectSetting(project.code, key, value);
            // Each terminal's description is the project name plus " till".
            store.addTerminal(project.terminal, project.code, std::string(project.name) + " till");
        }
        // Runs before the customers and cards are added and gets today as an ISO day.
        seedPartnerDemoData(store, demoProjects().front().settings, isoDate(today));
        for (const CustomerRecord &customer : demoCustomers())
            store.addCustomer(customer);
        addDemoCards(store, isoDate(today));
        seedDialogDemoData(store, isoDate(today));
        addDemoEmployees(store);
        store.replacePostcodes(demoPostcodes());
        // Must follow addDemoCards and the projects: it changes a setting of 220200 and adds
        // vouchers that name cards 100001 and 100002.
        seedGiftDemoData(store, today);
        seeded = true;
    });
    return seeded;
}

} // namespace central
