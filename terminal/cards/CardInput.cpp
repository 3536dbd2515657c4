#include "CardInput.h"

#include "CardProjectRules.h"
#include "LookupTexts.h"

#include <CodePage.h>
#include <Stamps.h>

namespace terminal {
namespace {

using Action = CardInputDecision::Action;

bool scrambledBarcodes(int barcodeType)
{
    return barcodeType == 2 || barcodeType == 3;
}

CardInputDecision lookup(CardLookupRequest request)
{
    return {Action::Lookup, std::move(request), std::nullopt};
}

CardInputDecision ignore()
{
    return {};
}

} // namespace

CardInputDecision CardDataReceived(const QString &data, const CardInputContext &context,
                                   const BarcodeHelper &barcodes)
{
    const CardProjectRule &rule = cardProjectRule(context.projectCode);
    if (rule.ignoreWhileRegistering && context.registrationBeingTyped)
        return ignore();
    if (rule.rawCardData)
        return lookup({context.projectCode, std::string(kUnknownCardNumber), toWire(data)});

    QString cleaned = data;
    cleaned.remove(QLatin1Char('#')).remove(QLatin1Char('*'));
    if (context.projectCode.empty())
        return ignore();
    const std::string code = toWire(cleaned);

    const bool decodes = scrambledBarcodes(context.barcodeType)
        || (rule.decodesFourteenCharacters && code.size() == BarcodeHelper::kCodeLength);
    const auto decoded = decodes ? barcodes.decode(code) : std::nullopt;
    if (!decoded)
        return lookup({context.projectCode, std::string(kUnknownCardNumber), code});
    if (decoded->projectCode != context.projectCode)
        return {Action::MessageBox, {}, lookuptexts::invalidProjectMessage(context.language)};
    return lookup({context.projectCode, protocol::zeroFill(decoded->cardNumber, 6), std::string(protocol::kNoCardCode)});
}

CardInputDecision prepareLookup(const CardLookupRequest &request, const CardInputContext &context,
                                const BarcodeHelper &barcodes)
{
    const CardProjectRule &terminalRule = cardProjectRule(context.projectCode);
    if (terminalRule.ignoreWhileRegistering && context.registrationBeingTyped)
        return ignore();

    CardLookupRequest prepared = request;
    if (scrambledBarcodes(context.barcodeType) && prepared.cardCode.size() == BarcodeHelper::kCodeLength
        && prepared.cardNumber == kUnknownCardNumber) {
        // A card code that is no 14-digit barcode is looked up as it is.
        if (const auto decoded = barcodes.decode(prepared.cardCode)) {
            if (decoded->projectCode != context.projectCode)
                return {Action::MessageBox, {}, lookuptexts::invalidProjectMessage(context.language)};
            prepared.cardNumber = decoded->cardNumber;
            prepared.cardCode = std::string(protocol::kNoCardCode);
        }
    }

    const std::string_view replacement = cardProjectRule(prepared.projectCode).lookUpAs;
    if (!replacement.empty())
        prepared.projectCode = std::string(replacement);

    if (!terminalRule.acceptsEveryProject && prepared.projectCode != context.projectCode)
        return {Action::StatusRefusal, {}, lookuptexts::invalidProjectStatus(context.language)};
    return lookup(std::move(prepared));
}

std::optional<CardLookupRequest> handLookupRequest(const QString &projectField, const QString &cardNumberField)
{
    bool ok = false;
    const qlonglong number = cardNumberField.trimmed().toLongLong(&ok);
    if (!ok || number <= 0)
        return std::nullopt;
    return CardLookupRequest{toWire(projectField.trimmed()), protocol::zeroFill(number, 6),
                             std::string(protocol::kNoCardCode)};
}

} // namespace terminal
