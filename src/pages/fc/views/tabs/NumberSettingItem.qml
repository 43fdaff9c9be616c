import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One number field of a settings tab: its title, description and, under them, a busy
// indicator until the tab has its values, the value with its unit, or an empty disabled
// field when the aircraft has not reported the parameter. Return submits the text to the
// tab's controller (`submitted`); leaving the field writes nothing. Every new value, and
// every write, replaces the text typed.
Rectangle {
    id: item

    required property ParameterField field
    // The tab has taken its values in; until then a busy indicator.
    property bool loaded
    // The tab is still asking the aircraft for its values.
    property bool requesting

    signal submitted(ParameterField field, string text)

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
                font.pixelSize: 15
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
            font.pixelSize: 13
            color: AppTheme.current.fcDescription
        }
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 34
            Layout.topMargin: 6
            implicitHeight: 44

            BusyIndicator {
                objectName: "fcFieldBusy_" + item.field.name
                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                visible: !item.loaded || (item.requesting && !item.field.reported)
                running: visible
                Material.accent: AppTheme.current.fcAccent
            }
            TextField {
                id: input
                objectName: "fcFieldInput_" + item.field.name

                anchors.fill: parent
                visible: item.loaded && !(item.requesting && !item.field.reported)
                enabled: item.field.reported
                text: item.field.reported ? item.field.text : ""
                placeholderText: item.field.reported ? "" : qsTr("fc.param.not_reported")
                placeholderTextColor: AppTheme.current.inputHint
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                leftPadding: 12
                rightPadding: unit.implicitWidth + 24
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 15
                color: AppTheme.current.text
                selectionColor: AppTheme.alpha(AppTheme.current.fcAccent, 30)
                selectedTextColor: AppTheme.current.text
                selectByMouse: true
                Material.accent: AppTheme.current.fcAccent
                onAccepted: {
                    item.submitted(item.field, text)
                    focus = false
                }

                background: Rectangle {
                    radius: 8
                    color: AppTheme.current.surface
                    opacity: input.enabled ? 1 : 0.6
                    border.width: input.activeFocus ? 1.5 : AppTheme.current.inputBorderWidth
                    border.color: input.activeFocus ? AppTheme.current.fcAccent : AppTheme.current.inputBorder
                }

                Text {
                    id: unit
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    visible: item.field.reported
                    text: qsTr(item.field.unitKey)
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: AppTheme.current.textSecondary
                }
            }
        }
    }
}
