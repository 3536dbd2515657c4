#pragma once

#include "Records.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// Demo rows of the partner services: a vehicle registry of a few plates, a product list and the
// deposit machine's cards. Nothing here comes from an outside registry.
struct DemoVehicle {
    std::string_view plate; // letters A-Z and digits, as the terminal sends it
    std::string_view inspectionDate, version, transmission, colour, yearOfBuild, price, exchangePrice, co2;
};

struct DemoProduct {
    int priceList;
    std::string_view code; // ten digits
    int id;
    std::string_view name;
    std::string_view description;
    int price; // cents; below 0 for a product that only credits
    int rewardPercentage;
    int vat;
};

struct DemoDepositCard {
    std::string_view code; // the code as the deposit service keeps it (16 characters)
    int points;
};

// A plate the registry never finishes fetching (the terminal asks again until it gives up).
inline constexpr std::string_view kDemoPendingPlate = "ZZ999Z";

std::span<const DemoVehicle> demoVehicles();
std::span<const DemoProduct> demoProducts();
std::span<const DemoDepositCard> demoDepositCards();

class Store;
// The partners' demo stations, each a copy of the demo shop's settings (`shopSettings`) with its
// own: the garage with vehicle data (220110, station GARAGE001), the car-credit programme with
// product scanning (130128, PISTON001) and the deposit-machine project (131016, DEPOSIT01); their
// customers and cards. Part of the seed's transaction.
void seedPartnerDemoData(Store &store, const std::vector<Setting> &shopSettings, const std::string &today);

} // namespace central
