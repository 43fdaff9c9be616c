import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A slider control: the value on a chip (a tap asks for typed input), the slider, and the
// minus and plus buttons. Everything it shows comes from `card`; every change goes to it.
ColumnLayout {
    id: control

    required property SliderSetting card

    signal inputRequested()

    spacing: 4

    AbstractButton {
        objectName: "sliderValueChip"
        Layout.alignment: Qt.AlignHCenter
        padding: 0
        implicitWidth: valueText.implicitWidth + 32
        implicitHeight: valueText.implicitHeight + 12
        onClicked: control.inputRequested()

        // A field the aircraft does not keep shows its value greyed, not as a live setting.
        readonly property color tint: enabled ? AppTheme.current.primary : AppTheme.current.textSecondary

        background: Rectangle {
            radius: height / 2
            color: AppTheme.alpha(parent.tint, 10)
        }
        contentItem: Text {
            id: valueText
            objectName: "sliderValue"
            text: control.card.valueText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: AppTheme.type.title
            font.weight: Font.DemiBold
            color: parent.tint
        }
    }

    Slider {
        id: slider
        objectName: "slider"
        Layout.fillWidth: true
        from: control.card.min
        to: control.card.max
        stepSize: control.card.stepSize
        snapMode: Slider.SnapAlways
        value: control.card.value
        Material.accent: AppTheme.current.primary
        onMoved: control.card.slide(value)
    }

    RowLayout {
        Layout.fillWidth: true

        StepButton {
            objectName: "sliderMinus"
            iconName: "remove_circle_outline"
            enabled: control.card.canDecrease
            onClicked: control.card.decrease()
        }
        Item { Layout.fillWidth: true }
        StepButton {
            objectName: "sliderPlus"
            iconName: "add_circle_outline"
            enabled: control.card.canIncrease
            onClicked: control.card.increase()
        }
    }

    component StepButton: IconButton {
        implicitWidth: 40
        implicitHeight: 40
        color: enabled ? AppTheme.current.primary : AppTheme.current.textDisabled
        background: Rectangle {
            radius: width / 2
            color: AppTheme.alpha(parent.enabled ? AppTheme.current.primary : AppTheme.current.textDisabled, 10)
        }
    }
}
