import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel
import Nimbrel.Core

// A settings tab's number field: the value with its unit, or an empty disabled field that
// says why when the aircraft has not reported the parameter. Return submits the text
// (`submitted`); leaving the field writes nothing. Every new value, every write and every
// refused entry replaces the text typed, unless `holdsTypedText` keeps it while the field
// is edited.
TextField {
    id: input

    required property ParameterField field
    // Shown in place of a value the aircraft has not reported.
    property string unavailableKey: "fc.param.not_reported"
    property bool holdsTypedText: false

    signal submitted(ParameterField field, string text)

    function refresh() {
        if (!(holdsTypedText && activeFocus))
            text = field.reported ? field.text : ""
    }

    objectName: "fcFieldInput_" + field.name
    // Wide enough for the longest value the parameter may hold, with its unit, or for
    // the text saying why there is none.
    implicitWidth: Math.max(80, leftPadding + rightPadding + 8
                            + (field.reported ? widest.advanceWidth : placeholder.advanceWidth))
    implicitHeight: 44
    enabled: field.reported
    placeholderText: field.reported ? "" : qsTr(unavailableKey)
    placeholderTextColor: AppTheme.current.inputHint
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    leftPadding: 12
    rightPadding: unit.implicitWidth + 24
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: AppTheme.type.body
    color: AppTheme.current.text
    selectionColor: AppTheme.alpha(AppTheme.current.fcAccent, 30)
    selectedTextColor: AppTheme.current.text
    selectByMouse: true
    Material.accent: AppTheme.current.fcAccent
    Component.onCompleted: refresh()
    // Focus goes first, so that a refused entry's return to the aircraft's value is not
    // held back as typed text.
    onAccepted: {
        const typed = text
        focus = false
        submitted(field, typed)
    }

    Connections {
        target: input.field

        function onValueChanged() { input.refresh() }
        function onReportedChanged() { input.refresh() }
    }

    background: Rectangle {
        radius: 8
        color: AppTheme.current.surface
        opacity: input.enabled ? 1 : 0.6
        border.width: input.activeFocus ? 1.5 : AppTheme.current.inputBorderWidth
        border.color: input.activeFocus ? AppTheme.current.fcAccent : AppTheme.current.inputBorder
    }

    TextMetrics {
        id: widest
        font: input.font
        text: input.field.widestText
    }
    TextMetrics {
        id: placeholder
        font: input.font
        text: input.placeholderText
    }

    Text {
        id: unit
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: input.field.reported && input.field.unitKey !== ""
        text: input.field.unitKey !== "" ? qsTr(input.field.unitKey) : ""
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.body
        color: AppTheme.current.textSecondary
    }
}
