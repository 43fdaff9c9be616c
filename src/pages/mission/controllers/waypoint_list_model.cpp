/*
 * Adds a listItem role to the plan model's rows. The role's value is built on each read from the
 * row's waypoint.
 */
#include "waypoint_list_model.h"

#include "mission_plan_model.h"
#include "translator.h"
#include "waypoint_list_item_factory.h"

WaypointListModel::WaypointListModel(QObject *parent) : QIdentityProxyModel(parent)
{
    connect(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged, this, [this] {
        // An empty model has no rows to name in the signal.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {ListItemRole});
    });
}

QVariant WaypointListModel::data(const QModelIndex &index, int role) const
{
    // Every other role passes straight through to the plan model.
    if (role != ListItemRole)
        return QIdentityProxyModel::data(index, role);
    const Waypoint waypoint = QIdentityProxyModel::data(index, MissionPlanModel::WaypointRole).value<Waypoint>();
    // A fresh row object is built on every read, so the view always gets text in the current
    // language.
    return WaypointListItemFactory::createListItem(index.row(), waypoint)->toVariant();
}

QHash<int, QByteArray> WaypointListModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(ListItemRole, "listItem");
    return names;
}
