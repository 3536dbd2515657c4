/*
 * Holds the current language id in a relaxed atomic so any thread reads a valid id; ids outside
 * the known range are stored as English.
 */
#include "Language.h"

#include <atomic>

namespace terminal {
namespace {

std::atomic<int> g_languageId{kEnglish};

} // namespace

bool isKnownLanguage(int language)
{
    return language >= 0 && language < kLanguageCount;
}

int LanguageId()
{
    return g_languageId.load(std::memory_order_relaxed);
}

void setLanguageId(int language)
{
    g_languageId.store(isKnownLanguage(language) ? language : kEnglish, std::memory_order_relaxed);
}

} // namespace terminal
