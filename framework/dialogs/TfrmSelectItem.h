#pragma once

#include "frame/TfrmBasicFooter.h"

#include <QStringList>

class QComboBox;

namespace framework {

// Pick-one: caption "Select item", the fixed drop-down cmbItems (no free text) and Ok, which
// stays disabled until an item is chosen; Cancel is hidden unless shown. The chosen item's
// text is the result.
class TfrmSelectItem : public TfrmBasicFooter {
    Q_OBJECT
public:
    explicit TfrmSelectItem(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    void setShowCancel(bool show);
    // Empty while nothing is chosen.
    QString selectedText() const;

    QComboBox *list() const { return m_cmbItems; }

private:
    void updateOk();

    QComboBox *m_cmbItems = nullptr;
};

} // namespace framework
