#pragma once

#include <QString>

namespace projects::partners {

// The deposit machine's card code: a code longer than 16 characters is cut to its characters 2
// to 17; shorter ones stay as they are.
QString cutDepositCode(const QString &code);
// The loyalty card number inside a (cut) deposit code: six characters from position 11.
QString depositCardNumber(const QString &cutCode);
// The deposit service's replies begin with "ok:" when done.
bool depositReplyOk(const QString &reply);

} // namespace projects::partners
