import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The interface language: two options, the current one checked. A tap switches the whole
// interface at once and is stored for the next start.
SettingsScrollPage {
    id: page

    property AppState appState
    property PreferencesController preferences

    objectName: "languageSettingsView"
    pageTitle: qsTr("language.settings.title")

    SettingsSectionTitle { text: qsTr("language.settings.select") }
    SettingsCard {
        SettingsOptionRow {
            objectName: "language_chinese"
            iconName: "translate"
            title: qsTr("settings.language.chinese")
            radioMark: false
            selected: page.appState.language === AppEnums.Language.chinese
            onClicked: page.preferences.changeLanguage(AppEnums.Language.chinese)
        }
        SettingsDivider { indented: true }
        SettingsOptionRow {
            objectName: "language_english"
            iconName: "language"
            title: qsTr("settings.language.english")
            radioMark: false
            selected: page.appState.language === AppEnums.Language.english
            onClicked: page.preferences.changeLanguage(AppEnums.Language.english)
        }
    }
}
