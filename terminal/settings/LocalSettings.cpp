/*
 * Fills a TerminalSettings record from the station's settings file using two readings of it: plain
 * key lookups and sectioned INI lookups. Reader wraps the file with small conversions that fix how
 * missing or non-numeric values default. The language, reward points and both codes are taken only
 * when the project code key exists, and a project-forced language overrides any language value.
 * The receipt flags and service time-outs come from their own readers.
 */
#include "LocalSettings.h"

#include "CodePage.h"
#include "ProjectSettingOverrides.h"
#include "ReceiptFlags.h"

#include <ReplyList.h>

#include <algorithm>

namespace terminal {
namespace {

// Holds the file by reference, so it must not outlive the file passed to readLocalSettings.
struct Reader {
    const SettingsFile &file;

    std::optional<std::string> key(std::string_view k) const { return file.keyValue(k); }
    int keyNumber(std::string_view k, int defaultValue) const
    {
        return protocol::toIntDefault(key(k).value_or(std::string()), defaultValue);
    }
    // "1" on, anything else off; `absent` when the key is missing.
    bool keyOne(std::string_view k, bool absent) const
    {
        const auto v = key(k);
        // A present key with any value other than exactly "1" (for example "true" or " 1") is off.
        return v ? *v == "1" : absent;
    }
    // On unless the value is "0".
    bool keyNotZero(std::string_view k) const { return key(k).value_or(std::string()) != "0"; }

    int iniNumber(std::string_view section, std::string_view k, int defaultValue) const
    {
        return protocol::toIntDefault(file.iniValue(section, k).value_or(std::string()), defaultValue);
    }
    bool iniOne(std::string_view section, std::string_view k) const { return iniNumber(section, k, 0) == 1; }
    // A boolean as an INI file writes it: a number other than 0, or true/false.
    bool iniBool(std::string_view section, std::string_view k) const
    {
        // "true" is accepted in any case; anything else goes through the number parse with default
        // 0.
        const std::string v = file.iniValue(section, k).value_or(std::string());
        if (protocol::equalsIgnoringCase(v, "true"))
            return true;
        return protocol::toIntDefault(v, 0) != 0;
    }
};

int languageOrUnset(int id)
{
    // Ids outside 0..kLanguageCount-1 become -1, which readLocalSettings treats as no language in
    // the file.
    return id >= 0 && id < kLanguageCount ? id : -1;
}

} // namespace

void readLocalSettings(const SettingsFile &file, const protocol::Scrambler &scrambler, TerminalSettings &s,
                       bool reapply)
{
    const Reader r{file};

    // Sound defaults to on when its key is missing, while localhook and login below keep their
    // current values when their key is missing.
    s.sound = r.keyOne("sound", true);
    if (const auto v = r.key("localhook"))
        s.localhook = *v == "1";
    if (const auto v = r.key("login"))
        s.login = *v == "1";
    s.inputpoints = r.keyNumber("inputpoints", -1);
    s.printer = fromWire(r.key("printer").value_or(std::string()));
    s.kbleft = r.keyNumber("kbleft", -1);
    s.kbtop = r.keyNumber("kbtop", -1);
    s.ShowKeyboard = r.keyOne("ShowKeyboard", false);
    // Values below -1 are raised to -1, so -1 is the only unset value.
    s.ReaderNum = std::max(-1, r.keyNumber("ReaderNum", -1));
    s.programtype = fromWire(r.key("programtype").value_or(std::string()));
    // timeout and PrintInvoice are on for a missing or empty key; only "0" switches them off.
    s.timeout = r.keyNotZero("timeout");
    s.PrintInvoice = r.keyNotZero("PrintInvoice");

    if (const auto project = r.key(kProjectCodeKey)) {
        // The file's language is stored in s.language even when reapply leaves LanguageId
        // untouched.
        s.language = languageOrUnset(r.keyNumber("language", -1));
        if (!reapply && s.language >= 0)
            s.LanguageId = s.language;
        // A forced project language wins over both the file and the current language, even with
        // reapply.
        if (const auto forced = forcedLanguage(*project))
            s.LanguageId = *forced;
        s.rewardpoints = r.keyNumber("rewardpoints", 0);
        s.ProjectCode = *project;
        // The terminal code is read only together with a project code. Without the project key,
        // both codes keep their values and the length check in loadLocalSettings decides.
        s.TerminalCode = r.key(kTerminalCodeKey).value_or(std::string());
    }

    s.ForcePrinter = r.iniBool("Printer", "ForcePrinter");
    s.PrintCopies = std::max(0, r.iniNumber("Printer", "PrintCopies", 0));
    s.PrintA4 = r.iniBool("Printer", "PrintA4");
    s.Debug = r.iniOne("Debug", "Debug");
    s.StayOnTop = r.iniOne("Display", "StayOnTop");
    s.CurrentMonitor = std::max(0, r.iniNumber("Display", "CurrentMonitor", 0));
    // StartupMonitor is assigned only when its key exists, so otherwise its previous value
    // survives; CurrentMonitor is always overwritten.
    if (file.iniValue("Display", "StartupMonitor"))
        s.StartupMonitor = std::max(0, r.iniNumber("Display", "StartupMonitor", 0));
    s.CurrencySign = fromWire(file.iniValue("Display", "CurrencySign").value_or(std::string()));
    s.gUseDisplay = r.iniOne("Display", "gUseDisplay");
    s.gDisplayPort = r.iniNumber("Display", "gDisplayPort", -1);
    s.KeyInputTimeout = r.iniNumber("Input", "KeyInputTimeout", 0);
    s.CamScanner = r.iniOne("Input", "CamScanner");
    // The receipt flags are stored scrambled, so they need the scrambler rather than a plain read.
    const ReceiptFlags receipt = readReceiptFlags(file, scrambler);
    s.VAT = receipt.VAT;
    s.Ticketlogo = receipt.Ticketlogo;
    s.ShowAmount = receipt.ShowAmount;
    s.ProfX = r.iniOne("External", "ProfX");
    s.serviceTimeouts = readServiceTimeouts(file);
}

} // namespace terminal
