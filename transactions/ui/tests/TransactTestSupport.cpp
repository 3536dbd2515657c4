/*
 * Test helpers that talk to a running reference service. They build the scrambler from the
 * service's constants, format euro amounts and load terminal settings through the service's
 * settings call from a temporary program folder. They also turn the card service's scrambled
 * lookup reply into a BookingCard. settingsFrom and lookUpCard throw std::runtime_error when a
 * step fails, so a test stops at the first refusal.
 */
#include "TransactTestSupport.h"

#include <LoadSettings.h>
#include <ReplyList.h>
#include <ServiceClient.h>
#include <ServiceSettingsTransport.h>
#include <TokenForms.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace transactions::testing {

protocol::Scrambler centralScrambler()
{
    return protocol::Scrambler(central::testing::RunningCentral::kConstants);
}

QString euroAmount(qint64 cents, bool withCurrency)
{
    // The sign is written once and the magnitude is split into euros and two-digit cents: -5 gives
    // "-0,05" and 1234 gives "12,34".
    const QString number = (cents < 0 ? QStringLiteral("-") : QString())
        + QString::number((cents < 0 ? -cents : cents) / 100) + u','
        + QString::number((cents < 0 ? -cents : cents) % 100).rightJustified(2, u'0');
    return withCurrency ? QStringLiteral("\u20ac ") + number : number;
}

terminal::TerminalSettings settingsFrom(const central::testing::RunningCentral &central, const std::string &projectCode,
                                        const std::string &terminalCode)
{
    // The folder is removed when this function returns, so LoadSettings must read the file before
    // then.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Settings"));
    QFile file(folder.filePath(QStringLiteral("Settings/Settings.ini")));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the settings file");
    // Only project code, terminal code and sound are written; every other setting comes from the
    // service.
    file.write(("ProjectCode=" + projectCode + "\r\nTerminalCode=" + terminalCode + "\r\nsound=1\r\n").c_str());
    file.close();

    protocol::DeploymentConfig config;
    config.serviceHost = central.host();
    config.scrambler = central::testing::RunningCentral::kConstants;
    const terminal::SettingsEnvironment env =
        terminal::serviceSettingsEnvironment(terminal::ProgramFolder(folder.path()), config, {});
    const terminal::LoadSettingsResult result = terminal::LoadSettings({}, env, false);
    if (!result.ok())
        throw std::runtime_error("settings call failed: " + result.message.toStdString());
    return result.settings;
}

BookingCard lookUpCard(const central::testing::RunningCentral &central, const std::string &projectCode,
                       long long cardNumber)
{
    const protocol::Scrambler scrambler = centralScrambler();
    // The project code fills both project arguments, and the card number is zero-filled to width
    // 6.
    const std::string token = protocol::cardLookupToken(scrambler, protocol::Timestamp::now(), projectCode,
                                                        projectCode, protocol::zeroFill(cardNumber, 6),
                                                        protocol::kNoCardCode);
    const protocol::ReplyList reply = protocol::ParseReply(
        protocol::ServiceGet(protocol::serviceUrl(central.host(), "/SW2012/Card/Card4.dll/?id=" + token)));
    if (protocol::IsErrorReply(reply))
        throw std::runtime_error("card lookup refused: " + reply.text());
    BookingCard card;
    card.cardNumber = reply.unscrambledInteger("CARDCARDNBR", scrambler, 0);
    card.balance = reply.unscrambledInteger("CARDBALANCE", scrambler, 0);
    card.cardType = reply.unscrambledInteger("CARDCARDTYPE", scrambler, 1);
    // The previous type starts equal to the current one, so the card begins with no type change.
    card.previousCardType = card.cardType;
    card.customerId = reply.unscrambledInteger("CARDID__CUSTOMER", scrambler, 0);
    card.companyCardIndex = reply.unscrambledInteger("CARDCOMPANYCARD", scrambler, -1);
    // Only gift cards (type 2) get an index: CARDHASCHIP minus one, so 3 gives 2; other types get
    // -1.
    card.giftCardTypeIndex = card.cardType == 2 ? reply.unscrambledInteger("CARDHASCHIP", scrambler, -1) - 1 : -1;
    card.parentCardNumber = reply.unscrambledInteger("PARENTCARDNBR", scrambler, 0);
    card.totalSpent = reply.unscrambledInteger("CARDTOTALSUM", scrambler, 0);
    return card;
}

} // namespace transactions::testing
