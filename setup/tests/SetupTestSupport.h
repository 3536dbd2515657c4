#pragma once

// An installer's folder as the operator prepares it, and a small ELF file carrying a version
// record, for the installer's tests.

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace setup::testing {

inline void writeFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::filesystem::perms permissionsOf(const std::filesystem::path &path)
{
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

// The smallest ELF file the version reader accepts: a header and three sections (the empty one,
// the section names, and `section` holding `content`).
inline std::string tinyElf(const std::string &content, const std::string &section = ".stampwise_version")
{
    const std::string names = std::string(1, '\0') + ".shstrtab" + '\0' + section + '\0';
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 1;
    const std::size_t namesOffset = sizeof(Elf64_Ehdr);
    const std::size_t contentOffset = namesOffset + names.size();
    header.e_shoff = contentOffset + content.size();

    Elf64_Shdr sections[3]{};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = names.size();
    sections[2].sh_name = 11;
    sections[2].sh_type = SHT_PROGBITS;
    sections[2].sh_offset = contentOffset;
    sections[2].sh_size = content.size();

    std::string file(reinterpret_cast<const char *>(&header), sizeof header);
    file += names + content;
    file.append(reinterpret_cast<const char *>(sections), sizeof sections);
    return file;
}

// Offsets of fields in tinyElf's bytes, for damaged copies.
inline constexpr std::size_t kSectionHeadersOffsetField = offsetof(Elf64_Ehdr, e_shoff);

} // namespace setup::testing
