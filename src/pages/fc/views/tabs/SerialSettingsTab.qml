import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The serial-port tab: a card per port, SERIAL1 to SERIAL7, with its baud rate beside its
// protocol, each written as it is chosen.
SettingsTabFlickable {
    id: tab

    required property SerialSettingsController controller

    objectName: "serialSettingsTab"

    Repeater {
        model: tab.controller.portCount

        FcTabCard {
            id: card

            required property int index
            readonly property string port: tab.controller.getSerialName(index + 1)

            Layout.fillWidth: true
            icon: "power"
            title: port

            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                TitledSettingControl {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    field: tab.controller.field(card.port + "_BAUD")
                    controller: tab.controller
                    icon: "speed"
                    helpKey: field.descriptionKey
                }
                TitledSettingControl {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    field: tab.controller.field(card.port + "_PROTOCOL")
                    controller: tab.controller
                    icon: "lan"
                    helpKey: field.descriptionKey
                }
            }
        }
    }
}
