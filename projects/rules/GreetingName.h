#pragma once

#include <CardRecord.h>

#include <QString>

namespace projects {

// The name the greeting panel greets with. Gender 1: "meneer " (Dutch) or "Mr. " before name
// prefix and surname; gender 2: "mevrouw " or "Mrs. "; otherwise the welcome name (first names,
// else initials, then prefix and surname). Empty parts are left out, single blanks between.
QString greetingName(const terminal::CustomerData &customer, int language);

} // namespace projects
