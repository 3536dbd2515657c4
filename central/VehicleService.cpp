// The vehicle service: a licence plate's data from the demo registry, as one scrambled text of
// name=value lines joined by "|;".
#include "DemoDataPartners.h"
#include "HandlerSupport.h"

#include <algorithm>

namespace central {
namespace {

// The unscrambled block begins with a six-character project code and a six-character customer id;
// everything after these twelve characters is taken as the plate.
constexpr std::size_t kProjectLength = 6;
constexpr std::size_t kCustomerIdLength = 6;
constexpr std::size_t kMaxPlateLength = 12;

// Accepts 1 to 12 characters, each an uppercase ASCII letter or a digit: "AB12CD" passes, while
// "ab-12" and the empty plate fail.
bool isPlate(std::string_view plate)
{
    return !plate.empty() && plate.size() <= kMaxPlateLength && std::all_of(plate.begin(), plate.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Joins the name=value pairs in the fixed order of the table, putting "|;" only between pairs, so
// there is no separator before the first pair or after the last.
std::string vehicleText(const DemoVehicle &v)
{
    const std::pair<std::string_view, std::string_view> fields[] = {
        {"kenteken", v.plate},         {"APK vervaldatum", v.inspectionDate}, {"Uitvoering", v.version},
        {"Transmissie", v.transmission}, {"Kleur", v.colour},                  {"Bouwjaar", v.yearOfBuild},
        {"prijs", v.price},            {"inruilwaarde", v.exchangePrice},     {"CO2", v.co2},
    };
    std::string text;
    for (const auto &[name, value] : fields) {
        if (!text.empty())
            text += "|;";
        text.append(name).append("=").append(value);
    }
    return text;
}

} // namespace

Reply CentralService::vehicle(std::string_view target) const
{
    // Project code, customer id (six digits for the demo's customers), plate.
    const std::string block = m_scrambler.Unscramble(idOf(target));
    // A block of twelve characters or fewer leaves an empty plate, which isPlate then rejects; a
    // 13-character block leaves a one-character plate.
    const std::string_view plate = block.size() > kProjectLength + kCustomerIdLength
        ? std::string_view(block).substr(kProjectLength + kCustomerIdLength)
        : std::string_view();
    std::string text;
    if (!isPlate(plate)) {
        text = "Kenteken ongeldig";
    } else if (plate == kDemoPendingPlate) {
        text = "kenteken=" + std::string(plate);
    } else {
        const auto vehicles = demoVehicles();
        const auto found = std::find_if(vehicles.begin(), vehicles.end(),
                                        [&](const DemoVehicle &v) { return v.plate == plate; });
        // An unknown but well-formed plate gets the invalid-plate text with the plate and "niet
        // gevonden" appended.
        text = found == vehicles.end() ? "Kenteken ongeldig: " + std::string(plate) + " niet gevonden"
                                       : vehicleText(*found);
    }
    // Every outcome, rejections included, is scrambled and sent with status 200.
    return {200, m_scrambler.Scramble(text)};
}

} // namespace central
