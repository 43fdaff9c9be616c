import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The settings hub: the state of the link and one card per settings page, which it
// pushes without a route name. It keeps no state of its own.
SettingsScrollPage {
    id: page

    property AppState appState
    property ConnectionService connectionService
    readonly property ConnectionSummary summary: ConnectionSummary {
        connectionState: page.connectionService ? page.connectionService.connectionState : null
    }

    objectName: "settingsView"
    pageTitle: qsTr("settings.title")

    SettingsSectionTitle { text: qsTr("settings.section.connection") }
    SettingsEntryCard {
        objectName: "settingsCard_connection"
        iconName: "link"
        title: qsTr("settings.connection.title")
        subtitle: qsTr(page.summary.badgeKey)
        subtitleItem: page.summary.connected ? linkBadge : null
        onClicked: SettingsPages.open(SettingsPages.Page.connectionPage)
    }

    SettingsSectionTitle { text: qsTr("settings.section.personalization") }
    SettingsEntryCard {
        objectName: "settingsCard_map"
        iconName: "map"
        title: qsTr("settings.map.title")
        subtitle: page.appState.useVectorMap ? qsTr("settings.map.vector") : qsTr("settings.map.satellite")
        onClicked: SettingsPages.open(SettingsPages.Page.mapPage)
    }
    SettingsEntryCard {
        objectName: "settingsCard_interface"
        iconName: "palette"
        title: qsTr("settings.interface.title")
        subtitle: qsTr("settings.interface.desc")
        onClicked: SettingsPages.open(SettingsPages.Page.interfacePage)
    }
    SettingsEntryCard {
        objectName: "settingsCard_voice"
        iconName: "volume_up"
        title: qsTr("settings.voice.title")
        subtitle: page.appState.isTtsEnabled ? qsTr("settings.voice.enabled") : qsTr("settings.voice.disabled")
        subtitleColor: page.appState.isTtsEnabled ? AppTheme.current.secondary : AppTheme.current.textSecondary
        onClicked: SettingsPages.open(SettingsPages.Page.voicePage)
    }
    SettingsEntryCard {
        objectName: "settingsCard_language"
        iconName: "language"
        title: qsTr("settings.language.title")
        subtitle: page.appState.language === AppEnums.Language.chinese ? qsTr("language.chinese")
                                                                       : qsTr("language.english")
        onClicked: SettingsPages.open(SettingsPages.Page.languagePage)
    }

    SettingsSectionTitle { text: qsTr("settings.section.other") }
    SettingsEntryCard {
        objectName: "settingsCard_about"
        iconName: "info"
        iconTint: AppTheme.current.textSecondary
        title: qsTr("settings.about.title")
        onClicked: SettingsPages.open(SettingsPages.Page.aboutPage)
    }

    // While the link is up: the link kind in a badge, then the peer or port in grey.
    Component {
        id: linkBadge
        RowLayout {
            spacing: 8
            Rectangle {
                implicitWidth: badgeLabel.implicitWidth + 12
                implicitHeight: badgeLabel.implicitHeight + 4
                radius: 4
                color: AppTheme.alpha(AppTheme.current.infoAccent, 10)
                Text {
                    id: badgeLabel
                    objectName: "connectionBadge"
                    anchors.centerIn: parent
                    text: qsTr(page.summary.badgeKey)
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.caption
                    font.weight: Font.Medium
                    color: AppTheme.current.primary
                }
            }
            Text {
                objectName: "connectionDetail"
                Layout.fillWidth: true
                visible: text.length > 0
                text: page.summary.detail
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.caption
                color: AppTheme.current.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
