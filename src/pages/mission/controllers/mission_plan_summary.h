#pragma once

#include "mission_plan_model.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The plan as a whole, as the planning page shows it: the item count, the total distance
// and the route line. Follows the plan's rows and the interface language.
class MissionPlanSummary : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MissionPlanModel *plan READ plan WRITE setPlan NOTIFY planChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY changed)
    Q_PROPERTY(double totalDistance READ totalDistance NOTIFY changed)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY changed)
    Q_PROPERTY(QVariantList routePath READ routePath NOTIFY changed)

public:
    explicit MissionPlanSummary(QObject *parent = nullptr);

    MissionPlanModel *plan() const { return m_plan; }
    void setPlan(MissionPlanModel *plan);

    QString countText() const;
    bool hasItems() const { return m_plan && m_plan->count() > 0; }
    double totalDistance() const { return m_totalDistance; }
    // "Total Distance: 1.50km".
    QString distanceText() const;
    QVariantList routePath() const { return m_routePath; }

signals:
    void planChanged();
    void changed();

private:
    void update();

    QPointer<MissionPlanModel> m_plan;
    QList<QMetaObject::Connection> m_planConnections;
    double m_totalDistance = 0;
    QVariantList m_routePath;
};
