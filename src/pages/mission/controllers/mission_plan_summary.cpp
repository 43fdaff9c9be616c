/*
 * Recomputes the plan's total distance and route path whenever the model reports inserted,
 * removed, changed or reset rows, and announces every property through one changed signal. The
 * texts are built on each read, so a locale change needs only that signal.
 */
#include "mission_plan_summary.h"

#include "mission_map_geometry.h"
#include "translator.h"

MissionPlanSummary::MissionPlanSummary(QObject *parent) : QObject(parent)
{
    connect(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged, this, &MissionPlanSummary::changed);
}

void MissionPlanSummary::setPlan(MissionPlanModel *plan)
{
    if (m_plan == plan)
        return;
    // The previous plan's connections are dropped first, so an old model can no longer trigger
    // updates.
    for (const QMetaObject::Connection &connection : std::as_const(m_planConnections))
        disconnect(connection);
    m_planConnections.clear();
    m_plan = plan;
    if (plan) {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            m_planConnections << connect(plan, signal, this, &MissionPlanSummary::update);
        m_planConnections << connect(plan, &QAbstractItemModel::dataChanged, this, &MissionPlanSummary::update);
        m_planConnections << connect(plan, &QAbstractItemModel::modelReset, this, &MissionPlanSummary::update);
    }
    emit planChanged();
    update();
}

void MissionPlanSummary::update()
{
    // m_plan is a guarded pointer: once the model is destroyed it reads null, and the summary
    // shows an empty plan.
    const QList<Waypoint> items = m_plan ? m_plan->waypoints() : QList<Waypoint>{};
    m_totalDistance = MissionMapGeometry::totalDistance(items);
    m_routePath = MissionMapGeometry::routePath(items);
    emit changed();
}

QString MissionPlanSummary::countText() const
{
    const int count = m_plan ? m_plan->count() : 0;
    // Only exactly one takes the singular text; zero uses the plural.
    const QString key = count == 1 ? QStringLiteral("mission.waypoint.count_one") : QStringLiteral("mission.waypoint.count");
    return nimbrel::fill(nimbrel::tr(key), {{QStringLiteral("count"), QString::number(count)}});
}

QString MissionPlanSummary::distanceText() const
{
    return nimbrel::tr(QStringLiteral("mission.total.distance")) + QStringLiteral(": ")
           + MissionMapGeometry::totalDistanceText(m_totalDistance);
}
