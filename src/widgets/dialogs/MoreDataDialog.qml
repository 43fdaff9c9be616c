import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The whole live record at a glance: eight cards of labelled tiles, coloured where a
// threshold applies, followed while open. The coordinate tiles copy their coordinate in
// full. The home page makes one and opens it from its "MORE" button.
OptionsDialog {
    id: dialog

    required property TelemetryService telemetryService
    readonly property alias controller: controller

    objectName: "moreDataDialog"
    title: qsTr("button.more_data")
    dialogWidth: FlightDialogs.wideDialogWidth(parent ? parent.width : 0)

    MoreDataController {
        id: controller
        telemetryService: dialog.telemetryService
        shown: dialog.visible
    }

    NoticeBar {
        id: copied
        objectName: "copyNotice"
        atTop: false
        fillColor: AppTheme.current.scrim
        cornerRadius: 4
        durationMs: 1000
    }

    Flickable {
        width: parent.width
        height: (dialog.parent ? dialog.parent.height : 600) * 0.7
        contentHeight: cards.implicitHeight + 12
        clip: true

        Column {
            id: cards
            width: parent.width
            spacing: 16

            Repeater {
                model: controller.sections
                delegate: Rectangle {
                    id: card
                    required property string key
                    required property string title
                    required property string icon
                    required property bool sensors
                    required property var tiles

                    objectName: "moreDataCard_" + key
                    width: cards.width
                    implicitHeight: body.implicitHeight + 24
                    radius: 12
                    color: AppTheme.dark ? AppTheme.alpha(AppTheme.current.primary, 10) : AppTheme.current.surface
                    border.width: 1
                    border.color: AppTheme.dark ? AppTheme.current.cardBorder : AppTheme.alpha(AppTheme.current.shadow, 8)

                    ColumnLayout {
                        id: body
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8

                        Row {
                            spacing: 8
                            MdIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: card.icon
                                size: 18
                                color: AppTheme.current.primary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: card.title
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.body
                                font.weight: Font.Bold
                                color: AppTheme.current.primary
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: AppTheme.current.divider
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 10
                            Repeater {
                                model: card.tiles
                                delegate: card.sensors ? sensorChip : dataTile
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: dataTile

        Rectangle {
            id: tile
            required property string key
            required property string label
            required property string value
            required property string icon
            required property color valueColor
            required property string copyText

            objectName: "moreDataTile_" + key
            width: Math.max(120, Math.min(180, content.implicitWidth + 16))
            implicitHeight: content.implicitHeight + 12
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: AppTheme.alpha(AppTheme.current.text, 12)

            RowLayout {
                id: content
                anchors.fill: parent
                anchors.margins: 6
                anchors.leftMargin: 8
                spacing: 8

                Rectangle {
                    implicitWidth: 24
                    implicitHeight: 24
                    radius: 6
                    color: AppTheme.alpha(AppTheme.current.primary, 10)
                    MdIcon {
                        anchors.centerIn: parent
                        name: tile.icon
                        size: 14
                        color: AppTheme.current.primary
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        Layout.fillWidth: true
                        text: tile.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: AppTheme.type.caption
                        color: AppTheme.current.textSecondary
                    }
                    Text {
                        objectName: "moreDataValue"
                        Layout.fillWidth: true
                        text: tile.value
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: AppTheme.type.body
                        font.weight: Font.DemiBold
                        color: tile.valueColor
                    }
                }
                AbstractButton {
                    objectName: "copyButton"
                    visible: tile.copyText.length > 0
                    implicitWidth: 22
                    implicitHeight: 22
                    onClicked: {
                        controller.copyCoordinate(tile.key)
                        copied.show(qsTr("flight.copy_coords"), qsTr("flight.coords_copied"))
                    }
                    background: Rectangle {
                        radius: 6
                        color: AppTheme.alpha(AppTheme.current.primary, parent.down ? 35 : 20)
                    }
                    contentItem: MdIcon {
                        name: "content_copy"
                        size: 14
                        color: AppTheme.current.primary
                    }
                }
            }
        }
    }

    Component {
        id: sensorChip

        Rectangle {
            id: chip
            required property string key
            required property string label
            required property string status
            required property string icon
            required property color valueColor

            objectName: "sensorChip_" + key
            implicitWidth: row.implicitWidth + 16
            implicitHeight: row.implicitHeight + 12
            radius: 8
            color: AppTheme.alpha(valueColor, 10)
            border.width: 1
            border.color: AppTheme.alpha(valueColor, 30)

            Row {
                id: row
                anchors.centerIn: parent
                spacing: 8
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: 6
                    color: AppTheme.alpha(chip.valueColor, 20)
                    MdIcon {
                        anchors.centerIn: parent
                        name: chip.icon
                        size: 14
                        color: chip.valueColor
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: chip.label
                        textFormat: Text.PlainText
                        font.pixelSize: AppTheme.type.caption
                        font.weight: Font.Medium
                        color: AppTheme.current.text
                    }
                    Text {
                        objectName: "sensorStatus"
                        text: chip.status
                        textFormat: Text.PlainText
                        font.pixelSize: AppTheme.type.caption
                        font.weight: Font.Medium
                        color: chip.valueColor
                    }
                }
            }
        }
    }
}
