import QtQuick
import Nimbrel.Core

// A Material icon by its name, drawn from the Material Icons font's ligatures.
Text {
    property string name
    property int size: 24

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    font.capitalization: Font.MixedCase
    font.letterSpacing: 0
    color: AppTheme.current.text
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
