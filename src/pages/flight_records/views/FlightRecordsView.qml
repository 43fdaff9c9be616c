import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The stored flights, newest first, twenty at a time: a card per flight with its start
// and statistics; a tap on a card opens its playback, the bin asks before it deletes.
// Pulling the list down at its top, the refresh button or F5 read the store again.
AppPage {
    id: page

    required property FlightRecordsController controller
    readonly property bool empty: controller.records.count === 0

    objectName: "flightRecordsView"
    pageTitle: qsTr("flight.records.title")

    barActions: IconButton {
        objectName: "refreshButton"
        iconName: "refresh"
        color: AppTheme.current.appBarForeground
        onClicked: page.controller.refreshRecords()
    }

    Shortcut {
        sequence: "F5"
        onActivated: page.controller.refreshRecords()
    }

    PullToRefresh {
        objectName: "pullToRefresh"
        anchors.fill: parent
        refreshing: page.controller.isLoading && !page.empty
        onRefreshRequested: page.controller.refreshRecords()

        ListView {
            id: list
            objectName: "recordList"
            anchors.fill: parent
            topMargin: 12
            bottomMargin: 12
            spacing: 12
            model: page.controller.records
            boundsBehavior: Flickable.DragAndOvershootBounds
            ScrollBar.vertical: ScrollBar {}

            // The loading and empty views stand in the list, so that they can be pulled too.
            header: Loader {
                width: list.width
                height: page.empty ? list.height - list.topMargin - list.bottomMargin : 0
                active: page.empty
                sourceComponent: page.controller.isLoading ? loadingView : emptyView
            }

            delegate: RecordCard {}

            footer: Item {
                width: list.width
                height: page.empty ? 0 : 64
                visible: !page.empty

                FlatTextButton {
                    objectName: "loadMoreButton"
                    anchors.centerIn: parent
                    visible: page.controller.hasMoreRecords
                    enabled: !page.controller.isLoading
                    text: qsTr("flight.records.load_more")
                    iconName: "expand_more"
                    onClicked: page.controller.loadMoreRecords()
                }
                Text {
                    objectName: "noMoreRecords"
                    anchors.centerIn: parent
                    visible: !page.controller.hasMoreRecords
                    text: qsTr("flight.records.no_more")
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.caption
                    color: AppTheme.current.textSecondary
                }
            }
        }
    }

    Component {
        id: loadingView
        Item {
            LoadingView { anchors.centerIn: parent }
        }
    }
    Component {
        id: emptyView
        Item {
            EmptyView {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
            }
        }
    }

    // Made when first asked for.
    Loader {
        id: deleteDialog
        function ask(id, start) {
            active = true
            item.ask(id, start)
        }
        active: false
        sourceComponent: DeleteDialog {}
    }

    component LoadingView: Column {
        objectName: "recordsLoading"
        spacing: 16

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("flight.records.loading")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            color: AppTheme.current.textSecondary
        }
    }

    component EmptyView: Column {
        objectName: "recordsEmpty"
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 48
            color: AppTheme.alpha(AppTheme.current.primary, 10)

            MdIcon {
                anchors.centerIn: parent
                name: "flight_takeoff"
                size: 48
                color: AppTheme.current.primary
            }
        }
        Item { width: 1; height: 4 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("flight.records.empty.title")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.type.title
            font.weight: Font.DemiBold
            color: AppTheme.current.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("flight.records.empty.subtitle")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.type.body
            color: AppTheme.current.textSecondary
        }
    }

    // One flight: "#n" and its start, the bin (none while it is being recorded), then its
    // four statistics. A tap anywhere but on the bin opens the playback. Anchors rather
    // than layouts: a page of cards is made at once.
    component RecordCard: AppCard {
        id: card

        required property int index
        required property string recordId
        required property string startTime
        required property string duration
        required property string maxAltitude
        required property string maxSpeed
        required property string distance
        required property bool recording

        objectName: "recordCard_" + index
        x: (ListView.view.width - width) / 2
        width: Math.min(ListView.view.width - 32, 960)
        height: heading.height + 14 + infoBox.height + 2 * padding
        color: tap.pressed ? AppTheme.current.inputFill : AppTheme.current.card

        MouseArea {
            id: tap
            objectName: "recordCardTap"
            anchors.fill: parent
            anchors.margins: -card.padding
            cursorShape: Qt.PointingHandCursor
            onClicked: page.controller.openRecord(card.recordId)
        }

        Item {
            id: heading
            width: parent.width
            height: 40

            Rectangle {
                id: badge
                width: 40
                height: 40
                radius: 10
                color: AppTheme.alpha(AppTheme.current.primary, 10)

                MdIcon {
                    anchors.centerIn: parent
                    name: "flight"
                    color: AppTheme.current.primary
                }
            }
            Text {
                objectName: "recordNumber"
                x: badge.width + 12
                y: -2
                text: "#" + (card.index + 1)
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.bodyLarge
                font.weight: Font.DemiBold
                color: AppTheme.current.text
            }
            MdIcon {
                id: clock
                x: badge.width + 12
                y: 24
                name: "schedule"
                size: 14
                color: AppTheme.current.textSecondary
            }
            Text {
                objectName: "recordStart"
                anchors.left: clock.right
                anchors.leftMargin: 4
                anchors.right: deleteButton.left
                anchors.verticalCenter: clock.verticalCenter
                text: card.startTime
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.caption
                color: AppTheme.current.textSecondary
            }
            IconButton {
                id: deleteButton
                objectName: "deleteButton"
                anchors.right: parent.right
                anchors.rightMargin: -8
                anchors.verticalCenter: parent.verticalCenter
                visible: !card.recording
                iconName: "delete_outline"
                color: AppTheme.current.error
                onClicked: deleteDialog.ask(card.recordId, card.startTime)
            }
            MdIcon {
                objectName: "recordingMark"
                anchors.centerIn: deleteButton
                visible: card.recording
                name: "fiber_manual_record"
                size: 16
                color: AppTheme.current.error
            }
        }

        Rectangle {
            id: infoBox

            readonly property real cell: (width - 20 - 3 * 25) / 4

            y: heading.height + 14
            width: parent.width
            height: 58
            radius: 8
            color: AppTheme.current.inputFill

            InfoItem {
                objectName: "infoDuration"
                x: 10
                icon: "timer"
                label: qsTr("flight.records.info.flight_time")
                value: card.duration
            }
            InfoItem {
                objectName: "infoMaxAltitude"
                x: 10 + infoBox.cell + 25
                icon: "height"
                label: qsTr("flight.records.info.max_altitude")
                value: card.maxAltitude
            }
            InfoItem {
                objectName: "infoMaxSpeed"
                x: 10 + 2 * (infoBox.cell + 25)
                icon: "speed"
                label: qsTr("flight.records.info.max_speed")
                value: card.maxSpeed
            }
            InfoItem {
                objectName: "infoDistance"
                x: 10 + 3 * (infoBox.cell + 25)
                icon: "straighten"
                label: qsTr("flight.records.info.distance")
                value: card.distance
            }
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    x: 10 + (index + 1) * (infoBox.cell + 25) - 13
                    y: 10
                    width: 1
                    height: infoBox.height - 20
                    color: AppTheme.current.divider
                }
            }
        }
    }

    // One statistic: its icon and label on a line, its value below, both cut when too long.
    component InfoItem: Item {
        id: info

        property string icon
        property string label
        property string value

        y: 9
        width: parent.cell
        height: 40

        MdIcon {
            id: infoIcon
            y: 1
            name: info.icon
            size: 16
            color: AppTheme.current.primary
        }
        Text {
            anchors.left: infoIcon.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.verticalCenter: infoIcon.verticalCenter
            text: info.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.caption
            color: AppTheme.current.textSecondary
        }
        Text {
            objectName: "infoValue"
            y: 20
            width: parent.width
            text: info.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.bodyLarge
            font.weight: Font.DemiBold
            color: AppTheme.current.text
        }
    }

    // Asks before a flight is deleted; the card goes once the store has let it go.
    component DeleteDialog: AppDialog {
        id: dialog

        property string recordId
        property string startTime

        function ask(id, start) {
            recordId = id
            startTime = start
            open()
        }

        objectName: "deleteDialog"
        parent: Overlay.overlay

        header: RowLayout {
            spacing: 10
            Item { implicitWidth: 14 }
            MdIcon {
                Layout.topMargin: 24
                name: "warning_amber"
                color: AppTheme.current.error
            }
            Text {
                Layout.topMargin: 24
                Layout.fillWidth: true
                text: qsTr("flight.records.delete.title")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.headline
                font.weight: Font.DemiBold
                color: AppTheme.current.text
            }
        }

        contentItem: ColumnLayout {
            spacing: 16

            Text {
                Layout.fillWidth: true
                text: qsTr("flight.records.delete.message")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: AppTheme.type.body
                lineHeight: 1.2
                color: AppTheme.current.textSecondary
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: startRow.implicitHeight + 24
                radius: 8
                color: AppTheme.current.inputFill
                border.width: AppTheme.current.inputBorderWidth
                border.color: AppTheme.current.inputBorder

                RowLayout {
                    id: startRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    MdIcon {
                        name: "schedule"
                        size: 18
                        color: AppTheme.current.textSecondary
                    }
                    Text {
                        objectName: "deleteDialogStart"
                        Layout.fillWidth: true
                        text: dialog.startTime
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: AppTheme.type.body
                        color: AppTheme.current.text
                    }
                }
            }
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            background: null
            FlatTextButton {
                objectName: "deleteCancel"
                text: qsTr("flight.records.delete.cancel")
                accent: AppTheme.current.textSecondary
                onClicked: dialog.close()
            }
            FlatTextButton {
                objectName: "deleteConfirm"
                text: qsTr("flight.records.delete.confirm")
                accent: AppTheme.current.error
                onClicked: {
                    dialog.close()
                    page.controller.deleteRecord(dialog.recordId)
                }
            }
        }
    }
}
