#pragma once

#include <QString>

#include <array>
#include <string>
#include <string_view>

namespace projects::partners {

inline constexpr std::string_view kVehiclePath = "/SW2012/Automotive/Automotive.dll/?id=";
inline constexpr int kVehicleTickMs = 2000;
inline constexpr int kVehicleMaxTicks = 20;

// The plate as the vehicle service takes it: only the letters A to Z and the digits of extra
// field 1, in order.
std::string vehiclePlate(const QString &extraField1);
// The request block before scrambling: project code, customer id zero-filled to six, plate.
std::string vehicleRequestBlock(std::string_view projectCode, long long customerId, std::string_view plate);

// The vehicle's data as the service names it, and where it goes.
struct VehicleFields {
    // Extra fields 1 to 8 (index 0 to 7); only 2 and 5 to 8 are filled by the service.
    std::array<QString, 8> extras;
    QString price;         // "prijs"
    QString exchangePrice; // "inruilwaarde"
    QString co2;           // "CO2"
};

// One reply of the vehicle service, unscrambled.
struct VehicleReply {
    enum class Kind {
        Data,     // the vehicle's data arrived
        Refused,  // the service refused: `text` says why
        Pending,  // the service is still fetching: ask again at the next tick
    };
    Kind kind = Kind::Pending;
    VehicleFields fields;
    QString text;              // the refusal
    bool invalidPlate = false; // the refusal names the plate invalid ("ongeldig")
};

// Pure: "|;"-separated name=value lines are data; a text without "kenteken=" is a refusal.
VehicleReply readVehicleReply(std::string_view unscrambled);

// One tick of the vehicle query: what the dialog does.
enum class VehicleTick { GiveUp, InvalidPlate, Ask };
VehicleTick vehicleTick(int tick, const QString &extraField1);

} // namespace projects::partners
