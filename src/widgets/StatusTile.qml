import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// A status-bar tile made from one read-out of the bar's controller (key, icon, label,
// value, unit, iconColor, valueColor, tappable), in the bar's current form. A tappable
// tile shows press feedback and tells the controller; the others do not react.
AbstractButton {
    id: button

    required property StatusBarController barController
    required property var item
    readonly property var tileStyle: barController ? barController.style : null
    readonly property bool isVertical: barController ? barController.vertical : false
    // The tile's own width in the panel form; the natural width when negative.
    property real tileWidth: -1

    objectName: "statusTile_" + (item.key || "")
    enabled: item.tappable === true
    focusPolicy: Qt.NoFocus
    padding: 0
    onClicked: barController.tap(item.key)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: 6
        color: button.down ? AppTheme.alpha(AppTheme.current.primary, 20)
                           : button.hovered ? AppTheme.alpha(AppTheme.current.primary, 5) : "transparent"
    }

    contentItem: StatusItem {
        givenWidth: button.tileWidth
        icon: button.item.icon || ""
        label: button.item.label || ""
        value: button.item.value || ""
        unit: button.item.unit || ""
        iconColor: button.item.iconColor || "transparent"
        valueColor: button.item.valueColor || "transparent"
        style: button.tileStyle
        isVertical: button.isVertical
    }
}
