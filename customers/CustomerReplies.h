#pragma once

#include <Scrambler.h>

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers of the customer services' replies. Pure: text in, value out; every number goes through
// the one checked reader, so no reply can make them fail.
namespace customers {

// Customer1: refused with an error code, or saved.
struct SaveReply {
    bool refused = false;
    std::string errorCode;
};
SaveReply readSaveReply(std::string_view reply);
// A refused save on the status line: "Error " and the code, and what the code means where it is
// known (the referral card, the data, a card that has its holder).
QString saveRefusalText(const std::string &errorCode, int language);

// Postcode: street, city and province of the first line; nothing for an empty or error reply.
struct PostcodeAddress {
    QString street;
    QString city;
    QString province;
    bool operator==(const PostcodeAddress &) const = default;
};
std::optional<PostcodeAddress> readPostcodeReply(std::string_view reply);

// What a search, link or confirm reply says.
enum class SearchOutcome {
    Found,       // one card chosen (cardNumber); or, for the link, one customer matched (fields)
    RecordCount, // a count instead of results (count; -1 when it is no number)
    Rows,        // the extended search's result rows
    Nothing,     // none of the expected words
};

// One row of the extended search's result grid.
struct ResultRow {
    int cardNumber = 0;
    QString name;
    QString gender;
    QString postcode;
    QString streetNbr;
    QString reference;
    bool operator==(const ResultRow &) const = default;
};

struct SearchReply {
    SearchOutcome outcome = SearchOutcome::Nothing;
    int cardNumber = 0;
    int count = -1;
    std::vector<ResultRow> rows;
    std::map<std::string, QString> fields; // link reply: lower-case names (id, name, ...) to values
};

// SearchCustomerExt9; row texts are unscrambled and their letters mapped for the language.
SearchReply readExtSearchReply(std::string_view reply, const protocol::Scrambler &scrambler, int language);
// SearchCustomer6, and ConfirmLink2 (Found without a number).
SearchReply readPlainSearchReply(std::string_view reply);
// LinkCustomer6: the matched customer's fields in plain text.
SearchReply readLinkReply(std::string_view reply, int language);

// MergeBalances: merged, both cards registered (104), refused with another code, or a reply
// that says neither (its outcome is unknown).
enum class MergeReply { Merged, BothRegistered, Refused, Nothing };
struct MergeAnswer {
    MergeReply reply = MergeReply::Nothing;
    std::string errorCode; // Refused: the service's code
};
MergeAnswer readMergeReply(std::string_view reply);
// The message of a refused merge: what the code means where it is known, and the code.
QString mergeRefusalText(const std::string &errorCode);

// The extended search's info text for a record count: 0 none found, above 50 too many; empty
// for a count the service does not send (1 to 50, unreadable).
QString recordCountText(int count);
// The info text after rows: "1 record gevonden", else the count and " records gevonden".
QString rowsFoundText(std::size_t rows);

} // namespace customers
