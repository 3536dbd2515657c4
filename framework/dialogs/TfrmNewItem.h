#pragma once

#include "frame/TfrmBasicFooter.h"

#include <QRegularExpression>

class QLabel;
class QLineEdit;

namespace framework {

// One-line input: caption "New item" unless set, a label and the field edtName (at most 50
// characters), footer Ok and Cancel. Ok is enabled only while the trimmed text is not empty;
// with a mask (a regular expression the whole text must match) Ok on mismatching text keeps
// the dialog open. exec() returns Ok (1) or Cancel (2); the text is read from the field.
class TfrmNewItem : public TfrmBasicFooter {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 50;

    explicit TfrmNewItem(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // An empty mask accepts any text; an invalid expression accepts none.
    void setMask(const QString &regularExpression);
    void setText(const QString &text);
    QString text() const;

    QLineEdit *field() const { return m_edtName; }

private:
    void updateOk();
    bool textMatchesMask() const;

    QLabel *m_lblName = nullptr;
    QLineEdit *m_edtName = nullptr;
    QRegularExpression m_mask;
    bool m_hasMask = false;
};

} // namespace framework
