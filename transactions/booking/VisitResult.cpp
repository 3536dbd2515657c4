#include "VisitResult.h"

#include <Birthday.h>
#include <CustomerView.h>
#include <ReplyList.h>

#include <QDateTime>
#include <QStringList>

#include <array>

namespace transactions {
namespace {

// The forms a date (with or without time) is written in on the customer view.
constexpr std::array kDateForms{u"d-M-yyyy", u"d-M-yyyy H:mm", u"d-M-yyyy H:mm:ss", u"dd-MM-yyyy"};

// Day number 50, 18 February 1900: a date up to it stands for "no visit yet".
constexpr int kLastVisitFirstDay = 50;

QDate readDate(const QString &text)
{
    for (const char16_t *form : kDateForms) {
        const QDateTime moment = QDateTime::fromString(text, QString::fromUtf16(form));
        if (moment.isValid())
            return moment.date();
    }
    return {};
}

} // namespace

QString lastVisitText(const QString &current, const QDate &today)
{
    if (current.isEmpty())
        return today.toString(QStringLiteral("d-M-yyyy"));
    const int bracket = current.indexOf(u'(');
    const QString datePart = (bracket < 0 ? current : current.left(bracket)).trimmed();
    const QDate date = readDate(datePart);
    if (!date.isValid() || date <= terminal::fromDayNumber(kLastVisitFirstDay))
        return current;
    return datePart + QStringLiteral(" (") + terminal::daysSinceText(int(date.daysTo(today))) + u')';
}

QString countedOneMore(const QString &counter)
{
    return QString::number(qint64(protocol::toIntDefault(counter.toStdString(), 0)) + 1);
}

} // namespace transactions
