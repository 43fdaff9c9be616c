/*
 * A proxy over the plan model that keeps only rows whose command is in commands and which have a
 * map position; an empty list hides every row.
 */
#include "waypoint_command_filter.h"

#include "mission_map_geometry.h"
#include "mission_plan_model.h"

WaypointCommandFilter::WaypointCommandFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Re-filters when source data changes, so an edited item appears or vanishes without a reset.
    setDynamicSortFilter(true);
}

void WaypointCommandFilter::setCommands(const QList<int> &commands)
{
    // An equal list skips both the refilter and the signal.
    if (m_commands == commands)
        return;
    m_commands = commands;
    invalidateRowsFilter();
    emit commandsChanged();
}

bool WaypointCommandFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    const Waypoint waypoint = row.data(MissionPlanModel::WaypointRole).value<Waypoint>();
    return m_commands.contains(waypoint.command()) && MissionMapGeometry::hasPosition(waypoint.position());
}
