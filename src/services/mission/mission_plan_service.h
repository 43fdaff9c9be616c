#pragma once

#include "waypoint.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <optional>

// The operator's mission plan and where the planner last looked, for as long as the
// program runs: the planning page comes and goes, the plan stays. Registered for the
// whole process by the home page's binding.
class MissionPlanService : public QObject
{
    Q_OBJECT

public:
    struct View
    {
        QGeoCoordinate centre;
        double zoom = 0;
    };

    explicit MissionPlanService(QObject *parent = nullptr);

    const QList<Waypoint> &plan() const { return m_plan; }
    void setPlan(const QList<Waypoint> &plan) { m_plan = plan; }
    // The planner's camera when it last closed; none before.
    const std::optional<View> &lastView() const { return m_lastView; }
    void setLastView(const View &view) { m_lastView = view; }

private:
    QList<Waypoint> m_plan;
    std::optional<View> m_lastView;
};
