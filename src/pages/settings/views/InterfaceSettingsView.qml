import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// How the flight display looks: the status bar's orientation and side, the track line's
// colour and width, the aircraft icon and the attitude ball's size. Each choice is stored
// the moment it is made and the home page follows it at once.
SettingsScrollPage {
    id: page

    property AppState appState
    property PreferencesController preferences

    objectName: "interfaceSettingsView"
    pageTitle: qsTr("interface.settings.title")

    SettingsSectionTitle { text: qsTr("interface.statusbar.style") }
    SettingsCard {
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16

            SettingsChoiceRow {
                objectName: "statusBarOrientation"
                heading: qsTr("interface.statusbar.orientation")
                options: [
                    { value: "horizontal", label: qsTr("interface.statusbar.horizontal") },
                    { value: "vertical", label: qsTr("interface.statusbar.vertical") },
                ]
                value: page.appState.isVerticalStatusBar ? "vertical" : "horizontal"
                onChosen: choice => page.preferences.change("isVerticalStatusBar", choice === "vertical")
            }
            // The side only matters for a vertical bar; it keeps its value while hidden.
            SettingsChoiceRow {
                objectName: "statusBarPosition"
                visible: page.appState.isVerticalStatusBar
                heading: qsTr("interface.statusbar.position")
                options: [
                    { value: "left", label: qsTr("interface.statusbar.left") },
                    { value: "right", label: qsTr("interface.statusbar.right") },
                ]
                value: page.appState.isStatusBarOnLeft ? "left" : "right"
                onChosen: choice => page.preferences.change("isStatusBarOnLeft", choice === "left")
            }
        }
    }

    SettingsSectionTitle { text: qsTr("interface.track_line.title") }
    AbstractButton {
        id: colourCard
        objectName: "trackColorCard"
        Layout.fillWidth: true
        focusPolicy: Qt.NoFocus
        padding: 16
        topPadding: 14
        bottomPadding: 14

        background: AppCard {
            implicitWidth: 0
            implicitHeight: 0
            padding: 0
            Rectangle {
                width: parent.width
                height: parent.height
                radius: 12
                color: colourCard.down ? AppTheme.alpha(AppTheme.current.primary, 10) : "transparent"
            }
        }
        contentItem: RowLayout {
            spacing: 16
            SettingsIconTile { iconName: "color_lens" }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTr("interface.track_line.current")
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.bodyLarge
                    color: AppTheme.current.text
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("interface.track_line.tap_change")
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.caption
                    color: AppTheme.current.textSecondary
                    elide: Text.ElideRight
                }
            }
            ColourSwatch {
                objectName: "trackColorSwatch"
                colour: page.appState.trackLineColor
                size: 32
                round: false
            }
        }
        onClicked: colourDialog.open()
    }

    SettingsSectionTitle { text: qsTr("interface.track_line.width") }
    SettingsCard {
        SettingsChoiceRow {
            objectName: "trackLineWidth"
            Layout.margins: 16
            options: [
                { value: "thick", label: qsTr("interface.track_line.width.thick") },
                { value: "medium", label: qsTr("interface.track_line.width.medium") },
                { value: "thin", label: qsTr("interface.track_line.width.thin") },
            ]
            value: page.appState.trackLineWidth
            onChosen: choice => page.preferences.change("trackLineWidth", choice)
        }
    }

    SettingsSectionTitle { text: qsTr("interface.aircraft.icon") }
    SettingsCard {
        SettingsChoiceRow {
            objectName: "aircraftIcon"
            Layout.margins: 16
            options: [
                { value: "style1", label: qsTr("interface.aircraft.icon.style1"), image: "qrc:/assets/icon/plane.png" },
                { value: "style2", label: qsTr("interface.aircraft.icon.style2"), image: "qrc:/assets/icon/plane2.png" },
                { value: "style3", label: qsTr("interface.aircraft.icon.style3"), image: "qrc:/assets/icon/plane3.png" },
            ]
            value: page.appState.aircraftIcon
            onChosen: choice => page.preferences.change("aircraftIcon", choice)
        }
    }

    SettingsSectionTitle { text: qsTr("interface.attitude.size") }
    SettingsCard {
        Layout.bottomMargin: 16
        SettingsChoiceRow {
            objectName: "attitudeBallSize"
            Layout.margins: 16
            options: [
                { value: "large", label: qsTr("interface.attitude.size.large") },
                { value: "medium", label: qsTr("interface.attitude.size.medium") },
                { value: "small", label: qsTr("interface.attitude.size.small") },
            ]
            value: page.appState.attitudeBallSize
            onChosen: choice => page.preferences.change("attitudeBallSize", choice)
        }
    }

    TrackColorDialog {
        id: colourDialog
        objectName: "trackColorDialog"
        appState: page.appState
        preferences: page.preferences
    }
}
