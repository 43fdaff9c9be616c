#pragma once

#include "base_waypoint.h"
#include "observable.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class TelemetryData;

using WaypointPtr = std::shared_ptr<const BaseWaypoint>;

// The waypoint editor's page controller: holds the item being edited, a copy the planner
// made for this editing, so leaving without Save changes nothing. Every edit replaces the
// held item with a new copy and always tells the listeners, even of an equal copy. A
// change of kind registers a controller of the new kind in this one's place. No range
// checks: the panel keeps its values in range. The editor closes the page on Save.
class BaseWaypointEditController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the waypoint editor's binding registers it")

    NIMBREL_OBSERVABLE_RO_P(Always, WaypointPtr, waypoint, setWaypoint)
    // What the page reads of the held item.
    Q_PROPERTY(int cmd READ cmd NOTIFY waypointChanged)
    Q_PROPERTY(QGeoCoordinate position READ position NOTIFY waypointChanged)
    Q_PROPERTY(QString description READ getWaypointTypeDescription NOTIFY waypointChanged)
    // What ArduPlane does instead of flying to the position, for a kind it drops it of; "" otherwise.
    Q_PROPERTY(QString positionNote READ positionNote NOTIFY waypointChanged)

public:
    // `telemetry` tells the aircraft's parameters, where the page says what the aircraft flies.
    explicit BaseWaypointEditController(WaypointPtr waypoint, TelemetryData *telemetry = nullptr,
                                        QObject *parent = nullptr);

    void onInit() {}

    int cmd() const { return waypoint()->cmd(); }
    QGeoCoordinate position() const { return waypoint()->position(); }
    QString getWaypointTypeDescription() const { return waypoint()->getDescription(); }
    QString positionNote() const;
    TelemetryData *telemetry() const;
    // The aircraft's value of a parameter, once it has told it.
    std::optional<double> parameter(const QString &name) const;

    Q_INVOKABLE void updateAltitude(double altitude);
    // The held item with `value` in the field of `slot`; a slot its kind does not carry stays as it is.
    Q_INVOKABLE void updateField(int slot, double value);
    // Holds `waypoint` (another kind) and hands the editing on to a controller of its
    // kind, which it returns.
    BaseWaypointEditController *updateWaypointType(WaypointPtr waypoint);
    // Asks for the editor page to close with the held item as its result.
    Q_INVOKABLE void saveWaypoint() { emit saveRequested(); }

signals:
    void saveRequested();

private:
    BaseWaypointEditController *_registerControllerForNewType();

    QPointer<TelemetryData> m_telemetry;
};
