import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The mission planning page: the plan as a list in the side panel on the left and drawn on
// the map beside it. It shows the controller's state and hands every action to it; the
// map source comes from the application settings.
AppPage {
    id: page

    required property MissionPlanningController controller
    required property AppState appState

    objectName: "missionPlanningView"
    showAppBar: false

    MissionPlanSummary {
        id: planSummary
        plan: page.controller.waypoints
    }

    MissionSidePanel {
        id: panel
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 320
        z: 1
        controller: page.controller
        summary: planSummary
        onBackRequested: Router.closePage(page.pageId)
    }

    MissionMap {
        anchors.left: panel.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        controller: page.controller
        appState: page.appState
        summary: planSummary
    }

    WaypointTypeDialog {
        id: typeDialog
        controller: page.controller
    }

    Connections {
        target: page.controller
        function onWaypointTypeDialogRequested(position) { typeDialog.ask(position) }
    }
}
