import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The bar of focus mode: cancel puts the item back, confirm keeps it where the map's
// centre has taken it.
Rectangle {
    id: bar

    required property MissionPlanningController controller

    objectName: "focusBar"
    width: buttons.implicitWidth + 16
    height: buttons.implicitHeight + 16
    radius: height / 2
    color: AppTheme.current.surface
    border.width: 1
    border.color: AppTheme.current.divider

    component BarButton: AbstractButton {
        id: barButton
        property string iconName
        property color ink
        property color fill
        implicitHeight: 40
        leftPadding: 16
        rightPadding: 20
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: height / 2
            color: barButton.fill
            opacity: barButton.down ? 0.8 : 1
        }
        contentItem: Row {
            spacing: 6
            MdIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: barButton.iconName
                size: 20
                color: barButton.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: barButton.text
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.body
                font.weight: Font.Medium
                color: barButton.ink
            }
        }
    }

    Row {
        id: buttons
        anchors.centerIn: parent
        spacing: 8

        BarButton {
            objectName: "focusCancel"
            text: qsTr("mission.edit.cancel")
            iconName: "close"
            ink: AppTheme.current.text
            fill: AppTheme.alpha(AppTheme.current.text, 8)
            onClicked: bar.controller.cancelWaypointEdit()
        }
        BarButton {
            objectName: "focusConfirm"
            text: qsTr("mission.edit.confirm")
            iconName: "check"
            ink: AppTheme.current.onPrimary
            fill: AppTheme.current.primary
            onClicked: bar.controller.confirmWaypointEdit()
        }
    }
}
