import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One servo output: its function (two shares of the width) beside its reversal, and under
// them its PWM minimum, trim and maximum. A number field keeps what is typed in it while
// it is edited, whatever the aircraft reports meanwhile.
FcTabCard {
    id: card

    required property int servoNumber
    required property ServoSettingsController controller

    function fieldOf(suffix) {
        return controller.field(controller.parameterName(servoNumber, suffix))
    }

    objectName: "servoCard_" + servoNumber
    icon: "power"
    title: "SERVO" + servoNumber

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        TitledSettingControl {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            field: card.fieldOf("_FUNCTION")
            controller: card.controller
        }
        TitledSettingControl {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            field: card.fieldOf("_REVERSED")
            controller: card.controller
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Repeater {
            model: ["_MIN", "_TRIM", "_MAX"]

            TitledSettingControl {
                required property string modelData

                Layout.fillWidth: true
                Layout.preferredWidth: 1
                field: card.fieldOf(modelData)
                controller: card.controller
                holdsTypedText: true
            }
        }
    }
}
