import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The planning page's side panel: the header with the back, download and upload buttons,
// the plan's total distance, and one card per item.
Rectangle {
    id: panel

    required property MissionPlanningController controller
    required property MissionPlanSummary summary

    signal backRequested()

    objectName: "missionSidePanel"
    color: AppTheme.current.surface

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: divider.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 4
            spacing: 4

            IconButton {
                objectName: "missionBack"
                iconName: "arrow_back"
                ToolTip.visible: showTip
                ToolTip.text: qsTr("mission.back")
                onClicked: panel.backRequested()
            }
            MdIcon {
                name: "route"
                color: AppTheme.current.primary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: qsTr("mission.waypoint.list")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.type.bodyLarge
                    font.weight: Font.DemiBold
                    color: AppTheme.current.text
                }
                Text {
                    objectName: "missionCount"
                    Layout.fillWidth: true
                    text: panel.summary.countText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.type.caption
                    color: AppTheme.current.textSecondary
                }
            }
            IconButton {
                objectName: "missionDownload"
                iconName: "download"
                color: AppTheme.current.primary
                ToolTip.visible: showTip
                ToolTip.text: qsTr("mission.waypoint.download")
                onClicked: panel.controller.downloadMission()
            }
            IconButton {
                objectName: "missionUpload"
                iconName: "upload"
                color: AppTheme.current.primary
                ToolTip.visible: showTip
                ToolTip.text: qsTr("mission.waypoint.upload")
                onClicked: panel.controller.uploadMission()
            }
        }

        Rectangle {
            objectName: "missionDistance"
            visible: panel.summary.hasItems
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            implicitHeight: distanceRow.implicitHeight + 16
            radius: 8
            color: AppTheme.alpha(AppTheme.current.primary, 10)

            RowLayout {
                id: distanceRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                MdIcon {
                    name: "timeline"
                    size: 18
                    color: AppTheme.current.primary
                }
                Text {
                    objectName: "missionDistanceText"
                    Layout.fillWidth: true
                    text: panel.summary.distanceText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.type.body
                    font.weight: Font.Medium
                    color: AppTheme.current.text
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.current.divider
        }

        ListView {
            id: list
            objectName: "waypointList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            topMargin: 4
            bottomMargin: 4
            boundsBehavior: Flickable.StopAtBounds
            model: WaypointListModel {
                sourceModel: panel.controller.waypoints
            }
            delegate: WaypointListItem {
                width: list.width
                controller: panel.controller
            }
            ScrollBar.vertical: ScrollBar {}
        }
    }

    Rectangle {
        id: divider
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: AppTheme.current.divider
    }
}
