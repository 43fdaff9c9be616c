/*
 * Maps aircraft icon styles and settings text to the asset paths, enum values and line widths the
 * QML markers use.
 */
#include "marker_util.h"

MarkerUtil *MarkerUtil::create(QQmlEngine *, QJSEngine *)
{
    return new MarkerUtil;
}

QString MarkerUtil::_buildAircraftIcon(AircraftIconStyle style)
{
    switch (style) {
    case AircraftIconStyle::style1:
        return QStringLiteral("assets/icon/plane.png");
    case AircraftIconStyle::style2:
        return QStringLiteral("assets/icon/plane2.png");
    default:
        return QStringLiteral("assets/icon/plane3.png");
    }
}

QUrl MarkerUtil::aircraftIconSource(AppEnums::AircraftIconStyle style)
{
    // Prefixing qrc:/ makes a resource URL, such as qrc:/assets/icon/plane.png.
    return QUrl(QStringLiteral("qrc:/") + _buildAircraftIcon(style));
}

AppEnums::AircraftIconStyle MarkerUtil::aircraftIconStyle(const QString &text)
{
    // Matching is exact and case-sensitive, so "Style1" gives style3.
    if (text == QLatin1String("style1"))
        return AircraftIconStyle::style1;
    if (text == QLatin1String("style2"))
        return AircraftIconStyle::style2;
    return AircraftIconStyle::style3;
}

double MarkerUtil::trackLineWidth(const QString &text)
{
    if (text == QLatin1String("thick"))
        return 5;
    if (text == QLatin1String("thin"))
        return 1.5;
    // "medium" also reaches this default.
    return 3;
}
