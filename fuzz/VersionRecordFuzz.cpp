// The version record the installer reads from the program file beside it (an ELF section): any
// bytes, never a read outside them; a record read back is text of the file after its key.
#include "FuzzSupport.h"

#include <FileVersion.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view file = fuzz::textOf(data, size);
    if (const auto version = setup::readVersionRecord(file)) {
        fuzz::require(version->find('\0') == std::string::npos, "a record ends at its first NUL");
        fuzz::require(file.find("FileVersion=" + *version) != std::string_view::npos, "a record is the file's own text");
        (void)setup::shownVersion(*version);
    }
    return 0;
}
