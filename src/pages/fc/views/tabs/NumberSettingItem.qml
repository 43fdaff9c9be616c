import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One number field of a settings tab: its title, description and, under them, a busy
// indicator until the tab has its values, the value with its unit, or an empty disabled
// field when the aircraft has not reported the parameter.
Rectangle {
    id: item

    required property ParameterField field
    required property var controller

    objectName: "fcField_" + field.name
    implicitHeight: content.implicitHeight + 24
    radius: 10
    color: AppTheme.current.inputFill
    border.width: AppTheme.current.inputBorderWidth
    border.color: AppTheme.current.inputBorder

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 4

        RowLayout {
            spacing: 10

            MdIcon {
                Layout.preferredWidth: 24
                name: "tune"
                size: 20
                color: AppTheme.current.fcAccent
            }
            Text {
                Layout.fillWidth: true
                text: qsTr(item.field.titleKey)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.body
                font.weight: Font.Medium
                color: AppTheme.current.text
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 34
            text: qsTr(item.field.descriptionKey)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.type.caption
            color: AppTheme.current.fcDescription
        }
        SettingControl {
            Layout.fillWidth: true
            Layout.leftMargin: 34
            Layout.topMargin: 6
            field: item.field
            controller: item.controller
        }
    }
}
