import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One tab of the navigation bar: its icon, title and description (wrapped, the tab
// growing to hold it); the selected one is tinted, barred on its left edge and ends in a
// chevron.
ItemDelegate {
    id: item

    property int tabIndex
    property string iconName
    property string title
    property string description
    property bool selected

    objectName: "fcSettingsTab_" + tabIndex
    implicitHeight: Math.max(64, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 8

    background: Rectangle {
        color: item.selected ? AppTheme.alpha(AppTheme.current.primary, 10)
                             : item.hovered ? AppTheme.alpha(AppTheme.current.primary, 5) : "transparent"

        Rectangle {
            visible: item.selected
            width: 3
            height: parent.height
            color: AppTheme.current.primary
        }
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: 8
            color: item.selected ? AppTheme.current.fcAccent : AppTheme.alpha(AppTheme.current.fcAccent, 10)

            MdIcon {
                anchors.centerIn: parent
                name: item.iconName
                size: 20
                color: item.selected ? AppTheme.current.onPrimary : AppTheme.current.fcAccent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: item.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.body
                font.weight: item.selected ? Font.DemiBold : Font.Normal
                color: item.selected ? AppTheme.current.fcAccent : AppTheme.current.text
            }
            Text {
                Layout.fillWidth: true
                text: item.description
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: AppTheme.type.caption
                color: AppTheme.current.textSecondary
            }
        }
        MdIcon {
            visible: item.selected
            name: "chevron_right"
            size: 20
            color: AppTheme.current.fcAccent
        }
    }
}
