import QtQuick
import Nimbrel
import Nimbrel.Core

// The compass picture: a circle with the compass rose at its centre, one bar turning
// about the centre and one tipping about the horizontal axis, each by its share of a
// full turn (0..1).
Rectangle {
    id: picture

    property real diameter: 120
    // The turning bar stands upright; otherwise it lies flat and the tipping bar stands.
    property bool turningBarUpright: false
    property real turn: 0
    property real tip: 0

    implicitWidth: diameter
    implicitHeight: diameter
    radius: diameter / 2
    color: AppTheme.alpha(AppTheme.current.primary, 10)
    border.width: 1
    border.color: AppTheme.alpha(AppTheme.current.primary, 30)

    component Bar: Rectangle {
        required property bool upright
        anchors.centerIn: parent
        width: upright ? 8 : picture.diameter * 0.8
        height: upright ? picture.diameter * 0.8 : 8
        radius: 4
    }

    Bar {
        objectName: "tippingBar"
        upright: !picture.turningBarUpright
        color: AppTheme.alpha(AppTheme.current.secondary, 50)
        transform: Rotation {
            origin.x: picture.turningBarUpright ? picture.diameter * 0.4 : 4
            origin.y: picture.turningBarUpright ? 4 : picture.diameter * 0.4
            axis { x: 1; y: 0; z: 0 }
            angle: picture.tip * 360
        }
    }
    Bar {
        objectName: "turningBar"
        upright: picture.turningBarUpright
        color: AppTheme.alpha(AppTheme.current.primary, 50)
        rotation: picture.turn * 360
    }
    MdIcon {
        anchors.centerIn: parent
        name: "explore"
        size: picture.diameter * 0.4
        color: AppTheme.current.primary
    }
}
