import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// One button of the map's control column: a 32 x 32 square with corners of 6 over a soft
// shadow, a 16 icon, a tooltip on hover. Active buttons are filled with the primary
// colour. A disabled button is drawn at half opacity and does nothing.
AbstractButton {
    id: button

    property string iconName
    property string tooltip
    property bool isActive: false

    readonly property color face: isActive ? AppTheme.alpha(AppTheme.current.primary, 90)
                                           : AppTheme.current.card
    readonly property color ink: isActive ? AppTheme.current.onPrimary
                                          : AppTheme.dark ? AppTheme.current.text : AppTheme.current.primary

    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5
    focusPolicy: Qt.NoFocus

    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 400

    background: Item {
        // The shadow as fading rings, which every scene graph backend can draw.
        Repeater {
            model: 3
            Rectangle {
                required property int index
                x: -index
                y: 1 - index
                width: button.width + 2 * index
                height: button.height + 2 * index
                radius: 6 + index
                color: "transparent"
                border.width: 1
                border.color: AppTheme.alpha(AppTheme.current.shadow, AppTheme.dark ? 30 - 8 * index : 12 - 3.5 * index)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: button.face
        }
        // The ink of a press, inside the same rounded square.
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: button.ink
            opacity: button.down ? 0.2 : button.hovered ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: MdIcon {
        name: button.iconName
        size: 16
        color: button.ink
    }
}
