import QtQuick
import Nimbrel
import Nimbrel.Core

// A patch of one colour with a thin border and a soft shadow: round, or a rounded square.
// `checked` puts a check mark on it.
Item {
    id: swatch

    property color colour
    property int size: 44
    property bool round: true
    property bool checked: false

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: patch
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: patch.radius
        color: AppTheme.current.swatchShadow
    }
    Rectangle {
        id: patch
        anchors.fill: parent
        radius: swatch.round ? width / 2 : 6
        color: swatch.colour
        border.width: 1
        border.color: AppTheme.current.swatchBorder
    }
    MdIcon {
        objectName: "checkMark"
        anchors.centerIn: parent
        visible: swatch.checked
        name: "check"
        size: Math.round(swatch.size * 0.55)
        color: AppTheme.current.onPrimary
    }
}
