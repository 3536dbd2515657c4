// The scrambled card barcode: decoding any text, and encoding whatever decodes back to itself.
#include "FuzzSupport.h"

#include <BarcodeHelper.h>
#include <Stamps.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Built once per process from the demo deployment and shared by every input.
    static const terminal::BarcodeHelper codec = terminal::BarcodeHelper::fromDeployment(fuzz::demoDeployment());
    const std::string_view text = fuzz::textOf(data, size);

    const auto decoded = codec.decode(text);
    // Decoding succeeds exactly when the text is a fourteen-digit code, which also makes the
    // indexing of text[12] and text[13] below stay in range.
    fuzz::require(decoded.has_value() == terminal::isFourteenDigitCode(text), "only 14 digits decode");
    (void)codec.check(text, "220100");
    if (decoded) {
        // The decoded code's last two digits are passed back as the digit arguments, so
        // re-encoding must reproduce the input text exactly.
        const auto again = codec.encode(decoded->cardNumber, decoded->projectCode, text[12] - '0', text[13] - '0');
        fuzz::require(again == std::optional<std::string>(std::string(text)), "encoding inverts decoding");
    }

    // "card number,project code": what the terminal prints on a card.
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view number = text.substr(0, comma);
        const std::string_view project = text.substr(comma + 1);
        // Encoding may refuse the pair, but when it accepts it, decoding must return the number
        // zero-filled to six digits and the same project text.
        if (const auto code = codec.encode(number, project)) {
            const auto back = codec.decode(*code);
            fuzz::require(back && back->cardNumber == protocol::zeroFill(number, 6) && back->projectCode == project,
                          "decoding inverts encoding");
        }
    }
    return 0;
}
