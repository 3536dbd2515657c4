#pragma once

#include "CustomerForm.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>

namespace customers {

// One warning of the checks before saving: the field it is shown at (objectName) and its text.
struct FieldWarning {
    QString field;
    QString text;
    bool operator==(const FieldWarning &) const = default;
};

struct ValidationContext {
    std::string projectCode;
    int language = 1;
};

// The e-mail rule: a non-empty name before the first "@", at least five characters after it with
// a "." no later than two before the end, and only letters, digits and "-._@" on both sides.
bool isValidEmail(const QString &address);

// The program's short date ("d-m-yyyy"; "/" and "." are taken for "-"); nothing when it is none.
std::optional<QDate> parseShortDate(const QString &text);

// The birth date as it stays when the field is left: cleared unless it is a date after
// 18 February 1900.
QString checkedBirthDate(const QString &text);

// ValidateCustomerData: the first failing check, in the order surname, phone and mobile (Dutch
// shops), e-mail, the project's required fields, the extra fields by their types.
std::optional<FieldWarning> ValidateCustomerData(const CustomerForm &form, const ValidationContext &context);

} // namespace customers
