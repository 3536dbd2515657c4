/*
 * Builds the card lookup's status and message texts from constant tables that hold one entry per
 * language id, with nullptr where a language has no text. Functions returning a plain QString only
 * choose indices their tables fill, such as Dutch 0, English 1 or 6 for the invalid-project
 * message. The optional-returning ones pass through pickOrKeep, so a missing language gives
 * nothing and the caller keeps its status line. A few texts take no language and are always the
 * same.
 */
#include "LookupTexts.h"

#include <LanguageTexts.h>

namespace terminal::lookuptexts {
namespace {

constexpr LanguageTexts kInvalidProjectMessage{{u"Project ongeldig", u"Project is invalid", nullptr, nullptr,
                                                nullptr, nullptr, u"Progetto non valida"}};

constexpr LanguageTexts kInvalidProjectStatus{{u"Project ongeldig", u"Project is invalid", u"Kartica nevažeca",
                                               u"Neveljavna kartica", u"Karte ungültig", nullptr,
                                               u"Progetto non valida"}};

constexpr LanguageTexts kDateMismatch{
    {u"De datum waarop deze computer ingesteld is komt niet overeen met die van de server.\r\n\r\n"
     u"Gegevens van pas kunnen niet opgehaald worden.",
     u"The date of this computer is different from the date on the server.\r\n\r\nCard data cannot be retreived."}};

// Error replies 1006 and 1007: before the number, after it, and the text without a number.
constexpr LanguageTexts kCardBefore{{u"Pasnummer ", u"Card number ", u"Broj kartice ", u"Številka kartice ",
                                     u"Kartennummer ", nullptr, u"Carta numero "}};
constexpr LanguageTexts kCardAfter{{u" is ongeldig", u" is invalid", u" je nevažeca", u" je neveljavna",
                                    u" ist ungültig", nullptr, u" carta numero  6 non è valido"}};
constexpr LanguageTexts kCardWithoutNumber{{u"Pasnummer is ongeldig", u"Card number is invalid",
                                            u"Broj kartice je nevažeca", u"Številka kartice je neveljavna",
                                            u"Kartennummer ist ungültig", nullptr,
                                            u"Il numero della carta non è valido"}};

constexpr LanguageTexts kGiftAfterMasterMessage{
    {u"Let op: dit is een giftcard.\r\nU kunt de mastercard niet gebruiken.",
     u"Note: This is a giftcard.\r\nYou cannot use the master card."}};
constexpr LanguageTexts kGiftAfterMasterStatus{{u"Let op: dit is een giftcard. U kunt de mastercard niet gebruiken.",
                                                u"Note: This is a giftcard. You cannot use the master card."}};

constexpr LanguageTexts kGiftCardNotValidAt{{u"Gift card is niet geldig bij ", u"Gift card is not valid at ",
                                             u"Poklon kartica je nevažeca ob ", u"Darilna kartica je neveljavna na ",
                                             u"Geschenkkarte ist ungültig bei ", nullptr,
                                             u"Carta regalo non valida al "}};

constexpr LanguageTexts kLoading{{u"Gegevens ophalen", u"Connecting to server"}};

constexpr LanguageTexts kNoConnection{{u"Geen verbinding met server.\r\nControleer uw internet verbinding.",
                                       u"No connection with server.\r\nCheck your internet connection."}};

// Dutch (0) has its own text; every other language the English one.
QString dutchOrEnglish(const LanguageTexts &texts, int language)
{
    return texts.pick(language == 0 ? 0 : 1);
}

} // namespace

QString invalidProjectMessage(int language)
{
    // Only 0, 1 and 6 are ever picked, all filled in kInvalidProjectMessage. Language 4, for
    // example, gets the English text.
    return kInvalidProjectMessage.pick(language == 6 ? 6 : (language == 0 ? 0 : 1));
}

std::optional<QString> invalidProjectStatus(int language)
{
    return kInvalidProjectStatus.pickOrKeep(language);
}

QString dateMismatchMessage(int language)
{
    return dutchOrEnglish(kDateMismatch, language);
}

std::optional<QString> invalidCardStatus(int language, std::string_view cardNumber)
{
    // "000000" means the number is not known, so the wording without a number is used.
    if (cardNumber == "000000")
        return kCardWithoutNumber.pickOrKeep(language);
    const auto before = kCardBefore.pickOrKeep(language);
    const auto after = kCardAfter.pickOrKeep(language);
    // Both halves must exist, otherwise a language with only one of them would show a broken
    // sentence.
    if (!before || !after)
        return std::nullopt;
    // The number as an integer: leading zeros go; digits that are no number stay as sent.
    const QString digits = QString::fromLatin1(cardNumber.data(), static_cast<qsizetype>(cardNumber.size()));
    bool ok = false;
    // Parsing drops leading zeros: in language 1, "000042" gives "Card number 42 is invalid". A
    // text that does not parse, such as "12A4", is shown exactly as sent.
    const qlonglong number = digits.toLongLong(&ok);
    return *before + (ok ? QString::number(number) : digits) + *after;
}

QString errorCodeStatus(std::string_view code)
{
    // The code is copied byte for byte as Latin-1, so "1009" shows as "Error 1009" in every
    // language.
    return QStringLiteral("Error ") + QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}

QString giftAfterMasterMessage(int language)
{
    return dutchOrEnglish(kGiftAfterMasterMessage, language);
}

QString giftAfterMasterStatus(int language)
{
    return dutchOrEnglish(kGiftAfterMasterStatus, language);
}

std::optional<QString> giftCardNotValidAt(int language, const QString &organizationName)
{
    const auto text = kGiftCardNotValidAt.pickOrKeep(language);
    if (!text)
        return std::nullopt;
    // The name follows the table text directly; each filled entry ends in a blank for it.
    return *text + organizationName;
}

QString notRegisteredAt(const QString &welcomeLine, const QString &projectTitle)
{
    // The connecting words are fixed and do not depend on the language; only the two given texts
    // vary.
    return welcomeLine + QStringLiteral(" is niet geregistreerd bij ") + projectTitle;
}

QString cardExpired()
{
    // This and the next two texts take no language and read the same for everyone.
    return QStringLiteral("Card is expired");
}

QString giftCardUsedUp()
{
    return QStringLiteral("Error code: 1024");
}

QString giftCardNoTopUp()
{
    return QStringLiteral("Gift card kan hier niet opgewaardeerd worden");
}

QString loadingText(int language)
{
    return dutchOrEnglish(kLoading, language);
}

QString noConnectionMessage(int language)
{
    return dutchOrEnglish(kNoConnection, language);
}

} // namespace terminal::lookuptexts
