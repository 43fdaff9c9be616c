import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel.Core

// The theme's filled button: primary background, radius 8, padding 24 x 14; with
// `iconName`, that icon before the text.
Button {
    id: button

    property string iconName
    property color fillColor: AppTheme.current.primary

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
        tint: AppTheme.current.filledButtonText
    }
    background: Rectangle {
        implicitHeight: 48
        radius: 8
        color: button.enabled ? (button.down ? Qt.darker(button.fillColor, 1.15) : button.fillColor)
                              : AppTheme.alpha(button.fillColor, 30)
        border.width: button.visualFocus ? 2 : 0
        border.color: AppTheme.alpha(AppTheme.current.text, 30)
    }
}
