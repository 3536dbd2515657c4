#include "DemoDataPartners.h"

#include <array>

namespace central {
namespace {

constexpr std::array kVehicles{
    DemoVehicle{"AB12CD", "01-03-2027", "1.6 Comfort", "Handgeschakeld", "Blauw", "2018", "24500", "9800", "118"},
    DemoVehicle{"12XYZ3", "15-11-2026", "Electric Long Range", "Automaat", "Wit", "2021", "48900", "31000", "0"},
    DemoVehicle{"GH456J", "30-06-2027", "2.0 TDI Business", "Automaat", "Grijs", "2016", "36750", "7200", "139"},
};

constexpr std::array kProducts{
    DemoProduct{0, "1000000001", 501, "Wasbeurt extra", "Wasstraat programma 3", 1500, 4, 21},
    DemoProduct{0, "1000000002", 502, "Tegoedbon 5 euro", "Tegoed op de spaarpas", -500, 0, 0},
    DemoProduct{0, "1000000003", 503, "Onderhoudsbeurt", "Prijs volgens werkorder", 0, 0, 21},
    DemoProduct{0, "1000000004", 504, "Ruitenwisserset", "Voor en achter", 2995, 10, 21},
    DemoProduct{7, "1000000001", 701, "Wasbeurt (lijst 7)", "Wasstraat programma 3", 1250, 4, 21},
};

// The loyalty card number is the six characters from position 11 of the kept code.
constexpr std::array kDepositCards{
    DemoDepositCard{"0131016001100001", 400},
    DemoDepositCard{"0131016001100002", 25},
};

} // namespace

std::span<const DemoVehicle> demoVehicles()
{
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
