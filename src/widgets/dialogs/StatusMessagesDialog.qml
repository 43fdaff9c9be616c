import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The flight controller's status texts, oldest at the top and the newest in view at the
// bottom, each with its time and the icon and colour of its severity; followed while
// open. "Clear All" empties the record's list and closes the dialog. The home page makes
// one and opens it from its status-text button.
Popup {
    id: dialog

    required property TelemetryService telemetryService
    readonly property alias controller: controller

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width * 0.9, 560) : 400
    padding: 20

    Overlay.modal: Rectangle {
        color: AppTheme.current.scrim
    }

    onOpened: list.positionViewAtEnd()

    StatusMessagesController {
        id: controller
        telemetryService: dialog.telemetryService
        shown: dialog.visible
    }

    background: Rectangle {
        radius: 16
        color: AppTheme.current.surface
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.current.cardBorder
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MdIcon {
                name: "message"
                color: AppTheme.current.primary
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("status.messages")
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.title
                font.weight: Font.Bold
                color: AppTheme.current.text
                elide: Text.ElideRight
            }
            Rectangle {
                implicitWidth: Math.max(28, badge.implicitWidth + 16)
                implicitHeight: 24
                radius: 12
                color: AppTheme.alpha(AppTheme.current.primary, 20)
                Text {
                    id: badge
                    objectName: "statusMessagesCount"
                    anchors.centerIn: parent
                    text: String(controller.messages.count)
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.body
                    font.weight: Font.Bold
                    color: AppTheme.current.primary
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: (dialog.parent ? dialog.parent.height : 600) * 0.5

            Column {
                objectName: "statusMessagesEmpty"
                anchors.centerIn: parent
                visible: controller.messages.count === 0
                spacing: 8
                MdIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "chat_bubble_outline"
                    size: 40
                    color: AppTheme.current.textDisabled
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("status.no_messages")
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.bodyLarge
                    color: AppTheme.current.textSecondary
                }
            }

            // Anchored at the bottom: few entries sit at the bottom, many scroll with
            // the newest in view.
            ListView {
                id: list
                objectName: "statusMessagesList"
                anchors.bottom: parent.bottom
                width: parent.width
                height: Math.min(contentHeight, parent.height)
                visible: controller.messages.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: controller.messages
                onCountChanged: Qt.callLater(positionViewAtEnd)
                ScrollBar.vertical: ScrollBar {}

                delegate: Item {
                    id: entry
                    required property int index
                    required property string text
                    required property string icon
                    required property color color
                    required property string time

                    objectName: "statusMessage"
                    width: ListView.view.width
                    implicitHeight: row.implicitHeight + 16

                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width
                        height: 1
                        color: AppTheme.alpha(AppTheme.current.neutral, 20)
                    }
                    RowLayout {
                        id: row
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        MdIcon {
                            objectName: "statusMessageIcon"
                            Layout.alignment: Qt.AlignTop
                            name: entry.icon
                            size: 20
                            color: entry.color
                        }
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: timeText.implicitWidth + 12
                            implicitHeight: timeText.implicitHeight + 4
                            radius: 4
                            color: AppTheme.current.timeChip
                            Text {
                                id: timeText
                                objectName: "statusMessageTime"
                                anchors.centerIn: parent
                                text: entry.time
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.caption
                                font.weight: Font.Medium
                                color: AppTheme.current.timeChipText
                            }
                        }
                        Text {
                            objectName: "statusMessageText"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            text: entry.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: AppTheme.type.body
                            font.weight: Font.Medium
                            color: entry.color
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            FlatTextButton {
                objectName: "statusMessagesClear"
                text: qsTr("status.clear")
                iconName: "clear_all"
                accent: AppTheme.current.critical
                onClicked: {
                    controller.clear()
                    dialog.close()
                }
            }
            FlatTextButton {
                objectName: "statusMessagesClose"
                text: qsTr("common.close")
                iconName: "close"
                onClicked: dialog.close()
            }
        }
    }
}
