#include "rtl_waypoint_list_item.h"

// No info lines: the row shows only the header fields from toVariant.
QList<QVariantList> RTLWaypointListItem::buildWaypointInfo() const
{
    return {};
}
