#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The edges of the visible map in degrees. Longitudes are unwrapped: west < east always,
// and either may pass +-180 when the view spans the antimeridian.
struct GeoBounds
{
    Q_GADGET
    QML_VALUE_TYPE(geoBounds)
    Q_PROPERTY(double north MEMBER north)
    Q_PROPERTY(double south MEMBER south)
    Q_PROPERTY(double east MEMBER east)
    Q_PROPERTY(double west MEMBER west)

public:
    double north = 0;
    double south = 0;
    double east = 0;
    double west = 0;

    friend bool operator==(const GeoBounds &, const GeoBounds &) = default;
};
