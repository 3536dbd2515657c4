// Writes the seed corpora from real traffic: replies of a seeded reference service in this
// process, the terminal's own request tokens and bodies, and the demo files. Run it from the
// repository root:  build/fuzz/fuzz_make_seeds fuzz/corpus
#include "FuzzSupport.h"

#include <BarcodeHelper.h>
#include <BookingBlock.h>
#include <CardLookupService.h>
#include <ConnectionTest.h>
#include <CustomerSaveRequest.h>
#include <CustomerService.h>
#include <SearchFilter.h>
#include <ErrorReport.h>
#include <LoadSettings.h>
#include <RunningCentral.h>
#include <ServiceClient.h>
#include <TestSupport.h>
#include <TokenForms.h>

#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

namespace {

namespace fs = std::filesystem;
using central::testing::RunningCentral;

// The demo station's Settings.ini (scripts/lib.sh writes the same) and a file with sections,
// comments, CR LF line ends and a key repeated under a header.
constexpr std::string_view kDemoSettings = "ProjectCode=220100\nTerminalCode=SHOP00001\nsound=0\ntimeout=1\n"
                                           "PrintInvoice=1\ninputpoints=2\nprinter=/tmp/receipt.pdf\n[Debug]\nDebug=1\n";
// Mixes key case (sound and SOUND, PrintCopies and printcopies) across sections, pads a key and
// its value with spaces, and holds one byte above 0x7F, so one seed puts case, whitespace and
// non-ASCII input before the parser.
constexpr std::string_view kSectionedSettings = "ProjectCode=121024\r\n; sound=1 in a comment does not count\r\n"
                                                "[Printer]\r\nPrintCopies=2\r\nForcePrinter=true\r\n[Display]\r\n"
                                                "sound=0\r\ngDisplayPort = 3 \r\nSOUND=1\r\nCurrencySign=\x80\r\n"
                                                "[Other]\r\nprintcopies=9\r\n";

// Writes each seed to root/target/name, with one folder per fuzz target, and counts the writes for
// main's summary line.
class CorpusWriter {
public:
    explicit CorpusWriter(fs::path root) : m_root(std::move(root)) {}

    void write(const std::string &target, const std::string &name, std::string_view bytes)
    {
        // create_directories makes any missing parent folders and does nothing when they exist, so
        // the first seed of a target makes its folder.
        const fs::path folder = m_root / target;
        fs::create_directories(folder);
        // Binary mode keeps CR LF and other bytes exactly as given. A second write with the same
        // target and name replaces the file but still adds to the count.
        std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ++m_count;
    }
    int count() const { return m_count; }

private:
    fs::path m_root;
    int m_count = 0;
};

// Splits text into lines with the protocol's reply parser; the demo settings are turned into the
// lines that a settings call posts.
std::vector<std::string> linesOf(std::string_view text)
{
    return protocol::ParseReply(text).lines();
}

// Asks the running reference service about each card and stores every raw reply twice: as a
// card_reply seed and, with a "card-" prefix, as a reply_list seed, so the general reply parser
// gets the same bytes.
void cardReplies(CorpusWriter &out, const RunningCentral &central, const protocol::Scrambler &scrambler)
{
    const terminal::CardLookupService lookups(central.host(), scrambler, protocol::ClientOptions{});
    // Entries with "000000" in the middle field look a card up by its code in the third field. The
    // others look it up by number, and "long-number" gives a short code.
    const std::pair<const char *, terminal::CardLookupRequest> cards[] = {
        {"holder", {"220100", "100001", "0000000000"}},     {"no-holder", {"220100", "100002", "0000000000"}},
        {"blacklisted", {"220100", "100003", "0000000000"}}, {"anonymous", {"220100", "100004", "0000000000"}},
        {"master", {"220100", "000000", "2201000005"}},      {"company", {"220100", "000000", "2201000006"}},
        {"gift", {"220100", "000000", "2201000009"}},        {"parent", {"220100", "100011", "0000000000"}},
        {"long-number", {"220100", "000000", "88001"}},      {"unknown", {"220100", "000000", "9999999999"}},
        {"other-project", {"220100", "000000", "2202000001"}},
    };
    for (const auto &[name, request] : cards) {
        // The lookup URL carries the whole request, so a GET is enough here.
        const std::string reply = protocol::ServiceGet(lookups.url("220100", request));
        out.write("card_reply", name, reply);
        out.write("reply_list", std::string("card-") + name, reply);
    }
}

// Posts the demo settings for the demo terminal and for a terminal code the service does not hold,
// and stores each reply under settings_reply and, prefixed, under reply_list.
void settingsReplies(CorpusWriter &out, const RunningCentral &central, const protocol::Scrambler &scrambler)
{
    for (const auto &[name, terminalCode, project] : {std::tuple{"demo", "SHOP00001", "220100"},
                                                      std::tuple{"unknown-terminal", "SHOP99999", "220100"}}) {
        // Calls to the live service are stamped with the current time. Tokens stored directly as
        // seeds use the fixed fuzz::kSeedDay, so they do not depend on the clock.
        const std::string url = terminal::settingsCallUrl(
            central.host(), scrambler, protocol::Timestamp::now(),
            terminal::settingsTerminalBlock(terminalCode, project, STAMPWISE_VERSION));
        const std::string reply = protocol::ServicePost(url, linesOf(kDemoSettings));
        out.write("settings_reply", name, reply);
        out.write("reply_list", std::string("settings-") + name, reply);
    }
}

// Fills the fields shared by every booking seed. Only the card, the direction and the two amounts
// vary: booking(100001, true, 1250, 500) is an add of 500 for card 100001 with balance 1250.
transactions::BookingFields booking(long long card, bool add, long long balance, long long value)
{
    transactions::BookingFields fields;
    fields.cardNumber = card;
    fields.add = add;
    fields.balance = balance;
    fields.value = value;
    fields.note = "Fuzz seed";
    fields.projectCode = "220100";
    fields.terminalCode = "SHOP00001";
    fields.rewardType = "1";
    fields.pointsPerUnit = 1;
    fields.rewardUnit = 100;
    return fields;
}

// Stores each booking in three forms. It keeps the plain block, keeps that block stamped with the
// seed day for the token decoder, and keeps the service's reply when the block, stamped with the
// current time, is posted to Transact11.dll with an empty body.
void bookings(CorpusWriter &out, const RunningCentral &central, const protocol::Scrambler &scrambler)
{
    // The gift booking also sets the gift card type and its validity fields. The long-number
    // booking uses a seven-digit card and a customer id.
    transactions::BookingFields gift = booking(100009, false, 2500, 700);
    gift.cardType = terminal::kGiftCard;
    gift.company = "gift";
    gift.giftCardType = 1;
    gift.giftValidDays = 365;
    transactions::BookingFields longNumber = booking(1000012, true, 500, 250);
    longNumber.customerId = 12;
    // "too-much" subtracts 999999 from a balance of 40, and "unknown-card" books on a card number
    // that none of the lookups above uses.
    const std::pair<const char *, transactions::BookingFields> blocks[] = {
        {"add", booking(100001, true, 1250, 500)},
        {"subtract", booking(100002, false, 40, 10)},
        {"too-much", booking(100002, false, 40, 999999)},
        {"unknown-card", booking(999999, true, 0, 100)},
        {"gift", gift},
        {"long-number", longNumber},
    };
    for (const auto &[name, fields] : blocks) {
        const std::string block = transactions::bookingBlock(fields);
        out.write("booking_block", name, block);
        out.write("token_decoder", std::string("booking-") + name,
                  protocol::bookingStampedBlock(scrambler, fuzz::kSeedDay, block));
        const std::string url = protocol::serviceUrl(
            central.host(), "/SW2012/Transact/Transact11.dll?"
                                + protocol::bookingStampedBlock(scrambler, protocol::Timestamp::now(), block));
        out.write("booking_reply", name, protocol::ServicePost(url, {}));
    }
    // The "booked|new balance" form of the projects that book decimals, and replies of other shapes.
    out.write("booking_reply", "bar-form", "SUCCESS=12.5|1312.75");
    // These vary the bar form with a comma as the decimal separator and a trailing CR LF, and give
    // the error shape.
    out.write("booking_reply", "bar-form-comma", "SUCCESS=12,5|1312,75\r\n");
    out.write("booking_reply", "error-code", "ERROR=17\r\n");
}

// A peer on 127.0.0.1 that keeps the bytes of each request as they arrive and answers "ok":
// the terminal's requests exactly as the service reads them.
class RequestRecorder {
public:
    // The port is the one the loopback acceptor listens on.
    std::string host() const { return "127.0.0.1:" + std::to_string(m_acceptor.port()); }
    // Returns an empty string when no request has been recorded yet. The lock is needed because
    // record runs on the acceptor's thread.
    std::string last() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests.empty() ? std::string() : m_requests.back();
    }

private:
    // Reads until the header block is complete and the number of body bytes its Content-Length
    // names has arrived, or until the peer closes or recv fails. For example, with the blank line
    // at offset 100 and "Content-Length: 11", reading stops once 115 bytes are held.
    void record(int fd)
    {
        std::string bytes;
        char chunk[4096];
        for (;;) {
            // The terminal's client states every body's length.
            if (const std::size_t headEnd = bytes.find("\r\n\r\n"); headEnd != std::string::npos) {
                // A Content-Length field found only after the blank line (or not at all; npos is
                // above any offset) is ignored and the body counts as empty, so a request without
                // one ends at its headers.
                const std::size_t field = bytes.find("Content-Length: ");
                const std::size_t length =
                    field < headEnd ? std::stoul(bytes.substr(field + std::strlen("Content-Length: "))) : 0;
                if (bytes.size() >= headEnd + 4 + length)
                    break;
            }
            // recv returns 0 when the peer closes and a negative value on error; either way what
            // has arrived so far is kept.
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(bytes);
        }
        // A fixed 200 reply with Connection: close lets the client's call finish. MSG_NOSIGNAL
        // turns a write to a closed peer into an error return instead of a SIGPIPE that would end
        // the process.
        constexpr std::string_view kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ::send(fd, kOk.data(), kOk.size(), MSG_NOSIGNAL);
    }

    // Mutable so that last(), a const method, can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    // Last: its thread ends before the record goes.
    protocol::testing::LoopbackAcceptor m_acceptor{[this](int fd) { record(fd); }};
};

// Each kind of request the terminal sends the service, plus the shapes of HTTP its client does not
// use but a peer may: requests one after another on a connection, a wait for 100-continue and a
// chunked body.
void httpRequests(CorpusWriter &out, const protocol::Scrambler &scrambler)
{
    // The recorder answers in place of the service, so only the captured request bytes matter and
    // every call's result is dropped. The temporary folder takes the files the error report and
    // the connection test are given.
    RequestRecorder recorder;
    const protocol::testing::TempDir folder;
    // Passed as the clock, so the stamped requests recorded here do not depend on the time of the
    // run.
    const auto seedDay = [] { return fuzz::kSeedDay; };

    const terminal::CardLookupService lookups(recorder.host(), scrambler, protocol::ClientOptions{}, seedDay);
    protocol::ServiceGet(lookups.url("220100", {"220100", "100001", "0000000000"}));
    const std::string lookup = recorder.last();
    out.write("http_request", "card-lookup", lookup);
    // Two requests back to back on one stream, a shape the client itself never sends.
    out.write("http_request", "two-lookups", lookup + lookup);

    protocol::ServicePost(terminal::settingsCallUrl(recorder.host(), scrambler, fuzz::kSeedDay,
                                                    terminal::settingsTerminalBlock("SHOP00001", "220100",
                                                                                    STAMPWISE_VERSION)),
                          linesOf(kDemoSettings));
    out.write("http_request", "settings-post", recorder.last());

    const std::string block = transactions::bookingBlock(booking(100001, true, 1250, 500));
    protocol::ServicePost(protocol::serviceUrl(recorder.host(), "/SW2012/Transact/Transact11.dll?"
                                                                    + protocol::bookingStampedBlock(
                                                                        scrambler, fuzz::kSeedDay, block)),
                          {});
    out.write("http_request", "booking-post", recorder.last());

    // The report goes to the recorder, with the fixed seed day as its clock and the temporary
    // folder as its program folder.
    protocol::ErrorReportConfig report;
    report.programFolder = folder.path().string();
    report.serviceHost = recorder.host();
    report.apiKey = "Ab1+/Ab1+/Ab1+/Ab1+/Ab";
    report.enabled = true;
    report.clock = seedDay;
    protocol::ReportProgramError(report, "220100", "EAccessViolation Access violation at 0x0040");
    out.write("http_request", "error-report", recorder.last());

    protocol::TestConnection(recorder.host(), protocol::ClientOptions{}, (folder.path() / "conn.txt").string());
    out.write("http_request", "connection-test", recorder.last());

    // Content-Length 11 matches the 11 bytes of "sound=0&x=1".
    out.write("http_request", "expect-continue",
              "POST /SW2012/Settings/settings4.dll/?id=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
              "Expect: 100-continue\r\nContent-Length: 11\r\n\r\nsound=0&x=1");
    // One chunk of two bytes, then the zero-size chunk and blank line that end a chunked body.
    out.write("http_request", "chunked",
              "POST /push/logtoserver.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
              "2\r\nok\r\n0\r\n\r\n");
}

// Token seeds stamped with the seed day: lookups by number, by code and by a seven-digit number,
// and the settings token. The settings terminal block also goes to booking_block as a block of a
// different shape.
void tokens(CorpusWriter &out, const protocol::Scrambler &scrambler)
{
    out.write("token_decoder", "lookup-by-number",
              protocol::cardLookupToken(scrambler, fuzz::kSeedDay, "220100", "220100", "100001", "0000000000"));
    out.write("token_decoder", "lookup-by-code",
              protocol::cardLookupToken(scrambler, fuzz::kSeedDay, "220100", "220100", "000000", "2201000005"));
    out.write("token_decoder", "lookup-long-number",
              protocol::cardLookupToken(scrambler, fuzz::kSeedDay, "220100", "220100", "1000012", "0000000000"));
    const std::string terminalBlock = terminal::settingsTerminalBlock("SHOP00001", "220100", STAMPWISE_VERSION);
    out.write("token_decoder", "settings", protocol::settingsStampedBlock(scrambler, fuzz::kSeedDay, terminalBlock));
    out.write("booking_block", "settings-block", terminalBlock);
}

void barcodes(CorpusWriter &out)
{
    // Encodes three card numbers, each with its own pair of extra arguments, using the codec built
    // from the demo deployment.
    const terminal::BarcodeHelper codec = terminal::BarcodeHelper::fromDeployment(fuzz::demoDeployment());
    for (const auto &[number, a, b] : {std::tuple{"100001", 0, 0}, std::tuple{"100011", 4, 7}, std::tuple{"5", 8, 8}})
        out.write("barcode", std::string("card-") + number, *codec.encode(number, "220100", a, b));
    // Plain "number,project" texts for the barcode target's input, one of them with a two-digit
    // number.
    out.write("barcode", "encode-request", "100001,220100");
    out.write("barcode", "encode-short-number", "42,021119");

    // Valid voucher codes: one in sixteen random codes passes the check.
    std::mt19937 random(7);
    int valid = 0;
    while (valid < 4) {
        // Each candidate is kCodeLength upper-case hex digits. decodeVoucher returns an empty
        // result for a code that fails the check, and the loop ends after the fourth code that
        // passes.
        std::string code(terminal::BarcodeHelper::kCodeLength, '0');
        for (char &c : code)
            c = "0123456789ABCDEF"[random() % 16];
        if (!codec.decodeVoucher(code).empty())
            out.write("voucher_code", "valid-" + std::to_string(++valid), code);
    }
    // Lower-case hex digits, which the generated codes never contain.
    out.write("voucher_code", "lower-case", "3a9f0c27e15b84");
}

// Stores the settings files, the demo deployment file and the test service's deployment text, and
// form bodies as the terminal posts them.
void files(CorpusWriter &out, const RunningCentral &central)
{
    out.write("settings_ini", "demo", kDemoSettings);
    out.write("settings_ini", "sections", kSectionedSettings);
    out.write("deployment_ini", "demo", *protocol::readTextFile(STAMPWISE_DEMO_DEPLOYMENT));
    out.write("deployment_ini", "test-service", central.deploymentText());

    // The demo settings plus one extra line, encoded as a form body.
    std::vector<std::string> posted = linesOf(kDemoSettings);
    posted.push_back("LanguageId=2");
    out.write("request_bodies", "settings-lines", protocol::formBody(posted));
    // The same kind of error record appears both inside a form body and as bare JSON; the first
    // message holds a double quote.
    out.write("request_bodies", "error-record",
              protocol::formBody({protocol::errorRecordJson("Ab1+/Ab1+/Ab1+/Ab1+/Ab", "Access violation at 0x0040 \"x\"",
                                                            "220100")}));
    out.write("request_bodies", "error-record-plain",
              protocol::errorRecordJson("Ab1+/Ab1+/Ab1+/Ab1+/Ab", "List index out of bounds (3)", "220100"));
}

// The customer services' requests as the terminal builds them: the save body, the sealed blocks
// of save, postcode, search, link, confirm and merge, the search filters, the postcode file.
void customerRequests(CorpusWriter &out, const protocol::Scrambler &scrambler)
{
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"ID", ""}, {"CARDNBR", "100012"}, {"NAME", "Visser"}, {"FIRSTNAME", "Eva"}, {"FIRSTLETTERS", "E."},
        {"NAMEADD", ""}, {"ID__GENDER", "2"}, {"DATE_BIRTH", "5-6-1991"}, {"STREET", "Kerkstraat"},
        {"STREETNBR", "14"}, {"STREETNBRADD", "B"}, {"POSTCODE", "1234 AB"}, {"CITY", "Amsterdam"},
        {"PROVINCE", "Noord-Holland"}, {"COUNTRY", "Nederland"}, {"PHONE", "020 1234567"}, {"MOBILE", ""},
        {"EMAILADDRESS", "eva@example.com"}, {"REFERENCE", ""}, {"ID__CUSTCOMPANY", "1"},
        {"CARDNBRKLANTAANBRENGER", "100001"}, {"ID__ORGANIZATION", "1"}, {"REFERRER", "0"}, {"CH_MAILING", "1"},
        {"EXTRA1", "Tea"}, {"EXTRA3", "Silver"}, {"INFO", "Two\r\nlines"}};
    // The save body starts with NEWCUSTOMER=1 and carries each field as KEY=scrambled value; empty
    // values are scrambled too. CUSTOMERPOINTSPERUNIT and the lines END=1 to END=5 follow.
    std::vector<std::string> save{"NEWCUSTOMER=1"};
    for (const auto &[key, value] : fields)
        save.push_back(key + "=" + scrambler.Scramble(value));
    save.push_back("CUSTOMERPOINTSPERUNIT=10");
    for (int i = 1; i <= 5; ++i)
        save.push_back("END=" + std::to_string(i));
    out.write("customer_save", "new-customer", protocol::formBody(save));

    // The save, search, link and confirm blocks start with the seed day's moment followed by the
    // project and further digits. The postcode and merge blocks carry no moment.
    const std::string moment = protocol::formatDayMonthYearTime(fuzz::kSeedDay);
    out.write("customer_token", "save-or-search", protocol::sealedBlock(scrambler, moment + "220100"));
    out.write("customer_token", "link", protocol::sealedBlock(scrambler, moment + "220100100013"));
    out.write("customer_token", "confirm", protocol::sealedBlock(scrambler, moment + "220100100013000010"));
    out.write("customer_token", "postcode", protocol::sealedBlock(scrambler, "1234 AB00000012"));
    out.write("customer_token", "merge", protocol::sealedBlock(scrambler, "220100100014100001"));

    // The search filter has CR LF line ends and a value with a doubled quote inside its quotes. It
    // is also stored scrambled.
    const std::string search = "select #### from customer join card on card.id__customer = customer.id where\r\n"
                               "upper(customer.name) like \"%DE \"\"VRIES%\"\r\n and customer.id__gender = 1\r\n"
                               " and customer.date_birth = \"03-14-1985\"\r\n";
    out.write("search_filter", "search", search);
    out.write("search_filter", "search-scrambled", scrambler.Scramble(search));
    out.write("search_filter", "link",
              "select #### from customer where customer.id not in (select id__customer from card)\r\n"
              " and upper(customer.city) like \"%GRONINGEN%\"\r\n and upper(customer.reference) = \"AB-1\"\r\n");
    out.write("search_filter", "card-number", "select ****=100001\r\n");
    out.write("postcode_csv", "demo", *protocol::readTextFile(STAMPWISE_DEMO_POSTCODES));
}

// The customer services' replies to the terminal's own requests, and those requests as its
// builders make them: searches (rows, one card, a count), the link reply, postcode replies.
void customerReplies(CorpusWriter &out, const RunningCentral &central, const protocol::Scrambler &scrambler)
{
    // Sends searches, a link and postcode calls to the running service and stores their bodies.
    const customers::CustomerService service(central.host(), scrambler, protocol::ClientOptions{}, 10000, 10000);
    // Builds a filter body the way the terminal does: criteria from the entry, the filter for
    // normal or link mode, then the body converted to std::string.
    const auto filter = [](const customers::SearchEntry &entry, bool linkMode) {
        return customers::filterBody(customers::searchFilter(customers::searchCriteria(entry), linkMode)).toStdString();
    };
    customers::SearchEntry vries;
    vries.sirName = QStringLiteral("vries");
    customers::SearchEntry smit;
    smit.sirName = QStringLiteral("Smit");
    customers::SearchEntry nobody;
    // A surname holding a double quote, so the filter's quoting is exercised.
    nobody.sirName = QStringLiteral("Nobody\"here");
    customers::SearchEntry mulder;
    mulder.sirName = QStringLiteral("Mulder");
    const std::pair<const char *, std::optional<std::string>> replies[] = {
        {"ext-rows", service.search(true, "220100", filter(vries, false)).body},
        {"ext-none", service.search(true, "220100", filter(nobody, false)).body},
        {"plain-one", service.search(false, "220100", filter(smit, false)).body},
        {"link", service.link("220100", 100013, filter(mulder, true)).body},
    };
    // A call that brings back no body still yields a seed, written as an empty file.
    for (const auto &[name, reply] : replies)
        out.write("search_reply", name, reply.value_or(std::string()));
    out.write("postcode_reply", "address", service.postcode("1234 AB", "12").body.value_or(std::string()));
    out.write("postcode_reply", "unknown", service.postcode("0000 ZZ", "1").body.value_or(std::string()));

    // A form with only a few fields set, including notes with CR LF; customerSaveLines builds the
    // body the terminal would post.
    customers::CustomerForm form;
    form.cardNbr = QStringLiteral("100012");
    form.sirName = QStringLiteral("visser");
    form.postcode = QStringLiteral("1234 AB");
    form.notes = QStringLiteral("Two\r\nlines");
    out.write("customer_save", "terminal-new-customer",
              protocol::formBody(customers::customerSaveLines(form, {true, 0, "220100", 1, false, 100001}, scrambler)));
}

} // namespace

int main(int argc, char **argv)
{
    // Exits with status 2 unless exactly one corpus folder is given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    CorpusWriter out{fs::path(argv[1])};
    // Starts the reference service inside this process; the calls below use its host.
    RunningCentral central;
    const protocol::ScramblerConstants &demo = fuzz::demoDeployment().scrambler;
    // Stops unless the demo deployment's scrambler constants equal the service's, because every
    // token below is sealed with the demo constants and sent to that service.
    fuzz::require(demo.start == RunningCentral::kConstants.start && demo.multiplier == RunningCentral::kConstants.multiplier
                      && demo.addend == RunningCentral::kConstants.addend,
                  "the test service speaks with the demo constants");
    const protocol::Scrambler scrambler(demo);
    cardReplies(out, central, scrambler);
    settingsReplies(out, central, scrambler);
    bookings(out, central, scrambler);
    tokens(out, scrambler);
    barcodes(out);
    files(out, central);
    httpRequests(out, scrambler);
    customerRequests(out, scrambler);
    customerReplies(out, central, scrambler);
    // Prints the number of writes, including any that replaced a file of the same name.
    std::printf("wrote %d seeds\n", out.count());
    return 0;
}
