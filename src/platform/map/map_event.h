#pragma once

#include "map_camera.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// One event of a map view's stream: what happened, what caused it, and the camera
// right after it. Tap and LongPress also carry the pointer's screen and map position.
struct MapEvent
{
    Q_GADGET
    QML_VALUE_TYPE(mapEvent)
    Q_PROPERTY(Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(Source source MEMBER source CONSTANT)
    Q_PROPERTY(MapCamera camera MEMBER camera CONSTANT)
    Q_PROPERTY(QPointF point MEMBER point CONSTANT)
    Q_PROPERTY(QGeoCoordinate coordinate MEMBER coordinate CONSTANT)

public:
    enum class Kind {
        Move,            // the camera changed (any cause but the wheel and a resize)
        ScrollWheelZoom, // the camera zoomed by the scroll wheel
        Tap,
        LongPress,
        SizeChanged, // the viewport was resized; the centre stays
        MoveEnd,     // a gesture or its animation stopped moving the camera
    };
    Q_ENUM(Kind)

    enum class Source {
        controller, // moveTo and animations started through the camera controller
        drag,
        fling,
        doubleTap,
        doubleTapDrag,
        pinch,
        scrollWheel,
        keyboard,
        tap,
        longPress,
        resize,
        zoomLimits, // the view's zoom limits changed and clamped the camera
    };
    Q_ENUM(Source)

    Kind kind = Kind::Move;
    Source source = Source::controller;
    MapCamera camera;
    QPointF point;
    QGeoCoordinate coordinate;

    // True for every kind that reports a new camera position or zoom.
    bool movesCamera() const { return kind == Kind::Move || kind == Kind::ScrollWheelZoom; }
};
