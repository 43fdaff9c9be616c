import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One card of the plan's list, as its row kind describes it (`listItem`): the number, the
// kind's icon and name, the edit and delete buttons, then the kind's lines and the
// position. A tap elsewhere on the card focuses the item.
Item {
    id: row

    required property int index
    required property var listItem
    property MissionPlanningController controller
    readonly property bool focused: controller !== null && controller.editingIndex === index

    objectName: "waypointRow_" + index
    implicitHeight: card.height + 8

    Rectangle {
        anchors.fill: card
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: card.radius
        color: AppTheme.current.cardShadow
    }

    Rectangle {
        id: card
        x: 8
        y: 4
        width: row.width - 16
        height: content.implicitHeight + 20
        radius: 8
        color: AppTheme.current.surface
        border.width: row.focused ? 2 : 1
        border.color: row.focused ? AppTheme.current.primary : AppTheme.current.divider

        MouseArea {
            objectName: "waypointRowTap"
            anchors.fill: parent
            onClicked: row.controller.focusWaypoint(row.index)
        }

        ColumnLayout {
            id: content
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Rectangle {
                    implicitWidth: 24
                    implicitHeight: 24
                    radius: 12
                    color: AppTheme.current.primary
                    Text {
                        objectName: "rowNumber"
                        anchors.centerIn: parent
                        text: row.listItem.number
                        textFormat: Text.PlainText
                        font.pixelSize: AppTheme.type.caption
                        font.weight: Font.Bold
                        color: AppTheme.current.onPrimary
                    }
                }
                MdIcon {
                    objectName: "rowKindIcon"
                    name: row.listItem.icon
                    size: 20
                    color: AppTheme.current.primary
                }
                Text {
                    objectName: "rowKindName"
                    Layout.fillWidth: true
                    text: row.listItem.name
                    textFormat: Text.PlainText
                    // An unknown command's name ("Unknown · DO_CHANGE_SPEED") wraps, uncut.
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    font.pixelSize: AppTheme.type.body
                    font.weight: Font.DemiBold
                    color: AppTheme.current.text
                }
                IconButton {
                    objectName: "editWaypoint"
                    visible: row.listItem.editable
                    implicitWidth: 36
                    implicitHeight: 36
                    iconName: "edit"
                    iconSize: 20
                    color: AppTheme.current.primary
                    ToolTip.visible: showTip
                    ToolTip.text: qsTr("mission.edit.waypoint")
                    onClicked: row.controller.editWaypoint(row.index)
                }
                IconButton {
                    objectName: "deleteWaypoint"
                    implicitWidth: 36
                    implicitHeight: 36
                    iconName: "delete"
                    iconSize: 20
                    color: AppTheme.current.error
                    ToolTip.visible: showTip
                    ToolTip.text: qsTr("mission.delete.waypoint")
                    onClicked: row.controller.removeWaypoint(row.index)
                }
            }

            Rectangle {
                objectName: "rowInfo"
                Layout.fillWidth: true
                // A return to launch has nothing to list: no empty box under its name.
                visible: row.listItem.lines.length > 0 || row.listItem.hasPosition
                implicitHeight: info.implicitHeight + 16
                radius: 6
                color: AppTheme.alpha(AppTheme.current.surfaceContainerHighest, 30)

                ColumnLayout {
                    id: info
                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 6

                    Repeater {
                        model: row.listItem.lines
                        RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: modelData
                                InfoItemWithIcon {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    iconName: modelData.icon
                                    label: modelData.label
                                    value: modelData.value
                                }
                            }
                        }
                    }

                    RowLayout {
                        objectName: "rowPosition"
                        visible: row.listItem.hasPosition
                        Layout.fillWidth: true
                        spacing: 4
                        MdIcon {
                            Layout.alignment: Qt.AlignTop
                            name: "location_on"
                            size: 14
                            color: AppTheme.current.primary
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "rowLatitude"
                                Layout.fillWidth: true
                                text: row.listItem.latitude
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: AppTheme.type.caption
                                color: AppTheme.current.textSecondary
                            }
                            Text {
                                objectName: "rowLongitude"
                                Layout.fillWidth: true
                                text: row.listItem.longitude
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: AppTheme.type.caption
                                color: AppTheme.current.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
