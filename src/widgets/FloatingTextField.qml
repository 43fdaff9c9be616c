import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The typed-input panel shown in a bottom sheet: a title with cancel and confirm, and one
// text field. It neither parses nor checks the text and never closes itself on confirm;
// the caller keeps the text (changed) and decides in confirm. Cancel closes the sheet
// and calls neither. The field starts from initialValue each time the panel is shown.
Item {
    id: panel

    property string title
    property string initialValue
    // The suffix inside the field; "" shows none.
    property string units
    // An input-method hint for on-screen keyboards (Qt.ImhDigitsOnly,
    // Qt.ImhFormattedNumbersOnly); it filters nothing.
    property int keyboardType: Qt.ImhNone

    signal changed(string text)
    signal confirm()

    readonly property color panelColor: AppTheme.current.card
    readonly property color textColor: AppTheme.current.text

    function closeSheet() {
        for (let item = parent; item; item = item.parent) {
            if (item.bottomSheet) {
                item.bottomSheet.close()
                return
            }
        }
    }

    function _show() {
        field.text = initialValue
        field.forceActiveFocus()
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    onVisibleChanged: if (visible) _show()
    Component.onCompleted: _show()

    // A soft shadow cast upwards, drawn without shader effects.
    Repeater {
        model: 4
        Rectangle {
            required property int index
            anchors.fill: surface
            anchors.topMargin: -(index + 1) * 1.5
            anchors.leftMargin: -(index + 1) * 0.5
            anchors.rightMargin: -(index + 1) * 0.5
            radius: 16 + index
            color: AppTheme.alpha(AppTheme.current.shadow, AppTheme.dark ? 12 : 3.5)
        }
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        anchors.bottomMargin: -radius
        radius: 16
        color: panel.panelColor
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                Layout.fillWidth: true
                text: panel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.bodyLarge
                font.weight: Font.Medium
                color: panel.textColor
            }
            FlatTextButton {
                objectName: "floatingCancel"
                text: qsTr("input.cancel")
                onClicked: panel.closeSheet()
            }
            FilledButton {
                objectName: "floatingConfirm"
                text: qsTr("input.confirm")
                topPadding: 10
                bottomPadding: 10
                onClicked: panel.confirm()
            }
        }

        TextField {
            id: field
            objectName: "floatingField"

            Layout.fillWidth: true
            inputMethodHints: panel.keyboardType
            font.pixelSize: AppTheme.type.bodyLarge
            color: panel.textColor
            selectByMouse: true
            selectionColor: AppTheme.alpha(AppTheme.current.primary, 30)
            selectedTextColor: panel.textColor
            leftPadding: 16
            rightPadding: suffix.visible ? suffix.width + 28 : 16
            topPadding: 14
            bottomPadding: 14
            Material.accent: AppTheme.current.primary

            onTextEdited: panel.changed(text)
            onAccepted: panel.confirm()

            background: Rectangle {
                implicitHeight: 52
                radius: 8
                color: AppTheme.dark ? AppTheme.alpha(AppTheme.current.highlight, 10) : AppTheme.alpha(AppTheme.current.shadow, 5)
                border.width: field.activeFocus ? 1.5 : AppTheme.current.inputBorderWidth
                border.color: field.activeFocus ? AppTheme.current.primary : AppTheme.current.inputBorder
            }

            Text {
                id: suffix
                objectName: "floatingUnits"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.units.length > 0
                text: panel.units
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.bodyLarge
                color: AppTheme.current.textSecondary
            }
        }
    }
}
