#pragma once

#include <QString>

#include <optional>

namespace customers {

// Where a second card comes from while one is already on screen (balance merge, referral): the
// main form's scan card dialog. Nothing when the user cancels.
class SecondCardSource {
public:
    virtual ~SecondCardSource() = default;
    virtual std::optional<QString> cardFor(const QString &caption) = 0;
};

} // namespace customers
