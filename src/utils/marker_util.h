#pragma once

#include "app_enums.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The mappings behind the map's markers and track line. The markers themselves are the
// QML components AircraftMarker and CurrentPositionMarker; the track line is a MapPolyline.
class MarkerUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int markerSize MEMBER markerSize CONSTANT)
    Q_PROPERTY(int aircraftImageSize MEMBER aircraftImageSize CONSTANT)
    Q_PROPERTY(int homeIconSize MEMBER homeIconSize CONSTANT)
    Q_PROPERTY(int staleBadgeSize MEMBER staleBadgeSize CONSTANT)
    Q_PROPERTY(double staleOpacity MEMBER staleOpacity CONSTANT)

public:
    static MarkerUtil *create(QQmlEngine *, QJSEngine *);

    static constexpr int markerSize = 40;
    static constexpr int aircraftImageSize = 32;
    static constexpr int homeIconSize = 20;
    // An aircraft whose position is no longer live: faded, with a broken-link badge.
    static constexpr int staleBadgeSize = 16;
    static constexpr double staleOpacity = 0.4;

    // The asset of an aircraft icon style: style1 "assets/icon/plane.png", style2
    // "assets/icon/plane2.png", style3 and any later one "assets/icon/plane3.png".
    static QString _buildAircraftIcon(AircraftIconStyle style);
    Q_INVOKABLE static QUrl aircraftIconSource(AppEnums::AircraftIconStyle style);
    // "style1" and "style2" by name; any other text is style3.
    Q_INVOKABLE static AppEnums::AircraftIconStyle aircraftIconStyle(const QString &text);
    // The track line's stroke: "thick" 5, "medium" 3, "thin" 1.5, any other text 3.
    Q_INVOKABLE static double trackLineWidth(const QString &text);

private:
    using QObject::QObject;
};
