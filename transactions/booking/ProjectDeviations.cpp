/*
 * Holds the table of per-project exceptions and merges every row that applies to one project code,
 * organisation and terminal number into a single ProjectDeviations. projectDeviations walks the
 * rows in table order, filters them with listed and folds each match in with merge.
 * projectDeviationCodes lists the table's codes. terminalNumber turns a terminal code into the
 * number the rows are filtered by.
 */
#include "ProjectDeviations.h"

#include <ProjectCodeList.h>
#include <ReplyList.h>

#include <array>
#include <span>
#include <string>

namespace transactions {
namespace {

// A row applies to its project, and, when given, only at one of its organisations and only on
// one of its terminal numbers. Several rows of a project merge.
struct DeviationRow {
    std::string_view projectCode;
    std::span<const int> organisations{};
    std::span<const int> terminalNumbers{};
    ProjectDeviations deviations{};
};

constexpr std::array kOrganisation3{3};
constexpr std::array kOrganisation4{4};
constexpr std::array kTerminals6And7{6, 7};
constexpr std::array kUpgradeOrganisations{4, 16, 22, 32, 36, 41, 65, 68, 77};
constexpr std::array kFixedAmountOrganisations{74, 90};

// Rows of one project combine. Project 141103 at organisation 4 gets upgradeKeyPad and
// upgradeButton, at organisation 74 upgradeKeyPad and a fixed amount of 50, and elsewhere only
// upgradeKeyPad. Project 650101 at organisation 4 gets barcode entry only on terminals 6 and 7.
const std::array kRows = {
    DeviationRow{"010424", {}, {}, {.noChipPrecheck = true}},
    DeviationRow{"020704", {}, {}, {.noChipPrecheck = true}},
    DeviationRow{"021119", {}, {}, {.barReply = true}},
    DeviationRow{"021120", {}, {}, {.barReply = true}},
    DeviationRow{"021220", {}, {}, {.addRefusedFromBalance = 500, .commitRange = ValueRange{500, 7000}}},
    DeviationRow{"090211", {}, {}, {.multipliesAddsBy100 = true}},
    DeviationRow{"090404", {}, {}, {.pelicanBonus = true}},
    DeviationRow{"100298", {}, {}, {.noChipPrecheck = true}},
    DeviationRow{"101216", {}, {}, {.noChipPrecheck = true}},
    DeviationRow{"102080", {}, {}, {.keepsHeaderOnReset = true}},
    DeviationRow{"120212", {}, {}, {.noChipWrite = true}},
    DeviationRow{"130128", {}, {}, {.noAddDirectionLabel = true}},
    DeviationRow{"130327", {}, {}, {.noChipPrecheck = true}},
    DeviationRow{"131016", {}, {}, {.depositDeduction = true}},
    DeviationRow{"141103", {}, {}, {.upgradeKeyPad = true}},
    DeviationRow{"141103", kUpgradeOrganisations, {}, {.upgradeButton = true}},
    DeviationRow{"141103", kFixedAmountOrganisations, {}, {.fixedAmount = 50}},
    DeviationRow{"181016", {}, {}, {.pointsLabel = true}},
    DeviationRow{"300019", {}, {}, {.giftTopUpRange = ValueRange{2000, 20000}}},
    DeviationRow{"300024", {}, {}, {.hidesSaveLinkCancel = true, .noResultPanel = true}},
    DeviationRow{"650101", kOrganisation3, {},
                 {.barcodeEntry = true, .barcodeLength = 13, .barcodeStart = 8, .barcodeCount = 5}},
    DeviationRow{"650101", kOrganisation4, kTerminals6And7, {.barcodeEntry = true}},
    DeviationRow{"650104", {}, {},
                 {.barcodeEntry = true,
                  .barcodeLength = 16,
                  .barcodeStart = 12,
                  .barcodeCount = 5}},
    DeviationRow{"650106", {}, {}, {.categoryDialog = true}},
    DeviationRow{"650121", {}, {}, {.zeroValueAllowed = true}},
    DeviationRow{"800002", {}, {}, {.hidesSaveLinkCancel = true, .noResultPanel = true}},
    DeviationRow{"900405", {}, {},
                 {.kolibriGate = true, .noChipPrecheck = true, .receiptNoteOnSubtract = true,
                  .partnerCardTransfer = true}},
    DeviationRow{"900406", {}, {}, {.smallCardsWholeNumbers = true, .linkedCards = true}},
};

// An empty list places no limit, so a row without organisations or terminal numbers fits any. The
// caller's default of 0 matches only empty lists or a listed 0.
bool listed(std::span<const int> values, int value)
{
    if (values.empty())
        return true;
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// Fills the optional only when the row sets it, so a later matching row overrides an earlier one
// and a row without the value keeps what was merged.
template <typename T>
void take(std::optional<T> &into, const std::optional<T> &from)
{
    if (from)
        into = from;
}

void merge(ProjectDeviations &d, const ProjectDeviations &r)
{
    // Flags only ever turn on: once a matching row sets one, no later row clears it.
    d.pointsLabel |= r.pointsLabel;
    d.noAddDirectionLabel |= r.noAddDirectionLabel;
    d.keepsHeaderOnReset |= r.keepsHeaderOnReset;
    take(d.addRefusedFromBalance, r.addRefusedFromBalance);
    d.smallCardsWholeNumbers |= r.smallCardsWholeNumbers;
    d.barcodeEntry |= r.barcodeEntry;
    // The barcode layout is taken as a whole when the row gives a length, so start and count never
    // mix from different rows. A row with only barcodeEntry keeps the layout merged so far.
    if (r.barcodeLength > 0) {
        d.barcodeLength = r.barcodeLength;
        d.barcodeStart = r.barcodeStart;
        d.barcodeCount = r.barcodeCount;
    }
    d.upgradeButton |= r.upgradeButton;
    d.upgradeKeyPad |= r.upgradeKeyPad;
    take(d.fixedAmount, r.fixedAmount);
    d.multipliesAddsBy100 |= r.multipliesAddsBy100;
    take(d.giftTopUpRange, r.giftTopUpRange);
    d.categoryDialog |= r.categoryDialog;
    d.zeroValueAllowed |= r.zeroValueAllowed;
    d.pelicanBonus |= r.pelicanBonus;
    d.hidesSaveLinkCancel |= r.hidesSaveLinkCancel;
    take(d.commitRange, r.commitRange);
    d.kolibriGate |= r.kolibriGate;
    d.depositDeduction |= r.depositDeduction;
    d.noChipPrecheck |= r.noChipPrecheck;
    d.noChipWrite |= r.noChipWrite;
    d.linkedCards |= r.linkedCards;
    d.barReply |= r.barReply;
    d.noResultPanel |= r.noResultPanel;
    d.receiptNoteOnSubtract |= r.receiptNoteOnSubtract;
    d.partnerCardTransfer |= r.partnerCardTransfer;
}

} // namespace

ProjectDeviations projectDeviations(std::string_view projectCode, int organisation, int terminalNumber)
{
    ProjectDeviations merged;
    for (const DeviationRow &row : kRows)
        if (row.projectCode == projectCode && listed(row.organisations, organisation)
            && listed(row.terminalNumbers, terminalNumber))
            merge(merged, row.deviations);
    return merged;
}

int terminalNumber(std::string_view terminalCode)
{
    // Checked first because substr(1) on an empty view would throw std::out_of_range.
    if (terminalCode.empty())
        return 0;
    return protocol::toIntDefault(terminalCode.substr(1), 0);
}

std::vector<std::string_view> projectDeviationCodes()
{
    return projects::projectCodesOf(kRows, &DeviationRow::projectCode);
}

} // namespace transactions
