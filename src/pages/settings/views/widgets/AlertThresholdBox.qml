import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The small input box of an alert's threshold, its unit inside on the right. It shows the
// stored threshold; a typed text is checked when editing ends (Enter, or the box losing
// the focus): a finite number that is not negative goes to `accepted`, anything else is
// refused silently and the stored value comes back. showStored() drops typed text that
// was not confirmed.
Rectangle {
    id: box

    property real threshold
    property string unit

    signal accepted(real value)

    function showStored() {
        field.text = ThresholdText.text(box.threshold)
    }
    // Checks and applies the typed threshold; the box then shows the stored value in its
    // own form (a typed 12.50 reads 12.5).
    function validateAndUpdate() {
        const value = ThresholdText.read(field.text)
        if (value !== undefined)
            box.accepted(value)
        box.showStored()
        field.cursorPosition = field.text.length
    }

    implicitWidth: 100
    implicitHeight: 36
    radius: 8
    color: AppTheme.current.surfaceVariant
    border.width: field.activeFocus ? 1 : 0
    border.color: AppTheme.current.primary

    onThresholdChanged: showStored()
    Component.onCompleted: showStored()

    TextInput {
        id: field
        objectName: "thresholdField"
        anchors.left: parent.left
        anchors.right: unitLabel.left
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        font.pixelSize: AppTheme.type.body
        color: AppTheme.current.text
        selectionColor: AppTheme.alpha(AppTheme.current.primary, 30)
        selectByMouse: true
        horizontalAlignment: TextInput.AlignRight
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onEditingFinished: box.validateAndUpdate()
    }
    Text {
        id: unitLabel
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: box.unit
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.caption
        color: AppTheme.current.textSecondary
    }
}
