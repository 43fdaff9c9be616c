import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// The theme's switch: a primary track with the knob on the right when on, an outlined
// track when off. Drawn with plain shapes, so it shows the same on every scene graph (the
// style's knob needs shader effects).
Switch {
    id: control

    implicitWidth: implicitIndicatorWidth + leftPadding + rightPadding
    implicitHeight: implicitIndicatorHeight + topPadding + bottomPadding
    padding: 4
    indicator: Rectangle {
        x: control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 52
        implicitHeight: 32
        radius: height / 2
        opacity: control.enabled ? 1 : 0.38
        color: control.checked ? AppTheme.current.primary : AppTheme.current.surfaceVariant
        border.width: control.checked ? 0 : 2
        border.color: AppTheme.current.outline

        Rectangle {
            readonly property int size: control.checked || control.down ? 24 : 16
            x: control.checked ? parent.width - width - (parent.height - width) / 2 : (parent.height - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            width: size
            height: size
            radius: size / 2
            color: control.checked ? AppTheme.current.onPrimary : AppTheme.current.outline
            Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
    }
    contentItem: null
}
