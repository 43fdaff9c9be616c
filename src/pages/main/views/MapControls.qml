import QtQuick
import Nimbrel
import Nimbrel.Core

// The column of map control buttons, anchored at the bottom right of the map. A hidden
// button takes no room, but the 8-unit gaps around it stay, so the buttons below keep
// their places.
Column {
    id: column

    required property MainController controller
    readonly property MapViewController mapView: controller.mapController
    readonly property TelemetryService telemetry: controller.telemetryService
    readonly property TelemetryData record: telemetry.telemetryData
    readonly property AppState appState: controller.appState

    // The status-message and more-data dialogs the first two buttons open.
    signal statusMessagesRequested()
    signal moreDataRequested()

    component Gap: Item {
        width: 32
        height: 8
    }

    MapControlButton {
        objectName: "statusTextButton"
        visible: column.record.statusMessages.length > 0
        iconName: "chat_bubble_outline"
        tooltip: qsTr("status.messages")
        onClicked: column.statusMessagesRequested()
    }
    Gap {}
    MapControlButton {
        objectName: "moreDataButton"
        visible: column.controller.connectionState.isConnected
        iconName: "insert_chart_outlined"
        tooltip: qsTr("button.more_data")
        onClicked: column.moreDataRequested()
    }
    Gap {}
    MapControlButton {
        objectName: "mapTypeButton"
        iconName: column.appState.useVectorMap ? "map" : "satellite"
        tooltip: qsTr(column.appState.useVectorMap ? "map.vector" : "map.satellite")
        onClicked: column.controller.toggleVectorMap()
    }
    Gap {}
    MapControlButton {
        objectName: "followAircraftButton"
        visible: column.telemetry.isPositionValid
        iconName: "flight"
        tooltip: qsTr("button.follow")
        isActive: column.mapView.mapState.isFollowingAircraft
        onClicked: column.mapView.toggleFollowAircraft(column.record.position, column.telemetry.isPositionValid)
    }
    Gap {}
    MapControlButton {
        objectName: "locateButton"
        iconName: "near_me"
        tooltip: qsTr("button.locate")
        onClicked: column.mapView.locateGroundStation()
    }
    Gap {}
    MapControlButton {
        objectName: "setHomeButton"
        enabled: column.mapView.canSetHome
        iconName: "home"
        tooltip: qsTr("button.set_home")
        onClicked: column.mapView.setHomeAtAircraft()
    }
}
