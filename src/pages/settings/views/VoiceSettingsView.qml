import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The voice preferences: the master switch, three alerts with their thresholds and two
// announcements. No control depends on another. A change of any of the nine values shows
// every box's stored threshold again, dropping text typed but not confirmed.
SettingsScrollPage {
    id: page

    property AppState appState
    property PreferencesController preferences
    readonly property var values: [
        appState.isTtsEnabled, appState.speedAlertEnabled, appState.speedAlertThreshold,
        appState.voltageAlertEnabled, appState.voltageAlertThreshold, appState.altitudeAlertEnabled,
        appState.altitudeAlertThreshold, appState.modeAnnounceEnabled, appState.armStateAnnounceEnabled,
    ]

    objectName: "voiceSettingsView"
    pageTitle: qsTr("voice.settings.title")

    onValuesChanged: {
        speedBox.showStored()
        voltageBox.showStored()
        altitudeBox.showStored()
    }

    // The switches are kept for a build that speaks; this one has no speech engine.
    CalibrationNote {
        objectName: "voiceUnavailable"
        Layout.fillWidth: true
        Layout.topMargin: 12
        iconName: "info"
        tone: AppTheme.current.info
        text: qsTr("voice.settings.unavailable")
    }

    SettingsSectionTitle { text: qsTr("voice.settings.basic") }
    SettingsCard {
        SettingsSwitchRow {
            objectName: "voiceEnabled"
            iconName: "record_voice_over"
            label: qsTr("voice.settings.enable")
            checked: page.appState.isTtsEnabled
            onToggled: on => page.preferences.change("isTtsEnabled", on)
        }
    }

    SettingsSectionTitle { text: qsTr("voice.settings.alerts") }
    SettingsCard {
        SettingsSwitchRow {
            objectName: "speedAlert"
            iconName: "speed"
            label: qsTr("voice.settings.speed_alert")
            checked: page.appState.speedAlertEnabled
            onToggled: on => page.preferences.change("speedAlertEnabled", on)
            AlertThresholdBox {
                id: speedBox
                objectName: "speedThreshold"
                unit: "km/h"
                threshold: page.appState.speedAlertThreshold
                onAccepted: value => page.preferences.change("speedAlertThreshold", value)
            }
        }
        SettingsDivider { indented: true }
        SettingsSwitchRow {
            objectName: "voltageAlert"
            iconName: "battery_alert"
            label: qsTr("voice.settings.voltage_alert")
            checked: page.appState.voltageAlertEnabled
            onToggled: on => page.preferences.change("voltageAlertEnabled", on)
            AlertThresholdBox {
                id: voltageBox
                objectName: "voltageThreshold"
                unit: "V"
                threshold: page.appState.voltageAlertThreshold
                onAccepted: value => page.preferences.change("voltageAlertThreshold", value)
            }
        }
        SettingsDivider { indented: true }
        SettingsSwitchRow {
            objectName: "altitudeAlert"
            iconName: "height"
            label: qsTr("voice.settings.altitude_alert")
            checked: page.appState.altitudeAlertEnabled
            onToggled: on => page.preferences.change("altitudeAlertEnabled", on)
            AlertThresholdBox {
                id: altitudeBox
                objectName: "altitudeThreshold"
                unit: "m"
                threshold: page.appState.altitudeAlertThreshold
                onAccepted: value => page.preferences.change("altitudeAlertThreshold", value)
            }
        }
    }

    SettingsSectionTitle { text: qsTr("voice.settings.announcements") }
    SettingsCard {
        SettingsSwitchRow {
            objectName: "modeAnnounce"
            iconName: "flight"
            label: qsTr("voice.settings.mode_announce")
            checked: page.appState.modeAnnounceEnabled
            onToggled: on => page.preferences.change("modeAnnounceEnabled", on)
        }
        SettingsDivider { indented: true }
        SettingsSwitchRow {
            objectName: "armStateAnnounce"
            iconName: "lock"
            label: qsTr("voice.settings.arm_state_announce")
            checked: page.appState.armStateAnnounceEnabled
            onToggled: on => page.preferences.change("armStateAnnounceEnabled", on)
        }
    }
}
