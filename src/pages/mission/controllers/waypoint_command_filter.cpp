/*
 * Keeps the plan rows whose command's kind carries the chosen map mark and which have a position.
 * Dynamic filtering re-checks rows as the plan's data changes.
 */
#include "waypoint_command_filter.h"

#include "mission_map_geometry.h"
#include "mission_plan_model.h"
#include "waypoint_kinds.h"

// filterAcceptsRow compares the two enums as ints, so their matching values are pinned here.
static_assert(int(WaypointCommandFilter::Mark::LoiterCircle) == int(WaypointKindRow::MapMark::LoiterCircle)
              && int(WaypointCommandFilter::Mark::LandingApproach) == int(WaypointKindRow::MapMark::LandingApproach));

WaypointCommandFilter::WaypointCommandFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void WaypointCommandFilter::setMark(Mark mark)
{
    if (m_mark == mark)
        return;
    m_mark = mark;
    // Changing the mark re-runs the filter over every row.
    invalidateRowsFilter();
    emit markChanged();
}

bool WaypointCommandFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    const Waypoint waypoint = row.data(MissionPlanModel::WaypointRole).value<Waypoint>();
    const WaypointKindRow *kind = WaypointKinds::find(waypoint.command());
    // A mark of None accepts no row. A command WaypointKinds does not know (a null kind) is
    // rejected before it is dereferenced.
    return m_mark != Mark::None && kind && int(kind->mark) == int(m_mark)
           && MissionMapGeometry::hasPosition(waypoint.position());
}
