// The store's vouchers: the project's list, one voucher, and the redemption that books once.
#include "Store.h"

#include "Dates.h"

namespace central {
namespace {

constexpr const char *kVoucherColumns =
    "number, project, code, page, points, card_number, valid_terminal, redeemed_at FROM vouchers";

VoucherRecord voucherOf(const Statement &row)
{
    return {row.integer(0), row.text(1), row.text(2), row.text(3),
            row.integer(4), row.integer(5), row.integer(6), row.text(7)};
}

} // namespace

void Store::addVoucher(const VoucherRecord &v)
{
    m_db.prepare("INSERT INTO vouchers (number, project, code, page, points, card_number, valid_terminal, "
                 "redeemed_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, v.number)
        .bind(2, v.projectCode)
        .bind(3, v.code)
        .bind(4, v.page)
        .bind(5, v.points)
        .bind(6, v.cardNumber)
        .bind(7, v.validTerminal)
        .bind(8, v.redeemedAt)
        .run();
}

std::vector<VoucherRecord> Store::vouchersOf(std::string_view project)
{
    auto rows = m_db.prepare(std::string("SELECT ") + kVoucherColumns + " WHERE project = ?1 ORDER BY number");
    rows.bind(1, project);
    std::vector<VoucherRecord> vouchers;
    while (rows.step())
        vouchers.push_back(voucherOf(rows));
    return vouchers;
}

std::optional<VoucherRecord> Store::voucher(long long number)
{
    auto row = m_db.prepare(std::string("SELECT ") + kVoucherColumns + " WHERE number = ?1" + m_db.rowLock());
    row.bind(1, number);
    if (!row.step())
        return std::nullopt;
    return voucherOf(row);
}

RedeemOutcome Store::redeemVoucher(long long number, long long terminalNumber, const protocol::Timestamp &now)
{
    Transaction transaction(m_db);
    const std::optional<VoucherRecord> v = voucher(number);
    if (!v || (v->validTerminal >= 0 && v->validTerminal != terminalNumber))
        return {RedeemStatus::WrongLocation, {}};
    if (!v->redeemedAt.empty())
        return {RedeemStatus::AlreadyUsed, v->redeemedAt};
    const std::string at = isoDateTime(now);
    m_db.prepare("UPDATE vouchers SET redeemed_at = ?2, redeemed_terminal = ?3 WHERE number = ?1")
        .bind(1, number)
        .bind(2, at)
        .bind(3, terminalNumber)
        .run();
    if (v->cardNumber > 0)
        m_db.prepare("UPDATE cards SET balance = balance + ?2 WHERE card_number = ?1")
            .bind(1, v->cardNumber)
            .bind(2, v->points)
            .run();
    transaction.commit();
    return {RedeemStatus::Redeemed, std::to_string(v->points)};
}

} // namespace central
