/*
 * Handles the amount field's keys. In whole-number mode digits are appended and Backspace drops
 * the last character. In cents mode digits fill "0,00" from the right until a comma key switches
 * to typing the two decimals. typedValue, digitCount and commaState carry the state from key to
 * key, and setText and reset clear them. A refused key returns false and leaves everything as it
 * was, notably while a booking is busy.
 */
#include "AmountEntry.h"

#include <ReplyList.h>

#include <optional>

namespace transactions {
namespace {

constexpr QChar kComma = u',';

std::optional<int> toInt(const QString &text)
{
    // Text that readInt cannot read as an int gives no value; callers turn that into 0 or a
    // refused key.
    return protocol::readInt(text.toStdString());
}

} // namespace

AmountEntry::AmountEntry(EntryMode mode) : m_mode(mode), m_text(emptyText(mode)) {}

QString AmountEntry::emptyText(EntryMode mode)
{
    return mode == EntryMode::Cents ? QStringLiteral("0,00") : QString();
}

QString AmountEntry::centsText(long long cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const long long a = cents < 0 ? -cents : cents;
    // -123450 gives "-" + "1234" + "," + "50". 5 gives "0,05", because the cents are padded to two
    // digits.
    return sign + QString::number(a / 100) + kComma + QString::number(a % 100).rightJustified(2, u'0');
}

int AmountEntry::valueOf(const QString &text)
{
    QString digits = text;
    digits.remove(kComma);
    // "12,50" reads as 1250; text that is not a number reads as 0.
    return toInt(digits.trimmed()).value_or(0);
}

void AmountEntry::setMode(EntryMode mode)
{
    m_mode = mode;
    reset();
}

void AmountEntry::setText(const QString &text)
{
    m_text = text;
    // The counts restart, so digits typed next build on a fresh state rather than on the placed
    // text.
    m_typedValue = 0;
    m_digitCount = 0;
    m_commaState = 0;
}

void AmountEntry::reset()
{
    setText(emptyText(m_mode));
}

bool AmountEntry::typeDigit(int digit)
{
    if (m_busy || m_commitShown || digit < 0 || digit > 9)
        return false;
    if (m_mode == EntryMode::WholeNumber) {
        // The field takes the key as typed; an over-long entry is caught by the key handler.
        m_text += QChar(u'0' + digit);
        return true;
    }
    // Before any comma, digits shift in from the right. After a comma they fill the decimal
    // places.
    return m_commaState == 0 ? typeCentsDigit(digit) : typeDecimal(digit);
}

bool AmountEntry::typeCentsDigit(int digit)
{
    // The typed value padded to one more than the digits typed, then the new digit.
    QString t = QString::number(m_typedValue).rightJustified(m_digitCount + 1, u'0') + QChar(u'0' + digit);
    // Typing 5, 2, 7 from empty: "05" pads to "005" and shows "0,05". "05"+"2" gives "052", shown
    // as "0,52". "052"+"7" gives "0527", trimmed below to "527", shown as "5,27".
    t = t.rightJustified(3, u'0');
    if (t.size() > 3 && t.startsWith(u'0'))
        t.remove(0, 1);
    const std::optional<int> value = toInt(t);
    if (!value)
        return false; // more digits than a 32-bit value holds: nothing changes
    m_typedValue = *value;
    ++m_digitCount;
    m_text = t.left(t.size() - 2) + kComma + t.right(2);
    return true;
}

bool AmountEntry::typeDecimal(int digit)
{
    if (m_digitCount > 2)
        return false;
    const int comma = m_text.indexOf(kComma);
    if (comma < 0 || m_text.size() < 2)
        return false;
    const QString whole = m_text.left(comma + 1);
    if (m_commaState == 1) {
        // With "12,00" after the comma, 5 gives "12,50" and moves to state 2. A following 7 then
        // gives "12,57".
        m_text = whole + QChar(u'0' + digit) + m_text.back();
        m_commaState = 2;
    } else {
        m_text = whole + m_text.at(m_text.size() - 2) + QChar(u'0' + digit);
    }
    ++m_digitCount;
    return true;
}

bool AmountEntry::pressComma()
{
    if (m_busy || m_commitShown || m_mode == EntryMode::WholeNumber || m_digitCount > 2 || m_commaState > 0)
        return false;
    m_commaState = 1;
    // With one or two digits typed, "0,12" (typedValue 12) becomes "12,00". With none typed the
    // text stays and only the comma state changes.
    if (m_digitCount == 1 || m_digitCount == 2)
        m_text = QString::number(m_typedValue) + QStringLiteral(",00");
    m_digitCount = 0;
    return true;
}

bool AmountEntry::keyboardComma()
{
    if (m_busy || m_commitShown || m_mode == EntryMode::WholeNumber || m_digitCount > 1 || m_commaState > 0)
        return false;
    // With no digits typed the text becomes "0,00"; with one digit, such as 7, it becomes "7,00".
    m_text = m_digitCount == 0 ? emptyText(EntryMode::Cents) : QString::number(m_typedValue) + QStringLiteral(",00");
    m_commaState = 1;
    return true;
}

bool AmountEntry::keypadComma()
{
    if (m_busy || m_mode == EntryMode::WholeNumber || m_digitCount > 1)
        return false;
    m_text = emptyText(EntryMode::Cents);
    m_typedValue = 0;
    m_digitCount = 3;
    return true;
}

bool AmountEntry::deleteLastCharacter()
{
    // Only whole-number text is shortened; in cents mode this key is refused.
    if (m_busy || m_mode != EntryMode::WholeNumber || m_text.isEmpty())
        return false;
    m_text.chop(1);
    return true;
}

bool AmountEntry::clear()
{
    // Unlike reset, Clear is refused while a booking runs.
    if (m_busy)
        return false;
    reset();
    return true;
}

} // namespace transactions
