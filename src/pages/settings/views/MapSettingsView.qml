import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The tile service of every map: one card of three sources, the chosen one marked.
SettingsScrollPage {
    id: page

    property AppState appState
    property PreferencesController preferences

    objectName: "mapSettingsView"
    pageTitle: qsTr("map.settings.title")

    SettingsSectionTitle {
        text: qsTr("map.settings.type")
        accentBar: true
    }
    SettingsCard {
        Repeater {
            model: [
                { icon: "map", title: "map.type.tianditu", source: AppEnums.MapSource.tianditu },
                { icon: "public", title: "map.type.google", source: AppEnums.MapSource.google },
                { icon: "terrain", title: "map.type.opentopomap", source: AppEnums.MapSource.opentopomap },
            ]
            delegate: ColumnLayout {
                required property var modelData
                required property int index

                Layout.fillWidth: true
                spacing: 0
                SettingsDivider { visible: index > 0 }
                SettingsOptionRow {
                    objectName: "mapSource_" + modelData.source
                    iconName: modelData.icon
                    title: qsTr(modelData.title)
                    description: qsTr(modelData.title + ".desc")
                    selected: page.appState.mapSource === modelData.source
                    onClicked: page.preferences.change("mapSource", modelData.source)
                }
            }
        }
    }
}
