import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// A round, flat button showing one Material icon. `showTip` is for its tool tip: shown on
// hover, and gone from the click until the pointer really leaves, so that it covers nothing
// the click brings up, nor comes back when a dialog the click opened closes.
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
    contentItem: MdIcon {
        name: button.iconName
        size: button.iconSize
        color: button.enabled ? button.color : AppTheme.alpha(button.color, 50)
    }

    PointerLeaveWatch {
        target: button
        active: button.tipDismissed
        onLeft: button.tipDismissed = false
    }
}
