import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel.Core

// The theme's filled input field, its label inside the box above the text.
TextField {
    id: field

    property string label

    leftPadding: 16
    rightPadding: 16
    topPadding: label.length > 0 ? 28 : 14
    bottomPadding: 10
    font.pixelSize: AppTheme.type.bodyLarge
    color: AppTheme.current.text
    placeholderTextColor: AppTheme.current.inputHint
    selectionColor: AppTheme.alpha(AppTheme.current.primary, 30)
    selectedTextColor: AppTheme.current.text
    selectByMouse: true
    Material.accent: AppTheme.current.primary

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 56
        radius: 8
        color: AppTheme.current.inputFill
        border.width: field.activeFocus ? 1.5 : AppTheme.current.inputBorderWidth
        border.color: field.activeFocus ? AppTheme.current.primary : AppTheme.current.inputBorder

        Text {
            x: field.leftPadding
            y: 8
            width: parent.width - field.leftPadding - field.rightPadding
            visible: field.label.length > 0
            text: field.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.caption
            color: field.activeFocus ? AppTheme.current.primary : AppTheme.current.inputLabel
        }
    }
}
