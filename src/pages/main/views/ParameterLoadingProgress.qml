import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The parameter-download card at the foot of the map: shown while a download is under
// way with some progress, until the list is complete or the operator closes it (then for
// as long as the home page's controller lives). It takes the taps that fall on it.
Rectangle {
    id: card

    required property MainController controller
    readonly property TelemetryData record: controller.telemetryService.telemetryData

    visible: !record.parameterListComplete && !record.parameterListIncomplete && record.paramProgress !== 0
             && controller.showParameterProgress
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: AppTheme.current.darkPanel

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        MdIcon {
            name: "download"
            size: 22
            color: AppTheme.current.primary
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: qsTr("loading.parameters")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.type.body
                    font.weight: Font.Medium
                    color: AppTheme.current.onDark
                }
                Text {
                    objectName: "parameterProgressText"
                    text: card.record.paramProgress + "%"
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.body
                    font.weight: Font.Medium
                    color: AppTheme.current.onDark
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 4
                radius: 2
                color: AppTheme.alpha(AppTheme.current.onDark, 20)

                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, card.record.paramProgress / 100))
                    height: parent.height
                    radius: 2
                    color: AppTheme.current.primary
                }
            }
        }

        IconButton {
            objectName: "parameterProgressClose"
            iconName: "close"
            iconSize: 20
            color: AppTheme.current.onDark
            onClicked: card.controller.hideParameterProgress()
        }
    }
}
