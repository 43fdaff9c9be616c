import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A compact row of the About page: the icon in the information blue, the title, and the
// value at the right end. A row with `link` set shows its value as a blue link followed by
// a chevron and is tappable.
AbstractButton {
    id: row

    property string iconName
    property string title
    property string value
    property bool link: false

    Layout.fillWidth: true
    implicitHeight: 44
    hoverEnabled: link
    focusPolicy: Qt.NoFocus
    leftPadding: 16
    rightPadding: link ? 8 : 16
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        color: row.link && row.down ? AppTheme.alpha(AppTheme.current.infoAccent, 10) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        MdIcon {
            name: row.iconName
            size: 20
            color: AppTheme.current.infoAccent
        }
        Text {
            text: row.title
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            color: AppTheme.current.text
        }
        Text {
            objectName: "aboutValue"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: row.value
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            font.weight: row.link ? Font.Medium : Font.Normal
            color: row.link ? AppTheme.current.infoAccent : AppTheme.current.textSecondary
            elide: Text.ElideLeft
        }
        MdIcon {
            visible: row.link
            name: "chevron_right"
            size: 20
            color: AppTheme.current.chevron
        }
    }
}
