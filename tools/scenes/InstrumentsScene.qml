import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The home page's instruments over a stand-in for the map, laid out as the home page
// does: the status bar in its configured form and place, the attitude ball at the top
// left of the map area (the record's home field stands in for the map's home position).
// Fill the record with --telemetry; open a dialog with the scene's `open` below.
Rectangle {
    id: root

    readonly property TelemetryService service: telemetryService
    // A status-bar tile key to tap once shown ("mode", "arm", "speed", ...), or empty.
    property string open: ""

    anchors.fill: parent
    color: AppTheme.current.background

    GridLayout {
        anchors.fill: parent
        flow: AppState.isVerticalStatusBar ? GridLayout.LeftToRight : GridLayout.TopToBottom
        layoutDirection: AppState.isVerticalStatusBar && !AppState.isStatusBarOnLeft ? Qt.RightToLeft : Qt.LeftToRight
        rows: AppState.isVerticalStatusBar ? 1 : 2
        columns: AppState.isVerticalStatusBar ? 2 : 1
        rowSpacing: 0
        columnSpacing: 0

        StatusBar {
            id: bar
            telemetryService: root.service
            Layout.fillWidth: !AppState.isVerticalStatusBar
            Layout.fillHeight: AppState.isVerticalStatusBar
            z: 1
        }

        Rectangle {
            id: map
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: AppTheme.dark ? "#2B3A2E" : "#DDE8D5"

            Grid {
                anchors.fill: parent
                columns: Math.ceil(width / 64)
                Repeater {
                    model: Math.ceil(map.width / 64) * Math.ceil(map.height / 64)
                    Rectangle {
                        width: 64
                        height: 64
                        color: "transparent"
                        border.width: 0.5
                        border.color: AppTheme.dark ? "#3E5242" : "#C8D6BE"
                    }
                }
            }

            AttitudeBallView {
                id: ballView
                anchors.fill: parent
                telemetryService: root.service
                homePosition: root.service.telemetryData.home
                side: ballView.ball.sideFor(AppState.attitudeBallSize)
                Component.onCompleted: dragOffset = Qt.point(16, 16)
            }
        }
    }

    Timer {
        interval: 50
        running: root.open.length > 0
        onTriggered: bar.controller.tap(root.open)
    }
}
