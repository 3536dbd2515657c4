// Build step: turns a plain Croatian or Slovenian translation table into the stored form that is
// compiled into the program (each line scrambled with the program's table key).
//
//     terminal_localisation_scramble_table <plain table> <stored table>
//
// The plain table holds one line per table line, its letters written as ISO-8859-2 bytes (open
// and save it in that encoding). The step fails, naming file and line, on a wrong number of
// lines, an empty line, or a byte that is not plain ASCII or one of the ten letters the terminal
// carries; a file saved as UTF-8 by mistake is caught that way.

#include "TranslationTableKey.h"

#include <Scrambler.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ISO-8859-2 values of Š Ž š ž Ć Č Đ ć č đ, the only letters beyond ASCII the tables may use.
constexpr std::array<unsigned char, 10> kStoredLetters{169, 174, 185, 190, 198, 200, 208, 230, 232, 240};

bool allowedByte(unsigned char c)
{
    if (c >= 0x20 && c < 0x7F)
        return true;
    return std::find(kStoredLetters.begin(), kStoredLetters.end(), c) != kStoredLetters.end();
}

std::string trimmed(const std::string &line)
{
    constexpr const char *blanks = " \t\r";
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

int fail(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: terminal_localisation_scramble_table <plain table> <stored table>");
    const std::string inputPath = argv[1];
    const std::filesystem::path outputPath = argv[2];

    std::ifstream input(inputPath, std::ios::binary);
    if (!input)
        return fail(inputPath + ": cannot be read");
    const std::string content{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};

    std::vector<std::string> lines;
    std::istringstream stream(content);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(trimmed(line));

    if (static_cast<int>(lines.size()) != terminal::kStoredLetterTableLines)
        return fail(inputPath + ": " + std::to_string(lines.size()) + " lines, expected "
                    + std::to_string(terminal::kStoredLetterTableLines));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = inputPath + ":" + std::to_string(n + 1) + " (table line " + std::to_string(n) + ")";
        if (lines[n].empty())
            return fail(where + ": empty line");
        for (const char c : lines[n])
            if (!allowedByte(static_cast<unsigned char>(c)))
                return fail(where + ": byte " + std::to_string(static_cast<unsigned char>(c))
                            + " is neither ASCII nor one of the ten ISO-8859-2 letters (is the file saved as ISO-8859-2?)");
    }

    const protocol::Scrambler scrambler(terminal::kTranslationTableKey);
    std::string stored;
    for (const std::string &line : lines)
        stored += scrambler.Scramble(line) + '\n';

    std::filesystem::create_directories(outputPath.parent_path());
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output << stored;
    output.close();
    if (!output) {
        std::filesystem::remove(outputPath);
        return fail(outputPath.string() + ": cannot be written");
    }
    return 0;
}
