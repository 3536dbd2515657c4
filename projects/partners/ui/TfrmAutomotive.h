#pragma once

#include <VehicleData.h>

#include <frame/TfrmBasicFooter.h>

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QTimer;

namespace projects::partners {

// TfrmAutomotive: asks the vehicle service for the data of the plate in extra field 1, every two
// seconds until it answers, at most 20 times. Ok when the data arrived (fields()); Cancel
// otherwise, with failure() for the red status line.
class TfrmAutomotive : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    // One request for the plate: the reply unscrambled, or nothing when the call failed.
    using Query = std::function<std::optional<std::string>()>;

    TfrmAutomotive(const QString &extraField1, Query query, QWidget *parent = nullptr);

    // At each tick of tmrQuery.
    void tick();

    const VehicleFields &fields() const { return m_fields; }
    const QString &failure() const { return m_failure; }
    // The service called the plate invalid: the vehicle button hides.
    bool invalidPlate() const { return m_invalidPlate; }

private:
    void fail(const QString &text);

    QString m_extraField1;
    Query m_query;
    QTimer *m_tmrQuery = nullptr;
    int m_ticks = 0;
    VehicleFields m_fields;
    QString m_failure;
    bool m_invalidPlate = false;
};

} // namespace projects::partners
