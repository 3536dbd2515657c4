/*
 * Seeds the partner demo: three projects, each given the shop's settings plus its own overrides
 * and one terminal, then their customers and cards, all written through the given Store. The
 * vehicle, product and deposit-card tables are compile-time arrays, handed out as read-only spans
 * for the partner services to look up.
 */
#include "DemoDataPartners.h"

#include "Store.h"

#include <array>

namespace central {
namespace {

// Every field is stored as text, year, prices and CO2 included.
constexpr std::array kVehicles{
    DemoVehicle{"AB12CD", "01-03-2027", "1.6 Comfort", "Handgeschakeld", "Blauw", "2018", "24500", "9800", "118"},
    DemoVehicle{"12XYZ3", "15-11-2026", "Electric Long Range", "Automaat", "Wit", "2021", "48900", "31000", "0"},
    DemoVehicle{"GH456J", "30-06-2027", "2.0 TDI Business", "Automaat", "Grijs", "2016", "36750", "7200", "139"},
};

// Product code 1000000001 appears in price list 0 and again in list 7 at 1250 instead of 1500, so
// a lookup needs both the list and the code. One product has a negative price and one a price of
// 0.
constexpr std::array kProducts{
    DemoProduct{0, "1000000001", 501, "Wasbeurt extra", "Wasstraat programma 3", 1500, 4, 21},
    DemoProduct{0, "1000000002", 502, "Tegoedbon 5 euro", "Tegoed op de spaarpas", -500, 0, 0},
    DemoProduct{0, "1000000003", 503, "Onderhoudsbeurt", "Prijs volgens werkorder", 0, 0, 21},
    DemoProduct{0, "1000000004", 504, "Ruitenwisserset", "Voor en achter", 2995, 10, 21},
    DemoProduct{7, "1000000001", 701, "Wasbeurt (lijst 7)", "Wasstraat programma 3", 1250, 4, 21},
};

// The loyalty card number is the six characters from position 11 of the kept code.
constexpr std::array kDepositCards{
    DemoDepositCard{"0131016001131001", 400},
    DemoDepositCard{"0131016001131002", 25},
};

struct PartnerProject {
    const char *code;
    const char *name;
    const char *terminal;
    // Applied after the shop's settings, so for a key present in both the project's value is the
    // last one set.
    std::vector<Setting> overrides;
};

// Built on each call: the overrides are vectors, so this list cannot be a constexpr array like the
// tables above.
std::vector<PartnerProject> partnerProjects()
{
    return {
        {"220110", "Demo Garage", "GARAGE001",
         {{"Name", "Demo Garage"}, {"AUTOMOTIVE", "1"}, {"EXTRA1TITLE", "Kenteken"}, {"EXTRA1TYPE", "1"},
          {"EXTRA2TITLE", ""}, {"EXTRA2TYPE", "0"},
          {"thermalprinter", "0"}}},
        {"130128", "Demo Car Credit", "PISTON001",
         {{"Name", "Demo Car Credit"}, {"CurrencyDisplay", "1"}, {"thermalprinter", "0"}}},
        {"131016", "Demo Deposit", "DEPOSIT01", {{"Name", "Demo Deposit"}, {"inputtype", "1"}, {"thermalprinter", "0"}}},
    };
}

CustomerRecord partnerCustomer(long long id, const char *project, const char *firstName, const char *name,
                               const char *plate)
{
    CustomerRecord c;
    c.id = id;
    c.projectCode = project;
    c.organizationId = 1;
    c.firstName = firstName;
    // The initial plus a dot: a first name starting with R gives "R.".
    c.firstLetters = std::string(1, firstName[0]) + ".";
    c.name = name;
    c.genderId = 1;
    c.country = "Nederland";
    // Eight extra fields, of which only the first, the plate, is filled; customers without a
    // vehicle pass an empty plate.
    c.extraFields = {plate, "", "", "", "", "", "", ""};
    return c;
}

CardRecord partnerCard(long long number, const char *project, const char *code, long long customer, long long balance)
{
    CardRecord card;
    card.cardNumber = number;
    card.projectCode = project;
    card.cardCode = code;
    card.organizationId = 1;
    card.customerId = customer;
    card.balance = balance;
    return card;
}

} // namespace

void seedPartnerDemoData(Store &store, const std::vector<Setting> &shopSettings, const std::string &)
{
    for (const PartnerProject &project : partnerProjects()) {
        store.addProject(project.code, project.name, 1, ServiceRules{});
        for (const auto &[key, value] : shopSettings)
            store.setProjectSetting(project.code, key, value);
        for (const auto &[key, value] : project.overrides)
            store.setProjectSetting(project.code, key, value);
        store.addTerminal(project.terminal, project.code, std::string(project.name) + " till");
    }
    store.addCustomer(partnerCustomer(110, "220110", "Kees", "Wielenga", "AB-12-CD"));
    store.addCustomer(partnerCustomer(130, "130128", "Sanne", "Koster", ""));
    store.addCustomer(partnerCustomer(131, "131016", "Ruud", "Flessen", ""));
    store.addCard(partnerCard(110001, "220110", "2201100001", 110, 500));
    store.addCard(partnerCard(130001, "130128", "1301280001", 130, 2000));
    store.addCard(partnerCard(131001, "131016", "1310160001", 131, 300));
    // Customer id 0 matches none of the seeded customers (110, 130, 131), so this card belongs to
    // no customer.
    store.addCard(partnerCard(131002, "131016", "1310160002", 0, 25));
}

std::span<const DemoVehicle> demoVehicles()
{
    // The arrays have static storage, so the returned spans stay valid for the whole run.
    return kVehicles;
}

std::span<const DemoProduct> demoProducts()
{
    return kProducts;
}

std::span<const DemoDepositCard> demoDepositCards()
{
    return kDepositCards;
}

} // namespace central
