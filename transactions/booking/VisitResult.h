#pragma once

#include <QDate>
#include <QString>

namespace transactions {

// The last-visit field after a visit was registered on an entrance terminal: the date before its
// first "(" followed by the days since then, "(1 dan)" or "(n dni)"; today's date "d-m-yyyy" when
// the field was empty. Text that is no date, or a date up to 18 February 1900, stays as it was.
QString lastVisitText(const QString &current, const QDate &today);

// The transaction (or visit) counter after one more: its integer + 1 (a text that is no number
// counts as 0).
QString countedOneMore(const QString &counter);

} // namespace transactions
