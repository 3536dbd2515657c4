/*
 * Reads the version record a build embeds in a program file. It walks a 64-bit little-endian ELF
 * image's section headers, looks up their names in the section-name string table, and returns the
 * text after program::kVersionKey in the section named program::kVersionSection.
 * readVersionRecordOfFile maps the file and hands the bytes to readVersionRecord; shownVersion
 * trims the build number for display. Every read is bounds-checked, so a truncated or malformed
 * file gives nullopt rather than a read past the view.
 */
#include "FileVersion.h"

#include <ProgramVersion.h>

#include <QFile>

#include <elf.h>

#include <cstring>

namespace setup {
namespace {

// A struct of the file at `offset`, when the file holds it whole.
template <typename T>
std::optional<T> readAt(std::string_view file, std::uint64_t offset)
{
    // The offset is compared with the size before subtracting, so the unsigned subtraction cannot
    // wrap.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return std::nullopt;
    T value;
    // memcpy rather than a cast, because the offset need not be aligned for T.
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

// The section's bytes, when they lie inside the file.
std::optional<std::string_view> contentOf(std::string_view file, const Elf64_Shdr &section)
{
    // SHT_NOBITS sections take no bytes in the file, so their offset and size point at nothing to
    // read.
    if (section.sh_type == SHT_NOBITS || section.sh_offset > file.size()
        || section.sh_size > file.size() - section.sh_offset)
        return std::nullopt;
    return file.substr(section.sh_offset, section.sh_size);
}

} // namespace

std::optional<std::string> readVersionRecord(std::string_view file)
{
    const auto header = readAt<Elf64_Ehdr>(file, 0);
    // The header must use 64-byte section headers so that index times sizeof(Elf64_Shdr) lands on
    // them, and the name table's index must be one of the e_shnum sections.
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64
        || header->e_ident[EI_DATA] != ELFDATA2LSB || header->e_shentsize != sizeof(Elf64_Shdr)
        || header->e_shstrndx >= header->e_shnum || header->e_shoff > file.size())
        return std::nullopt;
    const auto sectionAt = [&](std::uint64_t index) {
        return readAt<Elf64_Shdr>(file, header->e_shoff + index * sizeof(Elf64_Shdr));
    };
    const auto namesSection = sectionAt(header->e_shstrndx);
    const auto names = namesSection ? contentOf(file, *namesSection) : std::nullopt;
    if (!names)
        return std::nullopt;
    // A section header that lies outside the file ends the whole search with nullopt, not just
    // that section.
    for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
        const auto section = sectionAt(i);
        if (!section)
            return std::nullopt;
        // A name offset beyond the string table cannot be read, so that section is passed over.
        if (section->sh_name >= names->size())
            continue;
        const std::string_view rest = names->substr(section->sh_name);
        // The name runs to the first NUL, or to the table's end when it has none.
        const std::string_view name = rest.substr(0, rest.find('\0'));
        if (name != program::kVersionSection)
            continue;
        const auto content = contentOf(file, *section);
        if (!content)
            return std::nullopt;
        const std::string_view record = content->substr(0, content->find('\0'));
        // The first section with the version name decides the result: a record without the key
        // there gives nullopt, and later sections are not searched.
        if (record.substr(0, program::kVersionKey.size()) != program::kVersionKey)
            return std::nullopt;
        // The result is a copy, so it stays valid after readVersionRecordOfFile unmaps the file.
        return std::string(record.substr(program::kVersionKey.size()));
    }
    return std::nullopt;
}

std::optional<std::string> readVersionRecordOfFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened, or is empty, gives nullopt without being mapped.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return std::nullopt;
    // Mapped, not read: a program file is tens of megabytes.
    const uchar *bytes = file.map(0, file.size());
    if (!bytes)
        return std::nullopt;
    auto record = readVersionRecord(std::string_view(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(file.size())));
    file.unmap(const_cast<uchar *>(bytes));
    return record;
}

QString shownVersion(std::string_view fileVersion)
{
    // Latin-1 turns each byte into one character, so no byte sequence can fail to convert.
    const QString version = QString::fromLatin1(fileVersion.data(), static_cast<qsizetype>(fileVersion.size()));
    const QStringList parts = version.split(QLatin1Char('.'));
    return parts.size() < 4 ? version : parts.mid(0, 3).join(QLatin1Char('.'));
}

} // namespace setup
