import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// A round, flat button showing one Material icon. `showTip` is for its tool tip: shown on
// hover, and gone from the click until the pointer leaves, so that it covers nothing the
// click brings up.
ToolButton {
    id: button

    property string iconName
    property color color: AppTheme.current.text
    property int iconSize: 24
    property bool tipDismissed: false
    readonly property bool showTip: hovered && !tipDismissed

    implicitWidth: 48
    implicitHeight: 48
    onClicked: tipDismissed = true
    onHoveredChanged: if (!hovered) tipDismissed = false
    contentItem: MdIcon {
        name: button.iconName
        size: button.iconSize
        color: button.enabled ? button.color : AppTheme.alpha(button.color, 50)
    }
}
