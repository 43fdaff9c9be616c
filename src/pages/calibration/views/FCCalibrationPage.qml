import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The calibration hub: the five calibrations as cards, each opening its page over the hub.
// It checks nothing and holds no state.
AppPage {
    id: page

    objectName: "fcCalibrationPage"
    pageTitle: qsTr("page.fc_calibration.title")

    readonly property var cards: [
        { id: "accelerometer", icon: "speed", title: "page.fc_calibration.accelerometer",
          description: "page.fc_calibration.accelerometer_desc", route: "/fc_calibration/accelerometer" },
        { id: "level", icon: "architecture", title: "page.fc_calibration.level",
          description: "page.fc_calibration.level_desc", route: "/fc_calibration/level" },
        { id: "compass", icon: "explore", title: "page.fc_calibration.compass",
          description: "page.fc_calibration.compass_desc", route: "/fc_calibration/compass" },
        { id: "rc", icon: "videogame_asset", title: "page.fc_calibration.rc",
          description: "page.fc_calibration.rc_desc", route: "/fc_calibration/rc" },
        { id: "airspeed", icon: "air", title: "page.fc_calibration.airspeed",
          description: "page.fc_calibration.airspeed_desc", route: "/fc_calibration/airspeed" }
    ]

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 12

            Text {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                text: qsTr("page.fc_calibration.description")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: AppTheme.type.body
                color: AppTheme.current.textSecondary
            }
            Repeater {
                model: page.cards
                SettingsEntryCard {
                    required property var modelData
                    objectName: "calibrationCard_" + modelData.id
                    iconName: modelData.icon
                    title: qsTr(modelData.title)
                    subtitle: qsTr(modelData.description)
                    titleBold: true
                    onClicked: Router.push(modelData.route)
                }
            }
        }
    }
}
