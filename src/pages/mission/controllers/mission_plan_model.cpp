/*
 * Holds the plan's waypoints in a list and wraps each change in the matching model notifications.
 * countChanged is emitted only when the row count moves, and edits at an out-of-range index are
 * ignored.
 */
#include "mission_plan_model.h"

MissionPlanModel::MissionPlanModel(QObject *parent) : QAbstractListModel(parent) {}

void MissionPlanModel::append(const Waypoint &waypoint)
{
    const int row = count();
    beginInsertRows({}, row, row);
    m_waypoints.append(waypoint);
    endInsertRows();
    emit countChanged();
}

void MissionPlanModel::replace(int index, const Waypoint &waypoint)
{
    if (!contains(index))
        return;
    m_waypoints[index] = waypoint;
    const QModelIndex changed = this->index(index);
    // One row and all roles change; the count is unchanged, so countChanged is not emitted.
    emit dataChanged(changed, changed);
}

void MissionPlanModel::remove(int index)
{
    if (!contains(index))
        return;
    beginRemoveRows({}, index, index);
    m_waypoints.removeAt(index);
    endRemoveRows();
    emit countChanged();
}

void MissionPlanModel::reset(const QList<Waypoint> &waypoints)
{
    const int before = count();
    beginResetModel();
    m_waypoints = waypoints;
    endResetModel();
    // A reset with the same number of rows leaves count alone; views learn of it from the reset
    // itself.
    if (count() != before)
        emit countChanged();
}

void MissionPlanModel::renumber()
{
    int first = -1, last = -1;
    for (int i = 0; i < count(); ++i) {
        if (m_waypoints[i].seq() == i)
            continue;
        // Seqs 0, 2, 2, 5 change rows 1 and 3, and one dataChanged covers rows 1 to 3, including
        // row 2 although it stayed the same.
        m_waypoints[i] = m_waypoints[i].copyWith({.seq = i});
        first = first < 0 ? i : first;
        last = i;
    }
    if (first >= 0)
        emit dataChanged(index(first), index(last));
}

int MissionPlanModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant MissionPlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !contains(index.row()))
        return {};
    const Waypoint &waypoint = m_waypoints.at(index.row());
    switch (role) {
    case WaypointRole:
        return QVariant::fromValue(waypoint);
    case CommandRole:
        return waypoint.command();
    case CoordinateRole:
        return QVariant::fromValue(waypoint.position());
    default:
        return {};
    }
}

QHash<int, QByteArray> MissionPlanModel::roleNames() const
{
    return {{WaypointRole, "waypoint"}, {CommandRole, "command"}, {CoordinateRole, "coordinate"}};
}
