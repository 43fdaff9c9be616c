import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// The theme's outlined button: primary border and text, radius 8, padding 24 x 14; with
// `iconName`, that icon before the text.
Button {
    id: button

    property string iconName
    property color accent: AppTheme.current.primary

    leftPadding: 24
    rightPadding: 24
    topPadding: 14
    bottomPadding: 14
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
        implicitHeight: 48
        radius: 8
        color: button.down ? AppTheme.alpha(button.accent, 10) : "transparent"
        border.width: 1
        border.color: button.enabled ? button.accent : AppTheme.alpha(button.accent, 50)
    }
}
