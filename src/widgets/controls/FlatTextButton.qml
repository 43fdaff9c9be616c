import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// The theme's text button: primary text, radius 8; with `iconName`, that icon before the
// text.
Button {
    id: button

    property color accent: AppTheme.current.primary
    property string iconName

    flat: true
    leftPadding: 16
    rightPadding: 16
    font.capitalization: Font.MixedCase
    font.pixelSize: AppTheme.type.body
    font.weight: Font.Medium

    contentItem: ButtonLabel {
        iconName: button.iconName
        text: button.text
        font: button.font
        tint: button.enabled ? button.accent : AppTheme.alpha(button.accent, 50)
    }
    background: Rectangle {
        implicitHeight: 40
        radius: 8
        color: button.down ? AppTheme.alpha(button.accent, 10) : "transparent"
    }
}
