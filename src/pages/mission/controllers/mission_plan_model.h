#pragma once

#include "waypoint.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The mission plan as a list model: one row per item in mission order. Every edit tells
// the views only about the rows it touched, so a moved item redraws its own marker and
// row and nothing else.
class MissionPlanModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the planning controller holds the plan")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        WaypointRole = Qt::UserRole + 1, // the Waypoint
        CommandRole,
        CoordinateRole,
    };
    Q_ENUM(Role)

    explicit MissionPlanModel(QObject *parent = nullptr);

    const QList<Waypoint> &waypoints() const { return m_waypoints; }
    int count() const { return int(m_waypoints.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    const Waypoint &at(int index) const { return m_waypoints.at(index); }

    void append(const Waypoint &waypoint);
    void replace(int index, const Waypoint &waypoint);
    void remove(int index);
    void reset(const QList<Waypoint> &waypoints);
    // Each item's seq becomes its index; the rows that changed are told once, together.
    void renumber();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Waypoint> m_waypoints;
};
