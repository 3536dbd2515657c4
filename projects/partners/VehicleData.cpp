/*
 * Builds the vehicle service's request block from a typed plate and reads the service's
 * unscrambled reply into extra fields and the panel's values. vehiclePlate filters the plate,
 * vehicleRequestBlock puts the project code and the zero-filled customer id before it,
 * readVehicleReply sorts a reply into data, refusal or still pending, and vehicleTick decides each
 * poll of the dialog. Every reply name is looked up in one table that sends it either to an extra
 * field or to a member of VehicleFields.
 */
#include "VehicleData.h"

#include <QStringList>

namespace projects::partners {
namespace {

// Extra field 1 must have at least five characters, dashes included: "AB12" is refused as a plate
// and "AB-12" is asked.
constexpr int kMinPlateLength = 5;
constexpr int kCustomerIdDigits = 6;

// The service's names of the vehicle data and the extra field (1 to 8) each fills; 0 for the
// values the panel shows without keeping them in an extra field.
struct VehicleName {
    const char *name;
    int extraField;
    QString VehicleFields::*value;
};

// A name missing from this table, "kenteken" among them, is ignored, so a reply never fills extra
// field 1.
constexpr VehicleName kVehicleNames[] = {
    {"APK vervaldatum", 2, nullptr}, {"Uitvoering", 5, nullptr},
    {"Transmissie", 6, nullptr},     {"Kleur", 7, nullptr},
    {"Bouwjaar", 8, nullptr},        {"prijs", 0, &VehicleFields::price},
    {"inruilwaarde", 0, &VehicleFields::exchangePrice}, {"CO2", 0, &VehicleFields::co2},
};

// Names compare case-insensitively and the first match wins. A positive extra field is counted
// from 1, so Kleur (7) lands in extras[6]; only entries with 0 go through the member pointer.
void assign(VehicleFields &fields, const QString &name, const QString &value)
{
    for (const VehicleName &entry : kVehicleNames) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) != 0)
            continue;
        if (entry.extraField > 0)
            fields.extras[std::size_t(entry.extraField - 1)] = value;
        else
            fields.*(entry.value) = value;
        return;
    }
}

} // namespace

std::string vehiclePlate(const QString &extraField1)
{
    std::string plate;
    for (const QChar c : extraField1)
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            plate += char(c.unicode());
    return plate;
}

std::string vehicleRequestBlock(std::string_view projectCode, long long customerId, std::string_view plate)
{
    // A negative id is sent as 0. An id longer than six digits stays whole, so 12345678 gives
    // eight digits and the block grows by two.
    std::string id = std::to_string(customerId < 0 ? 0 : customerId);
    if (id.size() < kCustomerIdDigits)
        id.insert(0, kCustomerIdDigits - id.size(), '0');
    return std::string(projectCode) + id + std::string(plate);
}

VehicleReply readVehicleReply(std::string_view unscrambled)
{
    const QString text = QString::fromLatin1(unscrambled.data(), qsizetype(unscrambled.size()));
    VehicleReply reply;
    // Any "|;" makes the reply data, even when only one pair follows. A segment without '=', or
    // one that starts with '=', is skipped.
    if (text.contains(QStringLiteral("|;"))) {
        reply.kind = VehicleReply::Kind::Data;
        for (const QString &line : text.split(QStringLiteral("|;"))) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                assign(reply.fields, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
        return reply;
    }
    // Without a separator, a text holding "kenteken=" in any case stays Pending, the default kind.
    // Anything else is a refusal, the empty text included.
    if (!text.toLower().contains(QStringLiteral("kenteken="))) {
        reply.kind = VehicleReply::Kind::Refused;
        reply.text = text;
        reply.invalidPlate = text.contains(QStringLiteral("ongeldig"), Qt::CaseInsensitive);
    }
    return reply;
}

VehicleTick vehicleTick(int tick, const QString &extraField1)
{
    // The tick is checked before the plate, so tick 21 gives up even on a short plate. Ticks up to
    // and including 20 may still ask.
    if (tick > kVehicleMaxTicks)
        return VehicleTick::GiveUp;
    if (extraField1.size() < kMinPlateLength)
        return VehicleTick::InvalidPlate;
    return VehicleTick::Ask;
}

} // namespace projects::partners
