import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The kind of a new item, asked after a tap in adding mode: a choice adds the item where
// the map was tapped; closing the dialog adds nothing.
OptionsDialog {
    id: dialog

    required property MissionPlanningController controller
    property var position

    function ask(where) {
        position = where
        open()
    }

    objectName: "waypointTypeDialog"
    title: qsTr("mission.waypoint.type.title")
    dialogWidth: 300

    Repeater {
        model: dialog.controller.waypointTypes

        AbstractButton {
            id: entry
            required property var modelData

            objectName: "waypointType_" + modelData.type
            width: parent.width
            implicitHeight: 48
            leftPadding: 12
            rightPadding: 12
            focusPolicy: Qt.NoFocus
            hoverEnabled: true

            background: Rectangle {
                radius: 8
                color: AppTheme.alpha(AppTheme.current.primary, entry.down ? 20 : entry.hovered ? 10 : 0)
            }
            contentItem: Row {
                spacing: 16
                MdIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.icon
                    color: AppTheme.current.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.name
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.body
                    color: AppTheme.current.text
                }
            }
            onClicked: {
                dialog.close()
                dialog.controller._addWaypoint(dialog.position, modelData.type)
            }
        }
    }
}
