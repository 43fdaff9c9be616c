import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The throw-launch tab: the basic card above the advanced one, each field written as it
// is chosen or submitted.
SettingsTabFlickable {
    id: tab

    required property ThrowSettingsController controller

    component FieldCard: FcTabCard {
        id: card

        property list<ParameterField> fields

        Layout.fillWidth: true

        Repeater {
            model: card.fields

            TitledSettingControl {
                required property ParameterField modelData

                Layout.fillWidth: true
                field: modelData
                controller: tab.controller
            }
        }
    }

    objectName: "throwSettingsTab"

    FieldCard {
        icon: "flight_takeoff"
        title: qsTr("fc.throw.basic")
        fields: tab.controller.basicFields
    }
    FieldCard {
        icon: "tune"
        title: qsTr("fc.throw.advanced")
        fields: tab.controller.advancedFields
    }
}
