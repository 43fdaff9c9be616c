import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// One of the planning map's round floating buttons: a 48 circle in the primary colour
// with one icon, a tooltip on hover.
AbstractButton {
    id: button

    property string iconName
    property string tooltip

    implicitWidth: 48
    implicitHeight: 48
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 400

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: width / 2
            color: AppTheme.current.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.down ? Qt.darker(AppTheme.current.primary, 1.15) : AppTheme.current.primary
        }
    }

    contentItem: MdIcon {
        name: button.iconName
        size: 24
        color: AppTheme.current.fabIcon
    }
}
