import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A framed box of text in a tone's tint, with the tone's icon before it when one is set:
// a description (no icon), a warning or a notice. Texts from outside stay plain.
Rectangle {
    id: note

    property string text
    property string iconName
    property color tone: AppTheme.current.outline
    property bool bold: false
    // Longer texts end in an ellipsis.
    property alias maximumLineCount: label.maximumLineCount

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 24
    radius: 8
    color: AppTheme.alpha(tone, 10)
    border.width: 1
    border.color: AppTheme.alpha(tone, 30)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        MdIcon {
            Layout.alignment: Qt.AlignTop
            visible: note.iconName.length > 0
            name: note.iconName
            size: 20
            color: note.tone
        }
        Text {
            id: label
            Layout.fillWidth: true
            text: note.text
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.body
            font.weight: note.bold ? Font.Bold : Font.Normal
            lineHeight: 1.2
            color: AppTheme.current.text
        }
    }
}
