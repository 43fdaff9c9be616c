#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One flight-controller parameter, as the telemetry record holds it. The bounds are both
// 0 when unknown; any other pair is a range, one bound 0 included.
struct Parameter
{
    Q_GADGET
    QML_VALUE_TYPE(parameter)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double value MEMBER value)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(double min MEMBER min)
    Q_PROPERTY(double max MEMBER max)
    Q_PROPERTY(int type MEMBER type)

public:
    QString name{};      // the id as the flight controller sends it, e.g. "THR_MAX"
    double value = 0;    // integer parameters too
    QString description{}; // "" when none is known
    double min = 0;
    double max = 0;
    // The MAV_PARAM_TYPE of the aircraft's last report (the integer a bitmask is stored
    // in); 0 for a parameter a page made.
    int type = 0;

    Q_INVOKABLE bool hasRange() const { return min != 0 || max != 0; }
    bool operator==(const Parameter &) const = default;
};
