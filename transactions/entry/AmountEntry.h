#pragma once

#include <QString>

namespace transactions {

// Whole-number entry takes points or counts ("\d+", empty when nothing is typed); cents entry
// fills "0,00" from the right like a cash register ("\d+(\,(\d{2}))").
enum class EntryMode { WholeNumber, Cents };

// The amount field's state machine: what each key does to the text, the digits typed and the
// comma state. Keys are inert while a booking runs (busy) and digits and the comma also while the
// commit button shows, so the value confirmed is the value booked.
class AmountEntry {
public:
    // An entry longer than this is a card number typed by a keyboard-wedge reader, not an amount.
    static constexpr int kMaxCharacters = 9;

    explicit AmountEntry(EntryMode mode = EntryMode::Cents);

    static QString emptyText(EntryMode mode);
    // Cents as the entry writes them: "1234,50" (no grouping, no currency), read back by valueOf.
    static QString centsText(long long cents);
    // The entry text with every ',' removed, as an integer; 0 when it is not a 32-bit number.
    static int valueOf(const QString &text);

    EntryMode mode() const { return m_mode; }
    // Switches the mode and empties the entry for it.
    void setMode(EntryMode mode);

    const QString &text() const { return m_text; }
    // A text placed from outside (price barcode, upgrade, fixed amounts); counts are reset.
    void setText(const QString &text);
    int typedValue() const { return m_typedValue; }
    int digitCount() const { return m_digitCount; }
    // 0 no comma; 1 comma pressed, no decimal typed; 2 first decimal typed.
    int commaState() const { return m_commaState; }
    int value() const { return valueOf(m_text); }
    bool overLong() const { return m_text.size() > kMaxCharacters; }

    void setBusy(bool busy) { m_busy = busy; }
    bool busy() const { return m_busy; }
    void setCommitShown(bool shown) { m_commitShown = shown; }
    bool commitShown() const { return m_commitShown; }

    // Each returns false when the key changed nothing.
    bool typeDigit(int digit);
    // The on-screen comma: one or two digits typed become the whole part.
    bool pressComma();
    // The keyboard's comma keys in cents entry: only with none or one digit typed.
    bool keyboardComma();
    // The keypad dialog's keyboard comma: with none or one digit typed the text becomes "0,00"
    // and the digit count 3, so that further digits are ignored until Clear.
    bool keypadComma();
    // Backspace where the field takes keys itself (whole-number entry): its last character goes.
    bool deleteLastCharacter();
    // Clear: the empty text of the mode, counts and comma state reset. Inert while busy.
    bool clear();
    // Restarts the entry without the busy check (a new card, a reset of the screen).
    void reset();
    void resetCommaState() { m_commaState = 0; }

private:
    bool typeCentsDigit(int digit);
    bool typeDecimal(int digit);

    EntryMode m_mode;
    QString m_text;
    int m_typedValue = 0;
    int m_digitCount = 0;
    int m_commaState = 0;
    bool m_busy = false;
    bool m_commitShown = false;
};

} // namespace transactions
