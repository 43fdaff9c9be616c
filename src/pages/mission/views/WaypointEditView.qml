import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The waypoint editor: the item's kind among seven tiles with the kind's description, its
// position, and the settings panel of its kind. Save returns the item as the page shows
// it; the back arrow leaves it without a result. The page works with the controller
// registered at each moment, which a change of kind replaces.
AppPage {
    id: page

    readonly property BaseWaypointEditController controller: WaypointEditor.controller

    objectName: "waypointEditView"
    pageTitle: qsTr("mission.waypoint.edit")
    handlesBack: true
    onBackRequested: WaypointEditor.leave()
    // The keys ask as the back arrow does, before any change is dropped.
    Keys.onBackPressed: event => { WaypointEditor.leave(); event.accepted = true }
    Keys.onEscapePressed: event => { WaypointEditor.leave(); event.accepted = true }

    barActions: FlatTextButton {
        objectName: "saveWaypoint"
        iconName: "save"
        text: qsTr("mission.waypoint.edit.save")
        onClicked: if (WaypointEditor.controller) WaypointEditor.controller.saveWaypoint()
    }

    Row {
        id: columns
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        readonly property real columnWidth: (width - spacing) / 2

        Flickable {
            width: columns.columnWidth
            height: columns.height
            contentHeight: left.implicitHeight
            flickableDirection: Flickable.VerticalFlick
            clip: true

            ColumnLayout {
                id: left
                width: parent.width
                spacing: 16

                WaypointCard {
                    objectName: "kindCard"
                    Layout.fillWidth: true
                    title: qsTr("mission.waypoint.type")

                    ColumnLayout {
                        width: parent.width
                        spacing: 12

                        // A positioner, not a layout: a tile's height follows its width, which
                        // a layout would not lay out again from inside its own pass.
                        Grid {
                            id: tiles
                            Layout.fillWidth: true
                            columns: 3
                            spacing: 8

                            readonly property real tileWidth: Math.max(0, (width - 2 * spacing) / 3)

                            Repeater {
                                model: WaypointEditor.waypointTypes
                                KindTile {}
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: description.implicitHeight + 24
                            radius: 8
                            color: AppTheme.alpha(AppTheme.current.primary, 10)

                            Text {
                                id: description
                                objectName: "kindDescription"
                                x: 12
                                y: 12
                                width: parent.width - 24
                                text: page.controller ? page.controller.description : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                font.pixelSize: AppTheme.type.body
                                color: AppTheme.current.text
                            }
                        }
                    }
                }

                WaypointCard {
                    objectName: "positionCard"
                    Layout.fillWidth: true
                    title: qsTr("mission.waypoint.position")

                    ColumnLayout {
                        width: parent.width
                        spacing: 8

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            // ArduPlane drops the position of some kinds: it is shown, greyed.
                            enabled: !page.controller || page.controller.positionNote.length === 0
                            opacity: enabled ? 1 : 0.5

                            InfoItem {
                                objectName: "latitude"
                                label: qsTr("waypoints.latitude")
                                value: page.controller ? WaypointEditor.degrees(page.controller.position.latitude) : ""
                            }
                            InfoItem {
                                objectName: "longitude"
                                label: qsTr("waypoints.longitude")
                                value: page.controller ? WaypointEditor.degrees(page.controller.position.longitude) : ""
                            }
                        }
                        Text {
                            objectName: "positionNote"
                            Layout.fillWidth: true
                            visible: text.length > 0
                            text: page.controller ? page.controller.positionNote : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.pixelSize: AppTheme.type.caption
                            color: AppTheme.current.textSecondary
                        }
                    }
                }
            }
        }

        WaypointSettingsPanel {
            width: columns.columnWidth
            height: columns.height
            settings: WaypointEditor.createSettings(page.controller)
            onInputRequested: card => inputSheet.openFor(card)
        }
    }

    TypedInputSheet {
        id: inputSheet
    }

    // One kind: its icon in a small circle above its label; the held kind's tile is marked.
    component KindTile: AbstractButton {
        id: tile

        required property var modelData
        readonly property bool selected: page.controller !== null && page.controller.cmd === modelData.cmd
        readonly property color tint: selected ? AppTheme.current.primary : AppTheme.current.onSurfaceVariant

        objectName: "kindTile_" + modelData.cmd
        width: tiles.tileWidth
        height: width / 1.2
        onClicked: WaypointEditor._onWaypointTypeChanged(modelData.cmd)

        background: Rectangle {
            radius: 12
            color: tile.selected ? AppTheme.alpha(AppTheme.current.primary, 10) : AppTheme.current.surface
            border.width: tile.selected ? 1.5 : 1
            border.color: tile.selected ? AppTheme.current.primary : AppTheme.alpha(AppTheme.current.outline, 10)
            Behavior on color { ColorAnimation { duration: 200 } }
            Behavior on border.color { ColorAnimation { duration: 200 } }
        }
        contentItem: Item {
            Column {
                anchors.centerIn: parent
                width: parent.width - 8
                spacing: 6

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 36
                    height: 36
                    radius: 18
                    color: tile.selected ? AppTheme.alpha(AppTheme.current.primary, 10) : AppTheme.current.surface
                    Behavior on color { ColorAnimation { duration: 200 } }
                    MdIcon {
                        objectName: "kindIcon"
                        anchors.centerIn: parent
                        name: tile.modelData.icon
                        size: 20
                        color: tile.tint
                    }
                }
                Text {
                    objectName: "kindLabel"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: AppTheme.type.caption
                    font.weight: tile.selected ? Font.Bold : Font.Normal
                    color: tile.tint
                }
            }
        }
    }

    // A labelled value with a location pin before the label.
    component InfoItem: ColumnLayout {
        id: info

        property string label
        property string value

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4

        RowLayout {
            spacing: 4
            MdIcon {
                name: "location_on"
                size: 14
                color: AppTheme.current.primary
            }
            Text {
                text: info.label
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.caption
                color: AppTheme.current.textSecondary
            }
        }
        Text {
            objectName: "value"
            text: info.value
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            font.weight: Font.Medium
            color: AppTheme.current.text
        }
    }
}
