#pragma once

#include <QString>

#include <string_view>

namespace terminal::mainloop {

// The yes/no question of the window bar's Exit, by language; projects of the "75" series
// always ask in Dutch.
QString exitQuestion(int language, std::string_view projectCode, const QString &title);

} // namespace terminal::mainloop
