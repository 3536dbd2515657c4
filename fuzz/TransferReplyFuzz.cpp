// The card transfer services' replies, as both transfer dialogs show them.
#include "FuzzSupport.h"

#include <CardTransfer.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    // For any reply, the texts both dialogs show must start with "Conversie ", and each must be
    // the done text exactly when transferSucceeded accepts the reply, so neither dialog can show
    // success the check refused.
    const bool done = transactions::cards::transferSucceeded(text);
    const QString doneText = QStringLiteral("Conversie is uitgevoerd!");
    for (const QString &shown :
         {transactions::cards::chipTransferResult(text), transactions::cards::partnerTransferResult(text)}) {
        fuzz::require(shown.startsWith(QStringLiteral("Conversie ")), "every reply shows the transfer's outcome");
        fuzz::require(done == (shown == doneText), "done exactly when the service said ok");
    }
    return 0;
}
