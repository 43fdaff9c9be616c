import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The typed input of a slider control: every edit that reads as a number in the card's
// range is written at once; anything else is ignored and the sheet stays open. Confirm
// and Return close it; cancel closes it too, keeping what was written.
BottomSheet {
    id: sheet

    property SliderSetting card

    function openFor(target) {
        card = target
        panel.initialValue = target.inputText
        panel.units = target.unit
        open()
    }

    objectName: "typedInputSheet"
    showSurface: false
    onClosed: card = null

    FloatingTextField {
        id: panel
        objectName: "typedInputPanel"
        title: qsTr("input.title")
        keyboardType: Qt.ImhDigitsOnly
        onChanged: text => { if (sheet.card) sheet.card.enter(text) }
        onConfirm: sheet.close()
    }
}
