// Demo rows of gift card conversion, card transfer and vouchers.
#include "DemoData.h"

#include "Dates.h"

namespace central {
namespace {

// A voucher page as the voucher service's pages look: a headline, the offer and the terms.
std::string voucherPage(const std::string &headline, const std::string &offer, const std::string &colour)
{
    return "<table width=\"340\" cellpadding=\"8\" style=\"background-color:" + colour
        + ";\"><tr><td><h2 style=\"color:#ffffff;\">" + headline + "</h2></td></tr>"
          "<tr><td style=\"background-color:#ffffff;\"><p style=\"font-size:14pt;\"><b>" + offer + "</b></p>"
          "<p style=\"font-size:9pt;color:#555555;\">Eenmaal te verzilveren bij de deelnemende winkels.</p>"
          "</td></tr></table>";
}

} // namespace

void seedGiftDemoData(Store &store, const protocol::Timestamp &today)
{
    const std::string day = isoDate(today);
    // The gift shop converts used gift cards; its card 200006 is one.
    store.setProjectSetting("220200", "SW_CANCONVERTGIFTCARD", "1");
    CardRecord used;
    used.cardNumber = 200006;
    used.projectCode = "220200";
    used.cardCode = "2202000006";
    used.cardType = kGiftCard;
    used.organizationId = 3;
    used.transactionCount = 2;
    used.firstTransactionDate = addDays(day, -60);
    used.lastTransactionDate = addDays(day, -2);
    used.expiryDate = addDays(day, 300);
    used.giftCardType = 1;
    store.addCard(used);

    // A new barcode card of the chip shop, for a chip card's account to move to.
    CardRecord fresh;
    fresh.cardNumber = 330004;
    fresh.projectCode = "220300";
    fresh.cardCode = "2203000004";
    fresh.organizationId = 1;
    store.addCard(fresh);

    // Vouchers of the demo shop; their codes are those of the demo deployment's voucher key.
    store.addVoucher({5001, "220100", "EC2A60DACF9A77",
                      voucherPage("Verjaardagsvoucher", "250 bonuspunten op uw pas", "#1b5e9b"), 250, 100001, -1, ""});
    store.addVoucher({5002, "220100", "7A3C99E8E54647",
                      voucherPage("Filiaalactie", "10% korting in de vestiging Centrum", "#9b1b5e"), 100, 100001, 123,
                      ""});
    store.addVoucher({5003, "220100", "3083CD45AFDF57", voucherPage("Welkomstvoucher", "50 punten", "#2e7d32"), 50,
                      100002, -1, addDays(day, -5) + " 10:15:00"});
    store.addVoucher({6001, "220200", "7A3C99F8E44647",
                      voucherPage("Cadeauvoucher", "Gratis inpakservice", "#ef6c00"), 0, 0, -1, ""});
}

} // namespace central
