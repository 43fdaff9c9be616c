import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// The theme's text button: primary text, radius 8.
Button {
    id: button

    property color accent: AppTheme.current.primary

    flat: true
    leftPadding: 16
    rightPadding: 16
    font.capitalization: Font.MixedCase
    font.pixelSize: 15
    font.weight: Font.Medium

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.enabled ? button.accent : AppTheme.alpha(button.accent, 50)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    background: Rectangle {
        implicitHeight: 40
        radius: 8
        color: button.down ? AppTheme.alpha(button.accent, 10) : "transparent"
    }
}
