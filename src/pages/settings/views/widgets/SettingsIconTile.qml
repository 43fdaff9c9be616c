import QtQuick
import Nimbrel
import Nimbrel.Core

// A settings row's icon in a small rounded tile of its own colour.
Rectangle {
    property string iconName
    property color tint: AppTheme.current.primary

    implicitWidth: 40
    implicitHeight: 40
    radius: 10
    color: AppTheme.alpha(tint, 10)

    MdIcon {
        anchors.centerIn: parent
        name: parent.iconName
        size: 22
        color: parent.tint
    }
}
