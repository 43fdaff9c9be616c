import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A settings row with a switch: the icon tile, the label, whatever the row holds before
// the switch (an alert's threshold box), and the switch. The switch takes no focus, so a
// box being edited keeps it.
Control {
    id: row

    property string iconName
    property string label
    property bool checked
    default property alias extra: extraRow.data

    signal toggled(bool checked)

    Layout.fillWidth: true
    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    background: null

    contentItem: RowLayout {
        spacing: 16

        SettingsIconTile { iconName: row.iconName }
        Text {
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.bodyLarge
            color: AppTheme.current.text
            elide: Text.ElideRight
        }
        RowLayout {
            id: extraRow
            spacing: 8
        }
        AppSwitch {
            id: toggle
            objectName: "switch"
            focusPolicy: Qt.NoFocus
            checked: row.checked
            // The stored value decides: the binding comes back after the operator's toggle.
            onToggled: {
                row.toggled(toggle.checked)
                toggle.checked = Qt.binding(() => row.checked)
            }
        }
    }
}
