/*
 * Adds two more demo projects, 090404 and 650106. Each gets a shared block of settings, its own
 * overrides, one terminal, one customer and its loyalty cards. Each project is added before its
 * settings, terminal and cards are written for it. The day parameter is unused.
 */
#include "DemoDataDialogs.h"

#include <vector>

namespace central {
namespace {

// The organisation arrives as text for "organizationid"; the callers pass "4" and "5", matching
// the numbers they give to holder and addCard.
std::vector<Setting> commonSettings(const char *name, const char *organisation)
{
    return {{"LanguageId", "1"}, {"CurrencyDisplay", "0"}, {"inputtype", "0"}, {"showcompanies", "0"},
            {"Name", name}, {"issingleorg", "1"}, {"terminalmaxpositive", "-1"}, {"terminalmaxnegative", "-1"},
            {"SW_showtotalspent", "1"}, {"rewardtype", "1"}, {"pointsperunit", "1"}, {"rewardunit", "100"},
            {"organizationid", organisation}, {"SW_LINKCUST", "0"}, {"SW_AUTHORTYPECUST", "2"},
            {"requiredbalance", "0"}, {"allowedunregtrans", "-1"}, {"SW_Login", "0"}, {"thermalprinter", "0"},
            {"cardreadertype", "2"}, {"globalhook", "0"}, {"showtransactionnote", "0"}, {"EXTRA1TYPE", "0"},
            {"EXTRA2TYPE", "0"}, {"EXTRA3TYPE", "0"}, {"EXTRA4TYPE", "0"}, {"EXTRA5TYPE", "0"}, {"EXTRA6TYPE", "0"},
            {"EXTRA7TYPE", "0"}, {"EXTRA8TYPE", "0"}};
}

// A cardholder without an address: gender 2 for everyone, and firstLetters is the first character
// plus a dot, so firstName must not be empty.
CustomerRecord holder(long long id, const char *project, int organisation, const char *firstName, const char *name,
                      const char *email)
{
    CustomerRecord c;
    c.id = id;
    c.projectCode = project;
    c.organizationId = organisation;
    c.firstName = firstName;
    c.firstLetters = std::string(1, firstName[0]) + ".";
    c.name = name;
    c.genderId = 2;
    c.country = "Belgi\xeb";
    c.email = email;
    return c;
}

// Always a loyalty card; transaction counts, dates and expiry keep the CardRecord defaults.
void addCard(Store &store, long long number, const char *project, const char *code, int organisation,
             long long customer, long long balance)
{
    CardRecord card;
    card.cardNumber = number;
    card.projectCode = project;
    card.cardCode = code;
    card.cardType = kLoyaltyCard;
    card.organizationId = organisation;
    card.customerId = customer;
    card.balance = balance;
    store.addCard(card);
}

} // namespace

void seedDialogDemoData(Store &store, const std::string &)
{
    store.addProject("090404", "Demo Bakery", 1, ServiceRules{});
    for (const auto &[key, value] : commonSettings("Demo Bakery", "4"))
        store.setProjectSetting("090404", key, value);
    // Written after the common loop, so "0" is the last value set for LanguageId in this project.
    store.setProjectSetting("090404", "LanguageId", "0");
    store.addTerminal("BAKE00001", "090404", "Demo Bakery till");

    store.addProject("650106", "Demo Fuel", 1, ServiceRules{});
    for (const auto &[key, value] : commonSettings("Demo Fuel", "5"))
        store.setProjectSetting("650106", key, value);
    // The category dialog turns the entered amount into points, which the service books as they are.
    store.setProjectSetting("650106", "rewardtype", "0");
    store.setProjectSetting("650106", "LEVELTYPE", "3");
    store.setProjectSetting("650106", "orgavailablepoints", "1000");
    store.addTerminal("FUEL00001", "650106", "Demo Fuel till");

    // Ids 12 and 13 follow the 1–11 used by demoCustomers.
    store.addCustomer(holder(12, "090404", 4, "Eva", "Visser", "eva.visser@example.com"));
    store.addCustomer(holder(13, "650106", 5, "Luc", "Peeters", "luc.peeters@example.com"));
    addCard(store, 904001, "090404", "0904040001", 4, 12, 120);
    addCard(store, 650001, "650106", "6501060001", 5, 13, 200);
    addCard(store, 650002, "650106", "6501060002", 5, 0, 0); // registers a new customer: the welcome mail
}

} // namespace central
