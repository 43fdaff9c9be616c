import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One entry of the settings hub: the icon tile, the title over its subtitle, and a chevron;
// the whole card is tappable. `subtitleItem` replaces the subtitle text when set.
AbstractButton {
    id: card

    property string iconName
    property color iconTint: AppTheme.current.primary
    property string title
    property bool titleBold: false
    property string subtitle
    property color subtitleColor: AppTheme.current.textSecondary
    property Component subtitleItem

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
            color: card.down ? AppTheme.alpha(AppTheme.current.primary, 10) : "transparent"
        }
    }

    contentItem: RowLayout {
        spacing: 16

        SettingsIconTile {
            iconName: card.iconName
            tint: card.iconTint
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.bodyLarge
                font.weight: card.titleBold ? Font.Bold : Font.Medium
                color: AppTheme.current.text
                elide: Text.ElideRight
            }
            Loader {
                Layout.fillWidth: true
                visible: card.subtitleItem !== null || card.subtitle.length > 0
                sourceComponent: card.subtitleItem !== null ? card.subtitleItem : subtitleText
            }
        }
        MdIcon {
            name: "chevron_right"
            color: AppTheme.current.chevron
        }
    }

    Component {
        id: subtitleText
        Text {
            objectName: "cardSubtitle"
            text: card.subtitle
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.caption
            color: card.subtitleColor
            elide: Text.ElideRight
        }
    }
}
