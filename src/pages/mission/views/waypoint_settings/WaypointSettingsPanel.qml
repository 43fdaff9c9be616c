import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The settings panel of the held item's kind: its cards in a scrolling column, each with
// its description below it. The cards are made once per panel and follow the item in
// place; a new panel comes only with a change of kind.
Flickable {
    id: panel

    property BaseWaypointSettings settings

    signal inputRequested(SliderSetting card)

    objectName: "waypointSettingsPanel"
    contentHeight: column.implicitHeight
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    ColumnLayout {
        id: column
        width: panel.width
        spacing: 8

        Repeater {
            model: panel.settings ? panel.settings.cards : []

            ColumnLayout {
                id: entry

                required property WaypointSettingCard modelData
                readonly property var card: modelData

                objectName: "settingCard_" + card.titleKey
                Layout.fillWidth: true
                visible: card.shown
                spacing: 4

                WaypointCard {
                    Layout.fillWidth: true
                    title: qsTr(entry.card.titleKey)

                    Loader {
                        width: parent.width
                        // ArduPlane does not keep this field: it is shown, not edited.
                        enabled: entry.card.aircraftNote.length === 0
                        sourceComponent: entry.card.kind === WaypointSettingCard.Slider ? slider
                                       : entry.card.kind === WaypointSettingCard.Options ? options : info
                    }
                }
                Text {
                    objectName: "cardDescription"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    visible: entry.card.kind !== WaypointSettingCard.Info && entry.card.descriptionKey.length > 0
                             && entry.card.aircraftNote.length === 0
                    text: qsTr(entry.card.descriptionKey)
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: AppTheme.type.caption
                    color: AppTheme.current.textSecondary
                }

                Text {
                    objectName: "aircraftNote"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    visible: entry.card.aircraftNote.length > 0
                    text: entry.card.aircraftNote
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: AppTheme.type.caption
                    color: AppTheme.current.textSecondary
                }

                Component {
                    id: slider
                    SliderWithControls {
                        card: entry.card
                        onInputRequested: panel.inputRequested(entry.card)
                    }
                }
                Component {
                    id: options
                    OptionSelector { card: entry.card }
                }
                Component {
                    id: info
                    Text {
                        objectName: "infoText"
                        text: qsTr(entry.card.descriptionKey)
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: AppTheme.type.body
                        color: AppTheme.current.text
                    }
                }
            }
        }
    }
}
