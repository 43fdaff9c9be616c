import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The flight-mode tab: the mode channel's card above the card of the six switch
// positions, each written as it is chosen.
SettingsTabFlickable {
    id: tab

    required property ModeSettingsController controller

    objectName: "modeSettingsTab"

    FcTabCard {
        Layout.fillWidth: true
        icon: "input"
        title: qsTr("fc.mode.channel")

        SettingControl {
            Layout.fillWidth: true
            field: tab.controller.channel
            controller: tab.controller
        }
    }
    FcTabCard {
        Layout.fillWidth: true
        icon: "flight"
        title: qsTr("fc.mode.flight_modes")

        Repeater {
            model: tab.controller.modes

            RowLayout {
                required property ParameterField modelData

                Layout.fillWidth: true
                spacing: 10

                MdIcon {
                    name: "flight_takeoff"
                    size: 20
                    color: AppTheme.current.fcAccent
                }
                Text {
                    Layout.preferredWidth: 72
                    text: qsTr(modelData.titleKey)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.type.body
                    color: AppTheme.current.text
                }
                SettingControl {
                    Layout.fillWidth: true
                    field: modelData
                    controller: tab.controller
                }
            }
        }
    }
}
