import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The servo-output tab: a card per output, SERVO1 to SERVO15.
SettingsTabFlickable {
    id: tab

    required property ServoSettingsController controller

    objectName: "servoSettingsTab"

    Repeater {
        model: tab.controller.outputCount

        ServoCard {
            required property int index

            Layout.fillWidth: true
            servoNumber: index + 1
            controller: tab.controller
        }
    }
}
