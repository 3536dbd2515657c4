/*
 * Runs one booking from commit to result. Book checks the gate and the value, optionally checks
 * the chip's security code, and asks the gift-card dialogs. It converts cents to points on
 * club2control terminals and builds the block with bookingFieldsFor, plus a linked-card block from
 * linkedCardFields. The chip is written before sending and deposit points are deducted.
 * sendJournaled then sends the linked booking first and the main booking second, recording each in
 * the journal before it leaves and settling it from the reply or the exception. The reply selects
 * one end: visit, booked (shown through bookedView), refused, or outcome unknown. Every end where
 * the service booked nothing writes the chip back and reports any deducted deposit points.
 */
#include "BookingFlow.h"

#include "BookingConversions.h"
#include "BookingMessages.h"
#include "ChipBookingWrite.h"
#include "ConfirmAmount.h"
#include "ProjectDeviations.h"
#include "VisitResult.h"

#include <ChipBookingRecord.h>
#include <CodePage.h>
#include <MainLoopRules.h>
#include <ServiceClient.h>
#include <sounds/Sounds.h>
#include <Stamps.h>
#include <TerminalSettings.h>
#include <TokenForms.h>
#include <Trace.h>
#include <UncheckedBookings.h>

#include <fstream>
#include <CardTypes.h>

namespace transactions {
namespace {

using protocol::kGiftCard;
using protocol::kCompanyCard;
using protocol::kMasterCard;
// Used by bookedView: on linked-card projects, cards up to this number show booked amount and
// balance as plain integers, not currency.
constexpr long long kPlainResultCards = 99999; // linked-card project: results as plain integers
constexpr int kBookedBeepHz = 3000;
constexpr int kBookedBeepMs = 5;
constexpr int kAutomaticChipBooking = -1; // the chip card state of a booking the chip already carries
constexpr int kChipCardFromChip = 1;      // the card was read from the inserted chip

// Called once per booking, so the linked and main blocks carry the same stamp.
protocol::Timestamp timestampOf(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

void playDialog()
{
    framework::sounds::play(QStringLiteral("dialog"));
}

// A refusal: red main status (nothing keeps its text), copied to the panel, sound "dialog".
void refuse(BookingScreen &screen, const std::optional<QString> &text)
{
    screen.setMainStatus(text, true);
    screen.setPanelStatus(screen.mainStatus());
    playDialog();
}

// The digits of a text read as one number ("€ 12,34" -> 1234).
long long digitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    bool ok = false;
    const long long value = digits.toLongLong(&ok);
    return ok ? value : 0;
}

bool chipPrecheckApplies(const terminal::TerminalSettings &s, const ProjectDeviations &d, const BookingCard &card)
{
    // Only for reader types other than 2 and 4, when the project does not opt out, without
    // CamScanner, and while chipCardState is still 0.
    return s.cardreadertype != 2 && s.cardreadertype != 4 && !d.noChipPrecheck && !s.CamScanner
        && card.chipCardState == 0;
}

bool chipWriteApplies(const terminal::TerminalSettings &s, const ProjectDeviations &d, const BookingCard &card)
{
    // The membership renewal's fee: the card-inserted sequence has written the chip already.
    return s.club2control && !s.isEntrance() && card.cardType != kMasterCard && card.previousCardType != kMasterCard
        && !d.noChipWrite && !card.masterCardLookup && card.chipCardState != kAutomaticChipBooking;
}

std::string securityCodeCommand(const BookingPorts &ports, const terminal::TerminalSettings &s)
{
    // When no chipSecurityCode port is set, the command is built from an empty code. The trace
    // logs the output of tracedCommand, not the raw command.
    const std::string code = ports.chipSecurityCode ? ports.chipSecurityCode(s.ProjectCode) : std::string();
    const std::string command = devices::presentCodeCommand(code);
    protocol::Trace("Execute PCSC: " + devices::tracedCommand(command));
    return command;
}

std::string transmitted(ChipReader &chip, const std::string &command)
{
    // No response from the chip is normalised as an empty string.
    return devices::normalisedResponse(chip.transmit(command).value_or(std::string()));
}

// Chip pre-check: the card must accept the security code ("9000", read without its zeros).
bool chipAcceptsCode(const BookingPorts &ports, const terminal::TerminalSettings &s)
{
    return devices::codeAccepted(transmitted(*ports.chip, securityCodeCommand(ports, s)));
}

// The service did not book: the chip goes back to its previous block; when it cannot, the status
// line says that card and service now differ, and the journal keeps the card on record. False then.
bool setChipBack(BookingScreen &screen, const BookingPorts &ports, const std::optional<std::string> &block,
                 const BookingFields &fields, const QDateTime &now, int language)
{
    // Without a previous block nothing was written, which counts as success. Only a failed
    // putChipBack reaches the journal entry and the notice.
    if (!block || putChipBack(*ports.chip, *block))
        return true;
    protocol::Trace("Chip balance block not written back");
    if (ports.journal)
        ports.journal->chipMayDiffer(fields.projectCode, fields.cardNumber, now);
    const QString shown = screen.mainStatus();
    const QString notice = bookingtexts::kChipNotSetBack.pick(language);
    // The notice is appended, so the reason the booking failed stays on the status line in front
    // of it.
    screen.setMainStatus(shown.isEmpty() ? notice : shown + u' ' + notice, true);
    screen.setPanelStatus(screen.mainStatus());
    return false;
}

void writeDevelopmentTrace(const std::string &path, const std::string &stampedBlock)
{
    // An empty path disables the trace. Otherwise the file is truncated, so it holds only the
    // latest stamped block.
    if (path.empty())
        return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << stampedBlock;
}

// The journal's view of one request: no token, no block, nothing secret.
JournalBooking journalBooking(const BookingFields &f, bool visit, bool valueInCents, const QDateTime &now,
                              bool chipWritten = false)
{
    // A visit is recorded as a visit whatever the add flag says.
    const JournalKind kind = visit ? JournalKind::Visit : (f.add ? JournalKind::Add : JournalKind::Subtract);
    return {f.cardNumber, f.projectCode, kind, f.value, valueInCents, now, chipWritten};
}

// A reply that is neither a success nor a refusal leaves the outcome unknown, here as in Book.
JournalOutcome journalOutcome(const BookingReply &reply)
{
    if (reply.success)
        return JournalOutcome::Booked;
    // serviceCodeText with language 0 and an empty amount only tests whether the code is a known
    // refusal; its text is not used.
    if (reply.error || serviceCodeText(reply.code, 0, QString()))
        return JournalOutcome::Refused;
    return JournalOutcome::Unknown;
}

// Sends one request with its journal entry: on record before it leaves, settled by the reply or
// by the failure.
BookingReply sendJournaled(const BookingPorts &ports, const std::string &request, const JournalBooking &booking,
                           bool barReply)
{
    // The record exists before post is called, so a throw still leaves the request on record. Each
    // path settles it exactly once.
    JournalRecord record(ports.journal, booking);
    try {
        BookingReply reply = parseBookingReply(ports.transport->post(request), barReply);
        const JournalOutcome outcome = journalOutcome(reply);
        // The service's code is kept only for a refusal; otherwise 0 is stored.
        record.settle(outcome, outcome == JournalOutcome::Refused ? reply.code : 0);
        return reply;
    } catch (const protocol::ServiceError &error) {
        // Only NotSent proves the request never left. Every other failure is unknown, and the
        // rethrow lets Book choose the screen.
        record.settle(error.kind() == protocol::ServiceError::Kind::NotSent ? JournalOutcome::NotSent
                                                                            : JournalOutcome::Unknown);
        throw;
    }
}

// Deducts a redemption's points at the deposit machine, on record in the journal as a booking
// is. A refusal or a failed call shows on the status lines and ends the booking: nothing was
// booked anywhere (a call without a reply stays unknown in the journal until it is checked).
bool depositDeducted(const BookingPorts &ports, BookingScreen &screen, const BookingFields &f, const QDateTime &now,
                     int language)
{
    // Recorded with the value as not in cents, before the deposit client is called.
    JournalRecord record(ports.journal, {f.cardNumber, f.projectCode, JournalKind::DepositDeduction, f.value, false, now});
    const QString reply = ports.gates->deductDepositPoints(int(f.value));
    if (reply.startsWith(QStringLiteral("ok:"))) {
        record.settle(JournalOutcome::Booked);
        return true;
    }
    // "error" is what the deposit client answers when the call itself failed.
    record.settle(reply == QStringLiteral("error") ? JournalOutcome::Unknown : JournalOutcome::Refused);
    protocol::Trace("Deposit deduction refused: " + reply.left(200).toStdString());
    // The main line puts a translated prefix in front of the deposit reply; the panel shows the
    // reply alone.
    screen.setMainStatus(bookingtexts::kDepositNotDeducted.pick(language) + reply, true);
    screen.setPanelStatus(reply);
    playDialog();
    return false;
}

// The deposit points are gone but the booking was not made, or may not have been.
void noteDeductionWithoutBooking(BookingScreen &screen, bool unknown, int language)
{
    protocol::Trace(unknown ? "Deposit points deducted, booking outcome unknown"
                            : "Deposit points deducted, booking not made");
    // unknown picks the text for a booking that may have been made; otherwise the text says it was
    // not made.
    const QString notice =
        (unknown ? bookingtexts::kDepositDeductedUnknown : bookingtexts::kDepositDeductedNotBooked).pick(language);
    const QString shown = screen.mainStatus();
    screen.setMainStatus(shown.isEmpty() ? notice : shown + u' ' + notice, true);
    screen.setPanelStatus(screen.mainStatus());
}

BookingOutcome ended(BookingOutcome::End end, long long value = 0, long long sponsorShare = 0)
{
    BookingOutcome o;
    o.end = end;
    o.value = value;
    o.sponsorShare = sponsorShare;
    return o;
}

// The request never left: nothing was booked, the same booking may be committed again.
BookingOutcome notSent(BookingScreen &screen, const protocol::ServiceError &error, int language, long long value)
{
    // Commit is re-enabled and busy cleared, so the same booking can be committed again.
    protocol::Trace(std::string("Booking not sent: ") + error.what());
    refuse(screen, bookingtexts::kNotSent.pick(language));
    screen.setBusy(false);
    screen.setCommit(CommitState::ShownEnabled);
    return ended(BookingOutcome::End::NotSent, value);
}

// The request left but no usable reply came: the service may have booked it. Nothing is resent;
// the panel stays locked until the card is looked up again, which shows the real balance.
// A chip written before sending stays as written: the staff are told that card and service may
// differ until the balance is checked.
BookingOutcome outcomeUnknown(BookingScreen &screen, const std::string &why, const terminal::TerminalSettings &s,
                              int language, long long value, bool chipWritten = false)
{
    protocol::Trace("Booking outcome unknown: " + why);
    // Entrance programs get the visit wording. When the chip was written, the text also says that
    // card and service may differ.
    QString text = (s.isEntrance() ? bookingtexts::kVisitOutcomeUnknown : bookingtexts::kOutcomeUnknown).pick(language);
    if (chipWritten)
        text += u' ' + chipWrittenText(language);
    refuse(screen, text);
    screen.setCommit(CommitState::DisabledShown);
    // With CamScanner the argument is false; lockUntilNextLookup receives the inverse of
    // CamScanner.
    screen.lockUntilNextLookup(!s.CamScanner);
    BookingOutcome o = ended(BookingOutcome::End::OutcomeUnknown, value);
    o.chipMayDiffer = chipWritten;
    return o;
}

} // namespace

BookingFields bookingFieldsFor(const BookingRequest &r, const terminal::TerminalSettings &s, long long value,
                               const GiftCardChoice &gift)
{
    // The reward type is chosen in order: "0" for a company card, "8" for an addition when
    // rewardpoints is set, otherwise the configured rewardtype. A linked card above the offset
    // books with 100 points per 100 units.
    const ProjectDeviations d = projectDeviations(s.ProjectCode, s.OrganizationId);
    const BookingCard &card = r.card;
    const bool linkedCard = d.linkedCards && card.cardNumber > kLinkedCardOffset;

    BookingFields f;
    f.cardNumber = card.cardNumber;
    f.add = r.add;
    f.balance = card.balance;
    f.value = value;
    f.note = terminal::toWire(gift.note, r.language);
    f.projectCode = s.ProjectCode;
    f.terminalCode = s.TerminalCode;
    if (card.cardType == kCompanyCard)
        f.rewardType = "0";
    else if (r.add && s.rewardpoints > 0)
        f.rewardType = "8";
    else
        f.rewardType = std::to_string(s.rewardtype);
    f.pointsPerUnit = linkedCard ? 100 : s.pointsperunit;
    f.rewardUnit = linkedCard ? 100 : s.rewardunit;
    f.requiredBalance = s.requiredbalance;
    f.employee = r.employee;
    f.cardType = card.cardType;
    f.customerId = card.customerId;
    f.amountInCents = !r.pointsInput && !r.categoryPoints;
    f.parentCard = card.parentCardNumber;
    f.organisationReward = s.hasorgreward;
    f.rewardPerCustomer = s.rewardpercustomer;
    // exactReward adds 1 for an exact reward and 2 for a master-card lookup, so both together give
    // 3.
    f.exactReward = (s.exactreward ? 1 : 0) + (card.masterCardLookup ? 2 : 0);
    f.serverComputesReward = !s.club2control;
    f.bonusA = r.bonusA;
    // A positive REFERRALPERCENTAGE replaces the request's second bonus.
    f.bonusB = s.REFERRALPERCENTAGE > 0 ? s.REFERRALPERCENTAGE : r.bonusB;
    f.giftCardType = gift.giftCardTypeIndex;
    // A company chosen from the list wins. An empty gift card with SW_GIFTCARDSPECS and no company
    // card (-1) sends "gift". Otherwise the gift choice's index is sent as text, which may be
    // "-1".
    if (r.companyListIndex > 0)
        f.company = std::to_string(r.companyListIndex);
    else if (gift.companyCardIndex == -1 && s.SW_GIFTCARDSPECS && card.cardType == kGiftCard && card.balance == 0)
        f.company = "gift";
    else
        f.company = std::to_string(gift.companyCardIndex);
    f.giftValidDays = s.SW_GIFTCARDVALIDDAYS;
    f.contribution = s.CONTRIBUTION;
    return f;
}

std::optional<BookingFields> linkedCardFields(const BookingFields &main, const ProjectDeviations &d)
{
    // Only subtractions on cards above kLinkedCardOffset book a linked card.
    if (!d.linkedCards || main.add || main.cardNumber <= kLinkedCardOffset)
        return std::nullopt;
    BookingFields linked = main;
    // The linked booking is an addition to the lower card number: a main subtraction of 400 on
    // card offset + 12 credits card 12 with 20 points, not in cents.
    linked.cardNumber = main.cardNumber - kLinkedCardOffset;
    linked.add = true;
    linked.value = linkedCardCredit(main.value);
    linked.amountInCents = false;
    return linked;
}

// Works only from its inputs and returns a view for the screen to show; nothing here touches the
// screen.
BookedView bookedView(const BookedInputs &in)
{
    const BookingRequest &r = *in.request;
    const terminal::TerminalSettings &s = *in.settings;
    const ProjectDeviations d = projectDeviations(s.ProjectCode, s.OrganizationId);
    const BookingCard &card = r.card;
    const int language = r.language;
    const FormatAmountFn &fa = in.formatAmount;
    const long long booked = in.reply.booked;
    const long long newBalance = in.reply.newBalance;

    BookedView v;
    v.action = (r.add ? bookingtexts::kAdded : bookingtexts::kSubtracted).pick(language);

    // Only for the sixty-five series with LEVELTYPE 3 or 4. An addition takes the booked amount
    // off the card's available points and a subtraction adds it back. The label is set only when
    // the language has a prefix.
    if (terminal::mainloop::isSixtyFiveSeries(s.ProjectCode) && (s.LEVELTYPE == 3 || s.LEVELTYPE == 4)) {
        const long long points = card.availablePoints + (r.add ? -booked : booked);
        v.availablePoints = int(points);
        if (const auto prefix = bookingtexts::kAvailablePoints.pickOrKeep(language))
            v.availablePointsLabel = *prefix + QString::number(points);
    }
    if (card.cardType == kGiftCard && fa)
        v.credit = fa(newBalance, true);

    const bool plainResults = d.linkedCards && card.cardNumber <= kPlainResultCards;
    if (!plainResults && r.currencyDisplay && fa) {
        // Language 2 formats amounts without the currency sign.
        const bool withCurrency = language != 2;
        v.transactionText = fa(booked, withCurrency);
        v.balanceText = fa(newBalance, withCurrency);
    } else {
        v.transactionText = QString::number(booked);
        v.balanceText = QString::number(newBalance);
    }
    if (!plainResults && in.sponsorShare > 0)
        v.sponsorText = amountOrInteger(in.sponsorShare, r.currencyDisplay, fa);

    v.lastTransaction = in.now.toString(QStringLiteral("d-M-yyyy hh:mm"));
    v.transactionCount = countedOneMore(in.before.transactionCount);

    long long totalSpent = card.totalSpent;
    // Only additions with SW_showtotalspent add the booked value to the totals. The previous total
    // text is read back as digits: "€ 12,34" plus 500 gives 1734, formatted.
    if (r.add && s.SW_showtotalspent) {
        totalSpent += in.value;
        v.totalSpent = totalSpent;
        if (fa)
            v.totalSum = fa(digitsOf(in.before.totalSum) + in.value, true);
    }

    if (!v.balanceText.isEmpty()) {
        v.clearHeader = true;
        if (const auto word = cardHeaderWord(card.cardType, language))
            v.cardHeader = *word + QString::number(card.cardNumber);
        // Levels apply only to card types 0 and 1, using the new balance and the updated total
        // spent.
        if (card.cardType == 0 || card.cardType == 1)
            v.level = ShowLevelAfterBooking(
                s.ProjectCode, {newBalance, totalSpent, s.OrganizationId, card.customerPercentage});
    }

    // A registered loyalty card with hidenawdata moves the result panel lower. Otherwise the panel
    // is taller only when a sponsor line is shown.
    if (s.hidenawdata && card.customerId != 0 && card.cardType == 1) {
        v.resultTop = 74;
        v.resultHeight = 150;
    } else {
        v.resultTop = 17;
        v.resultHeight = v.sponsorText ? 160 : 127;
    }
    v.resultVisible = !d.noResultPanel;
    // Projects with barReply show the reply's decimal values instead of the whole-number ones.
    v.exactBooked = d.barReply ? in.reply.bookedDecimal : double(booked);
    v.exactNewBalance = d.barReply ? in.reply.newBalanceDecimal : double(newBalance);
    return v;
}

BookingOutcome Book(const BookingRequest &r, const terminal::TerminalSettings &s, const BookingPorts &ports)
{
    using End = BookingOutcome::End;
    BookingScreen &screen = *ports.screen;
    const ProjectDeviations d = projectDeviations(s.ProjectCode, s.OrganizationId);
    const BookingCard &card = r.card;
    const int language = r.language;

    // The gate is checked before anything on the screen changes.
    if (d.kolibriGate && !ports.gates->kolibriBookingGate(r.add))
        return ended(End::Gated);

    screen.prepareToSend();
    long long value = r.enteredValue;
    // A value below 1 stops here unless the project allows zero; so does a card with a negative
    // balance. Commit and busy are not touched yet.
    if ((value < 1 && !d.zeroValueAllowed) || card.balance < 0)
        return ended(End::NotStarted, value);

    screen.setCommit(CommitState::DisabledShown);
    screen.setBusy(true);

    // The precheck only runs when the chip reader connects. A card that rejects the security code
    // ends the booking before any dialog appears or anything is written.
    if (chipPrecheckApplies(s, d, card) && ports.chip->connect() && !chipAcceptsCode(ports, s)) {
        protocol::Trace("Pas ongeldig of niet leesbaar");
        refuse(screen, bookingtexts::kCardUnreadable.pickOrKeep(language));
        screen.setBusy(false);
        return ended(End::StoppedFree, value);
    }

    GiftCardChoice gift{r.note, card.companyCardIndex, card.giftCardTypeIndex};
    // Only an empty gift card asks. The company dialog is preferred over the note dialog, and
    // either one edits gift in place.
    if (card.cardType == kGiftCard && card.balance == 0 && (s.showcompanies != 0 || s.SW_GIFTCARDSPECS)) {
        const bool confirmed = s.showcompanies != 0 ? ports.dialogs->giftCompanyDialog(gift)
                                                    : ports.dialogs->giftNoteDialog(gift);
        if (!confirmed) {
            playDialog();
            return ended(End::Stopped, value);
        }
    }

    long long sponsorShare = 0;
    bool valueInCents = r.centsEntry && !r.categoryPoints;
    // Cents are converted to points only on club2control terminals, for additions to cards other
    // than gift cards. From here the value is points, which the journal entry reflects.
    if (s.club2control && valueInCents && r.add && card.cardType != kGiftCard) {
        const PointsConversion points = convertToPoints(value, s.rewardunit, s.pointsperunit, s.SPONSORPERCENTAGE);
        value = points.value;
        valueInCents = false;
        sponsorShare = points.sponsorShare;
        if (points.tooSmall) {
            refuse(screen, bookingtexts::kInputTooSmall.pickOrKeep(language));
            screen.setCommit(CommitState::Hidden);
            screen.setBusy(false);
            return ended(End::StoppedFree, value, sponsorShare);
        }
    }
    // The bonus comes after any conversion: 100 becomes 110.
    if (d.linkedCards && r.add && card.cardNumber > kLinkedCardOffset)
        value = withTenPercentBonus(value);

    const BookingFields fields = bookingFieldsFor(r, s, value, gift);
    const std::optional<BookingFields> linked = linkedCardFields(fields, d);

    const QDateTime now = ports.clock->localNow();
    const protocol::Timestamp stamp = timestampOf(now);
    const std::string path(s.isEntrance() ? kVisitPath : kBookingPath);
    // Stamped and scrambled once, so the development trace and the sent request carry the same
    // block.
    const std::string stamped = protocol::bookingStampedBlock(*ports.scrambler, stamp, bookingBlock(fields));
    writeDevelopmentTrace(ports.developmentTraceFile, stamped);

    // The chip is written before the request leaves; its previous block is kept to be written
    // back when the service does not book. A card read from the chip is never booked without it.
    std::optional<std::string> chipBefore;
    // A card whose data came from the chip is never booked when the reader is gone.
    if (chipWriteApplies(s, d, card) && !ports.chip->connect() && card.chipCardState == kChipCardFromChip) {
        refuse(screen, bookingtexts::kChipReaderGone.pick(language));
        return ended(End::Stopped, value, sponsorShare);
    }
    if (chipWriteApplies(s, d, card) && ports.chip->connect()) {
        long long chipValue = value;
        // The pelican bonus adds 1 point for bonusA, otherwise 5 for bonusB, to the chip only; the
        // service still receives value.
        if (d.pelicanBonus && r.add)
            chipValue += r.bonusA != 0 ? 1 : (r.bonusB != 0 ? 5 : 0);
        const devices::ChipBookingValues record{r.add,          card.cardNumber,
                                                card.balance,   card.balance + (r.add ? chipValue : -chipValue),
                                                s.ProjectCode,  chipValue,
                                                card.cardType == kGiftCard, s.CONTRIBUTION};
        const ChipWrite write = writeChipBooking(*ports.chip, securityCodeCommand(ports, s), record, s.ProjectCode);
        // A failed chip write stops the booking before anything is sent or deducted.
        if (write.end != ChipWrite::End::Written) {
            screen.setMainStatus(chipWriteRefusal(write, language), true);
            screen.setPanelStatus(screen.mainStatus());
            return ended(End::Stopped, value, sponsorShare);
        }
        chipBefore = write.previousBlock;
    }
    const bool chipWritten = chipBefore.has_value();

    // The deposit machine's points go last, once every check of the booking has passed: a
    // booking that stops before this point has deducted nothing.
    const bool deducted = d.depositDeduction && !r.add;
    // When the deduction fails, the chip goes back and commit is re-enabled so the booking can be
    // tried again.
    if (deducted && !depositDeducted(ports, screen, fields, now, language)) {
        setChipBack(screen, ports, chipBefore, fields, now, language);
        screen.setBusy(false);
        screen.setCommit(CommitState::ShownEnabled);
        return ended(End::Gated, value);
    }
    // After the deduction every end without a booking says that the points are gone.
    const auto deductionNotice = [&](bool unknown) {
        if (deducted)
            noteDeductionWithoutBooking(screen, unknown, language);
    };

    BookingOutcome outcome = ended(End::Replied, value, sponsorShare);
    // Once the linked booking has left, a NotSent failure of the main one is still treated as
    // unknown, because something may already have been booked.
    bool anythingSent = false;
    try {
        if (linked) {
            // The linked booking's reply is only journaled; a throw from it skips the main
            // booking.
            sendJournaled(ports, path + protocol::bookingStampedBlock(*ports.scrambler, stamp, bookingBlock(*linked)),
                          journalBooking(*linked, s.isEntrance(), false, now), d.barReply);
            anythingSent = true;
        }
        outcome.reply = sendJournaled(
            ports, path + stamped, journalBooking(fields, s.isEntrance(), valueInCents, now, chipWritten), d.barReply);
    } catch (const protocol::ServiceError &error) {
        if (error.kind() == protocol::ServiceError::Kind::NotSent && !anythingSent) {
            BookingOutcome notBooked = notSent(screen, error, language, value);
            notBooked.chipMayDiffer = !setChipBack(screen, ports, chipBefore, fields, now, language);
            deductionNotice(false);
            return notBooked;
        }
        // When the outcome is unknown the chip is not written back, because the service may have
        // booked.
        BookingOutcome unknown = outcomeUnknown(screen, error.what(), s, language, value, chipWritten);
        deductionNotice(true);
        return unknown;
    }
    const BookingReply &reply = outcome.reply;

    bool dialogPlayed = false;
    if (reply.error) {
        // The status is cleared first so that each error branch below sets its own text.
        screen.setMainStatus(std::nullopt, true);
        // Code 4501 is handled here: its message is shown, the chip is written back, and the
        // booking ends as Stopped before the receipt and screen reset.
        if (reply.code == 4501) {
            screen.setMainStatus(twoTransactionsStatus(language), true);
            ports.dialogs->message(twoTransactionsMessage(card.cardNumber, language));
            playDialog();
            outcome.chipMayDiffer = !setChipBack(screen, ports, chipBefore, fields, now, language);
            deductionNotice(false);
            outcome.end = End::Stopped;
            return outcome;
        }
        if (s.isEntrance()) {
            screen.setMainStatus(reply.code == 201 ? bookingtexts::kAlreadyRegistered.pickOrKeep(language)
                                                   : std::optional<QString>(errorCodeText(reply.code)),
                                 true);
        } else if (reply.code == 451 || reply.code == 452) {
            screen.setMainStatus(QString(), true);
            ports.dialogs->message(
                QString::fromUtf16(reply.code == 451 ? bookingtexts::kTwoVisitsToday : bookingtexts::kActionLimit));
        } else {
            screen.setMainStatus(errorCodeText(reply.code), true);
        }
        screen.setPanelStatus(screen.mainStatus());
        playDialog();
        dialogPlayed = true;
    }

    // The note goes to the receipt only for subtractions on projects that ask for it; otherwise
    // the note is cleared.
    ports.receipt->setNote(d.receiptNoteOnSubtract && !r.add ? r.note : QString());
    screen.resetAfterReply();

    const bool restartCardInput = !s.CamScanner;
    if (reply.success && s.isEntrance()) {
        framework::sounds::beep(kBookedBeepHz, kBookedBeepMs);
        const MainFields before = screen.mainFields();
        screen.finishBooking(false, restartCardInput);
        // The visit screen takes the transaction count and last visit from the fields as they were
        // before finishBooking.
        screen.showVisit({countedOneMore(before.transactionCount), lastVisitText(before.lastTransaction, now.date()),
                          bookingtexts::kVisitRegistered.pickOrKeep(language)});
        outcome.end = End::Visit;
        return outcome;
    }

    if (reply.success && !reply.valuesRead) // the service booked, but what cannot be read
        return outcomeUnknown(screen, "unreadable success reply: " + reply.text.substr(0, 200), s, language, value,
                              chipWritten);

    if (reply.success) {
        framework::sounds::beep(kBookedBeepHz, kBookedBeepMs);
        screen.setMainStatus(bookingtexts::kCompleted.pick(language), false);
        const BookedView view =
            bookedView({&r, &s, reply, value, sponsorShare, screen.mainFields(), now, ports.formatAmount});
        screen.showBooked(view);
        if (r.printReceipts)
            ports.receipt->handOver({now, card.cardNumber, r.add, r.currencyDisplay, card.balance, value, reply.booked,
                                     reply.newBalance});
        framework::sounds::play(r.add ? QStringLiteral("notify") : QStringLiteral("reminder"));
    } else if (const auto text = serviceCodeText(
                   reply.code, language, amountOrInteger(s.requiredbalance, r.currencyDisplay, ports.formatAmount))) {
        screen.setMainStatus(text->main, true);
        if (text->panel)
            screen.setPanelStatus(*text->panel);
        if (!dialogPlayed)
            playDialog();
    } else if (!reply.error) {
        // Neither a success nor a refusal: whether the service booked is unknown.
        BookingOutcome unknown = outcomeUnknown(screen, "unreadable reply: " + reply.text.substr(0, 200), s, language,
                                                value, chipWritten);
        deductionNotice(true);
        return unknown;
    }
    // Refused: the service booked nothing, so the chip goes back.
    if (!reply.success) {
        outcome.chipMayDiffer = !setChipBack(screen, ports, chipBefore, fields, now, language);
        deductionNotice(false);
    }

    const bool registeredLoyalty = card.customerId != 0 && card.cardType == 1;
    // The card data is hidden afterwards only for a registered loyalty card with hidenawdata.
    screen.finishBooking(s.hidenawdata && registeredLoyalty, restartCardInput);
    return outcome;
}

} // namespace transactions
