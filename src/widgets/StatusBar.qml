import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The home page's telemetry read-out: a strip across the top (as high as its read-outs
// need to show each of them whole), or a side panel 35 % of the window wide, as
// AppState.isVerticalStatusBar says (the home page places it). Tiles open their selectors; the arm and mode tiles open the flight dialogs; the
// settings button asks the home page for the main menu (menuRequested).
Item {
    id: bar

    required property TelemetryService telemetryService
    property AppState appState: AppState
    readonly property alias controller: controller
    readonly property bool vertical: controller.vertical

    signal menuRequested()

    implicitWidth: form.item ? form.item.implicitWidth : 0
    implicitHeight: form.item ? form.item.implicitHeight : 0

    StatusBarController {
        id: controller
        telemetryService: bar.telemetryService
        appState: bar.appState
        shown: bar.visible
        onMenuRequested: bar.menuRequested()
    }

    FlightDialogHost {}

    Loader {
        id: form
        anchors.fill: parent
        sourceComponent: controller.vertical ? panel : strip
    }

    Component {
        id: strip

        Rectangle {
            objectName: "statusBarStrip"
            implicitHeight: Math.max(48, stripRow.implicitHeight + 4)
            color: AppTheme.current.surface

            Rectangle {
                anchors.top: parent.bottom
                width: parent.width
                height: 4
                gradient: Gradient {
                    GradientStop { position: 0; color: AppTheme.alpha(AppTheme.current.shadow, AppTheme.dark ? 35 : 10) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }

            RowLayout {
                id: stripRow
                anchors.fill: parent
                anchors.leftMargin: bar.Window.width >= 600 ? 16 : 12
                anchors.rightMargin: bar.Window.width >= 600 ? 16 : 12
                anchors.topMargin: 2
                anchors.bottomMargin: 2
                spacing: 0

                // RC over GPS, and the arm state over the mode, so that the read-outs
                // between them have the width to show every item whole.
                Column {
                    Layout.alignment: Qt.AlignVCenter
                    StatusTile { barController: controller; item: controller.rcItem; height: 44; leftPadding: 6; rightPadding: 6 }
                    StatusTile { barController: controller; item: controller.gpsItem; height: 44; leftPadding: 6; rightPadding: 6 }
                }
                Item { implicitWidth: 10 }

                // Every item whole: they wrap to another row rather than scroll out of sight.
                Flow {
                    objectName: "statusItemsRow"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 4
                    Repeater {
                        model: controller.items
                        delegate: StatusTile {
                            barController: controller
                            required property var model
                            item: model
                            height: 44
                            leftPadding: 6
                            rightPadding: 6
                        }
                    }
                }
                Item { implicitWidth: 10 }

                Column {
                    Layout.alignment: Qt.AlignVCenter
                    StatusTile { barController: controller; item: controller.armItem; height: 44; leftPadding: 6; rightPadding: 6 }
                    StatusTile { barController: controller; item: controller.modeItem; height: 44; leftPadding: 6; rightPadding: 6 }
                }
                Item { implicitWidth: 12 }
                ToolButton {
                    objectName: "statusBarSettings"
                    implicitWidth: 38
                    implicitHeight: 38
                    padding: 0
                    contentItem: MdIcon { name: "settings"; size: 24; color: AppTheme.current.primary }
                    onClicked: controller.tap("settings")
                }
                Item { implicitWidth: bar.Window.width >= 800 ? 22 : 12 }
            }
        }
    }

    Component {
        id: panel

        Rectangle {
            id: side
            objectName: "statusBarPanel"
            readonly property real panelWidth: bar.Window.width * 0.35
            readonly property real cellWidth: (panelWidth - 16) / 3 - 4
            readonly property real halfWidth: (panelWidth - 18) / 2

            implicitWidth: panelWidth
            color: AppTheme.current.overlayPanel

            Rectangle {
                width: 1
                height: parent.height
                color: AppTheme.current.divider
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                spacing: 0

                Flickable {
                    objectName: "statusItemsGrid"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentHeight: grid.height
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Grid {
                        id: grid
                        anchors.horizontalCenter: parent.horizontalCenter
                        columns: 3
                        rowSpacing: 4
                        Repeater {
                            model: controller.items
                            delegate: StatusTile {
                                barController: controller
                                required property var model
                                item: model
                                tileWidth: side.cellWidth
                                padding: 2
                            }
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 0.5
                        color: AppTheme.current.divider
                    }
                }

                AbstractButton {
                    objectName: "statusBarSettings"
                    Layout.fillWidth: true
                    implicitHeight: 32
                    onClicked: controller.tap("settings")
                    background: Rectangle {
                        radius: 6
                        color: parent.down ? AppTheme.alpha(AppTheme.current.primary, 20) : "transparent"
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 4
                            MdIcon {
                                name: "settings"
                                size: 18
                                color: AppTheme.current.primary
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("menu.settings")
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.caption
                                font.weight: Font.Medium
                                color: AppTheme.current.text
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    StatusTile { barController: controller; item: controller.rcItem; tileWidth: side.halfWidth; Layout.alignment: Qt.AlignHCenter }
                    StatusTile { barController: controller; item: controller.gpsItem; tileWidth: side.halfWidth; Layout.alignment: Qt.AlignHCenter }
                }
                RowLayout {
                    Layout.fillWidth: true
                    StatusTile { barController: controller; item: controller.modeItem; tileWidth: side.halfWidth; Layout.alignment: Qt.AlignHCenter }
                    StatusTile { barController: controller; item: controller.armItem; tileWidth: side.halfWidth; Layout.alignment: Qt.AlignHCenter }
                }
            }
        }
    }
}
