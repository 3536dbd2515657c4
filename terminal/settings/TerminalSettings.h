#pragma once

#include "ServiceTimeouts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace terminal {

inline constexpr int kNoLimit = -1;
inline constexpr int kLanguageCount = 7; // 0 Dutch ... 6 Italian
inline constexpr int kMaxCompanies = 100;
inline constexpr int kExtraFieldCount = 8;

struct Company {
    std::string id; // custcompanyidN as sent back to the service
    QString name;   // custcompanydataN
};

struct RequiredField {
    QString name; // control name of the main form
    int level = 0;
};

struct ExtraField {
    QString title;    // EXTRAnTITLE
    int type = 0;     // EXTRAnTYPE as the service gave it
    int shownType = 0; // type used on screen: 0 for fields 2 and 5 to 8 when AUTOMOTIVE is on
    // custextraN: the entries of a pick list (types 5 and 6), unscrambled and mapped; sorted
    // for type 5. The leading empty entry of the list is the screen's.
    QStringList items;
};

// The terminal settings record: the station's own settings from Settings/Settings.ini and the
// project settings of the settings reply. The main form holds it for the whole run; fields
// carry the names of the settings keys.
struct TerminalSettings {
    // --- Settings.ini, read as a key list
    bool sound = true;
    std::optional<bool> localhook; // present: overrides the service's globalhook
    std::optional<bool> login;     // present: overrides the service's SW_Login
    int inputpoints = -1;
    int language = -1;             // -1: not set, the service decides
    int rewardpoints = 0;
    QString printer;
    int kbleft = -1;
    int kbtop = -1;
    bool ShowKeyboard = false;
    int ReaderNum = -1;
    QString programtype;
    bool timeout = true;
    bool PrintInvoice = true;
    std::string ProjectCode;
    std::string TerminalCode;

    // --- Settings.ini, read as INI sections
    bool ForcePrinter = false; // [Printer]
    int PrintCopies = 0;
    bool PrintA4 = false;
    bool Debug = false;        // [Debug]
    bool StayOnTop = false;    // [Display]
    int CurrentMonitor = 0;
    std::optional<int> StartupMonitor;
    QString CurrencySign;
    bool gUseDisplay = false;
    int gDisplayPort = -1;
    int KeyInputTimeout = 0;   // [Input]
    bool CamScanner = false;
    bool VAT = false;          // [Receipt], stored scrambled
    bool Ticketlogo = false;
    bool ShowAmount = true;
    bool ProfX = false;        // [External]
    ServiceTimeouts serviceTimeouts; // [Service]

    // --- State of the run
    int LanguageId = 0;        // current language id
    QString title;             // program title; the organisation's name once the service answered
    QString logoFile;          // idle-screen logo, empty when none

    // --- Settings reply
    int version = 0;
    int CONVERSIONTYPE = 0;
    bool GIFTCARDORGREQ = false;
    bool loginflexible = false;
    QString PriceBarcode;
    bool CurrencyDisplay = false;
    int inputtype = 0;
    bool PointsInput = true;
    int LEVELTYPE = 0;
    int REFERRALPERCENTAGE = 0;
    QString event;
    int showcompanies = 0;
    std::vector<Company> companies;
    QString OrganizationName;
    QString Organization;
    QString issingleorg;
    int orgrewardpercentage = -1;
    bool rewardperterminal = false;
    int terminalrewardpercentage = -1;
    int terminalmaxpositive = kNoLimit;
    int terminalmaxnegative = kNoLimit;
    bool hidenawdata = false;
    bool SW_showtotalspent = false;
    int rewardtype = 0;
    int pointsperunit = 0;
    bool hasorgreward = false;
    bool rewardpercustomer = false;
    bool exactreward = false;
    int OrganizationId = 0;
    bool SW_LINKCUST = true;
    int AuthorType = 2;
    int PROJECTTYPE = 1;
    int SPONSORPERCENTAGE = 0;
    int CONTRIBUTION = 0;
    bool SWITCHCARDTYPE = false;
    bool AUTOMOTIVE = false;
    int BARCODETYPE = 0;
    int ID_PRICELIST = 0; // reply key ID__PRICELIST (a double underscore is reserved in C++)
    int orgavailablepoints = 0;
    int rewardunit = 0;
    int requiredbalance = 0;
    bool showtransactionnote = false;
    int AllowedUnregisteredTransactions = 1; // -1 unlimited
    bool SW_Login = true;
    bool thermalprinter = false;
    bool hascardprinter = false;
    int webcam = 0;
    bool SW_CANREUSEGIFTCARD = false;
    bool SW_CANCONVERTGIFTCARD = false;
    int SW_GIFTCARDVALIDDAYS = 0;
    bool SW_GIFTCARDSPECS = false;
    std::vector<RequiredField> RequiredFields;
    int cardreadertype = -1;
    int globalhook = 0;
    bool club2control = false; // card balance kept on the chip
    std::array<ExtraField, kExtraFieldCount> extraFields;
    bool useparentaccount = false;       // "1": parent card data read from every card reply
    bool showParentAccountField = false; // useparentaccount "2"
    bool SW_SHOWREFERENCE = false;
    QString COUNTRY;

    // --- Derived when the reply is applied (project exceptions included)
    bool useKeyboardHook = false;
    bool showRewardPerUnitField = false;
    bool showEventLabel = false;

    bool isEntrance() const;
    // Barcode mode: cards arrive as keystrokes; otherwise chip cards over PC/SC.
    bool barcodeMode() const { return cardreadertype == 2; }
    // Employee log-in at start-up: the local `login` key when present, else SW_Login.
    bool employeeLogin() const { return login.value_or(SW_Login); }
    // Monitor the main window opens on: StartupMonitor when present, else CurrentMonitor.
    int monitor() const { return StartupMonitor.value_or(CurrentMonitor); }
};

inline constexpr char16_t kProgramTitle[] = u"Stampwise";

} // namespace terminal
