import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The main menu's dialog, opened when MainMenuDialog.show() asks: a grid of seven tiles,
// 400 wide on a wide screen (90 % of a narrow one), at most 80 % of the screen high,
// scrolling when the tiles do not fit. A tap closes the menu first, then the tile acts.
Dialog {
    id: dialog

    // Live for the gated tiles; the link's state is the one of the moment it opened.
    property TelemetryData record: null
    property bool connected: false
    property bool silent: false
    property bool reconnecting: false
    readonly property bool parametersLoaded: record ? record.parameterListComplete || record.parameterListIncomplete
                                                    : false
    readonly property int columns: MainMenuDialog.columnCount(width)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: MainMenuDialog.dialogWidth(parent ? parent.width : 800)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) * MainMenuDialog.heightShare)
    padding: 16
    topPadding: 8
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    Overlay.modal: Rectangle {
        color: AppTheme.current.scrim
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.95; to: 1; duration: 180; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }

    background: Rectangle {
        radius: 16
        color: AppTheme.current.surface
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.current.cardBorder
    }

    header: Item {
        implicitHeight: 52

        Text {
            anchors.centerIn: parent
            text: qsTr("dialog.main_menu.title")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.title
            font.weight: Font.DemiBold
            color: AppTheme.current.text
        }
        IconButton {
            objectName: "mainMenuClose"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            iconSize: 22
            color: AppTheme.current.textSecondary
            onClicked: dialog.close()
        }
    }

    // Seven tiles: a plain grid in a flickable, every tile made at once.
    contentItem: Flickable {
        id: grid
        objectName: "mainMenuGrid"

        readonly property real cellWidth: width / dialog.columns
        readonly property real cellHeight: cellWidth / MainMenuDialog.tileAspectRatio

        implicitHeight: cells.implicitHeight
        contentHeight: cells.implicitHeight
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        ScrollIndicator.vertical: ScrollIndicator {}

        Grid {
            id: cells
            width: grid.width
            columns: dialog.columns

            Repeater {
                model: MainMenuDialog.tiles(dialog.connected, dialog.silent, dialog.reconnecting)

                Item {
                    id: cell

                    required property var modelData
                    readonly property bool tileEnabled: !modelData.gated || dialog.parametersLoaded

                    width: grid.cellWidth
                    height: grid.cellHeight

                    AbstractButton {
                        id: tile

                        readonly property bool tileEnabled: cell.tileEnabled

                        objectName: "mainMenuTile_" + cell.modelData.id
                        anchors.fill: parent
                        anchors.margins: 4
                        hoverEnabled: true
                        focusPolicy: Qt.NoFocus

                        onClicked: {
                            dialog.close()
                            MainMenuDialog.activate(cell.modelData.id)
                        }

                        background: Rectangle {
                            radius: 12
                            color: AppTheme.alpha(AppTheme.current.primary, AppTheme.dark ? 10 : 5)
                            opacity: cell.tileEnabled ? 1 : 0.7
                            border.width: 1
                            border.color: tile.hovered ? AppTheme.alpha(AppTheme.current.primary, 50)
                                                       : AppTheme.alpha(AppTheme.current.primary, AppTheme.dark ? 20 : 10)

                            Rectangle {
                                anchors.fill: parent
                                radius: parent.radius
                                color: AppTheme.current.primary
                                opacity: tile.down ? 0.12 : 0
                            }
                        }

                        contentItem: RowLayout {
                            spacing: 10
                            opacity: cell.tileEnabled ? 1 : 0.5

                            MdIcon {
                                Layout.leftMargin: 12
                                name: cell.modelData.icon
                                size: 20
                                color: AppTheme.current.primary
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.rightMargin: 10
                                spacing: 2

                                Text {
                                    objectName: "title"
                                    Layout.fillWidth: true
                                    text: qsTr(cell.modelData.title)
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    lineHeight: 0.95
                                    font.pixelSize: AppTheme.type.body
                                    font.weight: Font.DemiBold
                                    color: AppTheme.current.text
                                }
                                Text {
                                    objectName: "subtitle"
                                    Layout.fillWidth: true
                                    text: qsTr(cell.modelData.subtitle)
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 3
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

    Connections {
        target: MainMenuDialog
        function onShowRequested(context, record, connected, silent, reconnecting) {
            dialog.record = record
            dialog.connected = connected
            dialog.silent = silent
            dialog.reconnecting = reconnecting
            dialog.open()
        }
    }
}
