// The vehicle service's reply as the vehicle dialog reads it: trimmed, unscrambled, split.
#include "FuzzSupport.h"

#include <ReplyList.h>
#include <VehicleData.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The reply is trimmed before it is unscrambled, and only the plain text reaches the reader.
    const std::string plain = fuzz::demoScrambler().Unscramble(protocol::trimmed(fuzz::textOf(data, size)));
    const projects::partners::VehicleReply reply = projects::partners::readVehicleReply(plain);
    using Kind = projects::partners::VehicleReply::Kind;
    // Data replies are split at "|;", so no extra may still hold that separator; extras[0] must
    // stay empty, which keeps the plate as typed.
    if (reply.kind == Kind::Data) {
        for (const QString &value : reply.fields.extras)
            fuzz::require(!value.contains(QStringLiteral("|;")), "one value each");
        fuzz::require(reply.fields.extras[0].isEmpty(), "the plate stays as typed");
    } else {
        // A refusal shows text that must not hold the data separator, and a pending reply shows no
        // text at all.
        fuzz::require(reply.kind != Kind::Refused || !reply.text.contains(QStringLiteral("|;")), "refusals hold no data");
        fuzz::require(reply.kind != Kind::Pending || reply.text.isEmpty(), "no text while fetching");
    }
    return 0;
}
