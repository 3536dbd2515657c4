/*
 * Cuts deposit-machine codes and reads the card number from them. QString::mid counts from 0, so a
 * 20-character code keeps indices 1 to 16, and the card number is indices 10 to 15.
 */
#include "DepositCode.h"

namespace projects::partners {
namespace {

constexpr int kKeptLength = 16;
constexpr int kCutFrom = 1;
constexpr int kCardNumberFrom = 10;
constexpr int kCardNumberLength = 6;

} // namespace

QString cutDepositCode(const QString &code)
{
    return code.size() > kKeptLength ? code.mid(kCutFrom, kKeptLength) : code;
}

QString depositCardNumber(const QString &cutCode)
{
    return cutCode.mid(kCardNumberFrom, kCardNumberLength);
}

bool depositReplyOk(const QString &reply)
{
    return reply.startsWith(QStringLiteral("ok:"));
}

} // namespace projects::partners
