import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The playback of one recorded flight: the map with the track, its start, end and home
// markers and the aircraft; the side panel with the flight's statistics and the current
// sample's values, dragged to either side of the page; the control bar with play/pause,
// the times, the slider and the speed. Space plays and pauses.
AppPage {
    id: page

    required property FlightPlaybackController controller
    required property AppState appState
    readonly property bool showing: !controller.isLoading && controller.trackPoints.count > 0
    readonly property real panelX: controller.panelPosition
    readonly property bool dockedLeft: panelX <= 0
    // The side panel, the handle that drags it and the bar of playback controls.
    readonly property real panelWidth: 280
    readonly property real handleWidth: 20
    readonly property real controlBarHeight: 50
    readonly property real panelSpan: panelWidth + handleWidth

    objectName: "flightPlaybackView"
    pageTitle: qsTr("flight.playback.title")
    // The panel's header has the back arrow once the flight shows.
    showAppBar: !showing

    onWidthChanged: if (controller) controller.setViewWidth(width, panelSpan)
    Component.onCompleted: controller.setViewWidth(width, panelSpan)

    Shortcut {
        sequence: "Space"
        enabled: page.showing
        onActivated: page.controller.togglePlayback()
    }

    BusyIndicator {
        objectName: "playbackLoading"
        anchors.centerIn: parent
        running: page.controller.isLoading || content.status === Loader.Loading
        visible: running
    }

    Text {
        objectName: "playbackNoData"
        anchors.centerIn: parent
        visible: !page.controller.isLoading && page.controller.trackPoints.count === 0
        text: qsTr("flight.playback.no_data")
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.bodyLarge
        color: AppTheme.current.textSecondary
    }

    // Made over a few frames, so that the page keeps drawing while an hour's track comes in.
    Loader {
        id: content
        anchors.fill: parent
        active: page.showing
        asynchronous: true
        sourceComponent: Item {
            id: body

            Item {
                id: mapArea
                objectName: "playbackMapArea"
                x: page.dockedLeft ? page.panelX + page.panelWidth : 0
                width: (page.panelX > 0 ? page.panelX : body.width) - x
                height: body.height - page.controlBarHeight
                Behavior on x { PanelAnimation {} }
                Behavior on width { PanelAnimation {} }

                PlaybackMap {
                    anchors.fill: parent
                }

                Rectangle {
                    objectName: "followToggle"
                    readonly property color tint: page.controller.isFollowingAircraft ? AppTheme.current.primary
                                                                                     : AppTheme.current.textSecondary
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: 16
                    anchors.bottomMargin: 20
                    width: followRow.implicitWidth + 24
                    height: 36
                    radius: 18
                    color: AppTheme.current.surface
                    border.width: 1
                    border.color: AppTheme.current.divider

                    Row {
                        id: followRow
                        anchors.centerIn: parent
                        spacing: 6
                        MdIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "flight"
                            size: 18
                            color: parent.parent.tint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("flight.playback.follow")
                            textFormat: Text.PlainText
                            font.pixelSize: AppTheme.type.body
                            font.weight: Font.Medium
                            color: parent.parent.tint
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page.controller.toggleFollowAircraft()
                    }
                }
            }

            SidePanel {
                x: page.panelX
                height: body.height
                Behavior on x { PanelAnimation {} }
            }

            ControlBar {
                x: page.dockedLeft ? page.panelX + page.panelSpan : 0
                y: body.height - height
                width: page.dockedLeft ? body.width - page.panelSpan : page.panelX
                Behavior on x { PanelAnimation {} }
                Behavior on width { PanelAnimation {} }
            }
        }
    }

    component PanelAnimation: NumberAnimation {
        duration: 300
        easing.type: Easing.InOutQuad
    }

    component PlaybackMap: SlippyMap {
        id: map

        readonly property TrackModel track: page.controller.trackPoints

        objectName: "playbackMap"
        controller: page.controller.mapController
        initialCenter: page.controller.mapCenter
        initialZoom: page.controller.initialZoom
        minZoom: MapUtil.minZoomForSource(page.appState.mapSource)
        maxZoom: MapUtil.maxZoomForSource(page.appState.mapSource)
        onReady: page.controller.onMapReady()

        Repeater {
            model: MapUtil.tileLayers(page.appState.mapSource, page.appState.useVectorMap)
            MapTileLayer {
                required property var modelData
                options: modelData
            }
        }

        MapLayer {
            MapPolyline {
                objectName: "playbackTrack"
                track: map.track
                color: AppTheme.alpha(AppTheme.current.primary, 80)
                strokeWidth: 2
            }
        }

        MapLayer {
            RoundMarker {
                objectName: "homeMarker"
                coordinate: page.controller.homePosition
                fill: AppTheme.current.surface
                ring: AppTheme.current.primary
                icon: "home"
                iconColor: AppTheme.current.primary
            }
            RoundMarker {
                objectName: "startMarker"
                coordinate: map.track.count > 0 ? map.track.at(0) : page.controller.homePosition
                fill: AppTheme.alpha(AppTheme.current.primary, 80)
                ring: AppTheme.current.surface
                icon: "play_arrow"
                iconColor: AppTheme.current.onPrimary
            }
            RoundMarker {
                objectName: "endMarker"
                coordinate: map.track.count > 0 ? map.track.at(map.track.count - 1) : page.controller.homePosition
                fill: AppTheme.alpha(AppTheme.current.error, 80)
                ring: AppTheme.current.surface
                icon: "stop"
                iconColor: AppTheme.current.onPrimary
            }
            AircraftMarker {
                objectName: "aircraftMarker"
                coordinate: page.controller.currentPosition
                heading: page.controller.heading
            }
        }
    }

    // A 24 x 24 circle with a 2 px ring and a symbol.
    component RoundMarker: MapMarker {
        id: marker

        property color fill
        property color ring
        property string icon
        property color iconColor

        width: 24
        height: 24

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: marker.fill
            border.width: 2
            border.color: marker.ring
        }
        MdIcon {
            anchors.centerIn: parent
            name: marker.icon
            size: 14
            color: marker.iconColor
        }
    }

    // Drags the panel sideways: each step moves it by the pointer's travel in the page, the
    // release docks it at the pointer's last speed. It keeps the press from the map below.
    component PanelDrag: MouseArea {
        property real lastX: 0
        property real lastTime: 0
        property real speed: 0

        anchors.fill: parent
        preventStealing: true
        cursorShape: Qt.SizeHorCursor
        onPressed: mouse => {
            lastX = mapToItem(null, mouse.x, 0).x
            lastTime = Date.now()
            speed = 0
        }
        onPositionChanged: mouse => {
            const x = mapToItem(null, mouse.x, 0).x
            const now = Date.now()
            if (now > lastTime)
                speed = (x - lastX) * 1000 / (now - lastTime)
            page.controller.updatePanelPosition(x - lastX)
            lastX = x
            lastTime = now
        }
        onReleased: page.controller.snapPanel(speed)
        onCanceled: page.controller.snapPanel(0)
    }

    component SidePanel: Item {
        objectName: "sidePanel"
        width: page.panelSpan

        Rectangle {
            objectName: "panelBody"
            x: page.controller.handleOnLeft ? page.handleWidth : 0
            width: page.panelWidth
            height: parent.height
            color: AppTheme.current.surface

            Item {
                id: header
                width: parent.width
                height: 40

                PanelDrag {}

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 2
                    anchors.rightMargin: 2
                    spacing: 2

                    IconButton {
                        objectName: "playbackBack"
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        iconName: "arrow_back"
                        iconSize: 20
                        onClicked: Router.closePage(page.pageId)
                    }
                    MdIcon {
                        name: "flight"
                        size: 18
                        color: AppTheme.current.primary
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        text: qsTr("flight.playback.title")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: AppTheme.type.body
                        font.weight: Font.DemiBold
                        color: AppTheme.current.text
                    }
                    MdIcon {
                        name: "drag_indicator"
                        size: 18
                        color: AppTheme.current.textSecondary
                    }
                    IconButton {
                        objectName: "panelPlayButton"
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        iconName: page.controller.isPlaying ? "pause" : "play_arrow"
                        iconSize: 22
                        color: AppTheme.current.primary
                        onClicked: page.controller.togglePlayback()
                    }
                }
            }
            Rectangle {
                y: header.height
                width: parent.width
                height: 1
                color: AppTheme.current.divider
            }
            DataList {
                y: header.height + 1
                width: parent.width
                height: parent.height - y
            }
        }

        Rectangle {
            objectName: "dragHandle"
            x: page.controller.handleOnLeft ? 0 : page.panelWidth
            width: page.handleWidth
            height: parent.height
            color: AppTheme.current.surface
            border.width: AppTheme.current.cardBorderWidth
            border.color: AppTheme.current.cardBorder

            Rectangle {
                anchors.centerIn: parent
                width: 4
                height: 40
                radius: 2
                color: AppTheme.current.divider
            }
            PanelDrag {}
        }
    }

    // The statistics and the current sample in three sections, two items a row.
    component DataList: ListView {
        objectName: "dataList"
        clip: true
        topMargin: 8
        bottomMargin: 12
        spacing: 12
        model: page.controller.dataSections
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: Column {
            id: section

            required property string title
            required property VariantListModel items

            x: (ListView.view.width - width) / 2
            width: 256
            spacing: 10

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: section.title
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.caption
                font.weight: Font.DemiBold
                color: AppTheme.current.primary
            }
            Grid {
                columns: 2
                columnSpacing: 16
                rowSpacing: 10
                Repeater {
                    model: section.items
                    DataItem {}
                }
            }
        }
    }

    // Label over value beside a small icon, in the item's colour where it has one.
    component DataItem: Item {
        id: dataItem

        required property string key
        required property string label
        required property string value
        required property string icon
        required property color color
        readonly property color tint: color.valid ? color : AppTheme.current.primary

        objectName: "dataItem_" + key
        width: 120
        height: 32

        Rectangle {
            id: iconBox
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 6
            color: AppTheme.alpha(dataItem.tint, 10)
            MdIcon {
                anchors.centerIn: parent
                name: dataItem.icon
                size: 16
                color: dataItem.tint
            }
        }
        Text {
            id: labelText
            anchors.left: iconBox.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            y: 0
            text: dataItem.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.caption
            color: AppTheme.current.textSecondary
        }
        Text {
            objectName: "dataValue"
            anchors.left: labelText.left
            anchors.right: parent.right
            anchors.top: labelText.bottom
            text: dataItem.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.caption
            font.weight: Font.Bold
            color: dataItem.color.valid ? dataItem.color : AppTheme.current.text
        }
    }

    component ControlBar: Rectangle {
        objectName: "controlBar"
        height: page.controlBarHeight
        color: AppTheme.current.surface
        clip: true

        Rectangle {
            width: parent.width
            height: 1
            color: AppTheme.current.divider
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 16

            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: AppTheme.current.primary

                MdIcon {
                    anchors.centerIn: parent
                    name: page.controller.isPlaying ? "pause" : "play_arrow"
                    color: AppTheme.current.onPrimary
                }
                MouseArea {
                    objectName: "playButton"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.controller.togglePlayback()
                }
            }
            TimeText {
                objectName: "currentTime"
                text: page.controller.currentTimeText
            }
            Slider {
                id: slider
                objectName: "progressSlider"
                Layout.fillWidth: true
                from: 0
                to: 1
                enabled: page.controller.hasRecord
                onMoved: page.controller.seekTo(value)

                Binding on value {
                    value: page.controller.progress
                    when: !slider.pressed
                }
            }
            TimeText {
                objectName: "totalTime"
                text: page.controller.totalTimeText
            }
            SpeedSelector {}
        }
    }

    component TimeText: Text {
        Layout.preferredWidth: 64
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.body
        color: AppTheme.current.text
    }

    // A compact drop-down of the offered speeds; the list opens upwards.
    component SpeedSelector: ComboBox {
        id: selector

        objectName: "speedSelector"
        implicitWidth: 76
        implicitHeight: 34
        model: page.controller.playbackSpeeds
        displayText: page.controller.speedLabel(page.controller.playbackSpeed)
        onActivated: index => page.controller.setPlaybackSpeed(model[index])

        Binding on currentIndex {
            value: page.controller.playbackSpeeds.indexOf(page.controller.playbackSpeed)
        }

        background: Rectangle {
            radius: 8
            color: AppTheme.current.inputFill
            border.width: AppTheme.current.inputBorderWidth
            border.color: selector.popup.visible ? AppTheme.current.primary : AppTheme.current.inputBorder
        }
        contentItem: Text {
            leftPadding: 10
            text: selector.displayText
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            font.weight: Font.Medium
            color: AppTheme.current.text
            verticalAlignment: Text.AlignVCenter
        }
        indicator: MdIcon {
            x: selector.width - width - 4
            y: (selector.height - height) / 2
            name: selector.popup.visible ? "arrow_drop_down" : "arrow_drop_up"
            size: 20
            color: AppTheme.current.textSecondary
        }
        delegate: ItemDelegate {
            id: choice

            required property var modelData
            required property int index

            objectName: "speed_" + modelData
            width: selector.width
            height: 36
            contentItem: Text {
                text: page.controller.speedLabel(choice.modelData)
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.body
                color: choice.modelData === page.controller.playbackSpeed ? AppTheme.current.primary
                                                                          : AppTheme.current.text
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: choice.highlighted || choice.down ? AppTheme.alpha(AppTheme.current.primary, 10) : "transparent"
            }
            highlighted: selector.highlightedIndex === index
        }
        popup: Popup {
            y: -implicitHeight - 4
            width: selector.width
            implicitHeight: contentItem.implicitHeight + 8
            padding: 4
            contentItem: ListView {
                implicitHeight: contentHeight
                model: selector.popup.visible ? selector.delegateModel : null
                currentIndex: selector.highlightedIndex
            }
            background: Rectangle {
                radius: 8
                color: AppTheme.current.surface
                border.width: 1
                border.color: AppTheme.current.divider
            }
        }
    }
}
