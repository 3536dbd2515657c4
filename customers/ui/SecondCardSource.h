#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace customers {

// Where a second card comes from while one is already on screen (balance merge, referral): the
// scan card dialog, or a typed card number. Nothing when the user cancels.
class SecondCardSource {
public:
    virtual ~SecondCardSource() = default;
    virtual std::optional<QString> cardFor(const QString &caption) = 0;
};

// The card's text typed into a number dialog ("frmCardNumber", digits only).
class TypedCardNumberSource : public SecondCardSource {
public:
    explicit TypedCardNumberSource(QWidget *veilOver = nullptr) : m_veilOver(veilOver) {}
    std::optional<QString> cardFor(const QString &caption) override;

private:
    QPointer<QWidget> m_veilOver;
};

} // namespace customers
