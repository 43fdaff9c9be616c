import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// A round, flat button showing one Material icon.
ToolButton {
    id: button

    property string iconName
    property color color: AppTheme.current.text
    property int iconSize: 24

    implicitWidth: 48
    implicitHeight: 48
    contentItem: MdIcon {
        name: button.iconName
        size: button.iconSize
        color: button.enabled ? button.color : AppTheme.alpha(button.color, 50)
    }
}
