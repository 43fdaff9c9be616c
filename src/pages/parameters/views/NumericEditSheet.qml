import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The number panel of the parameter list: a bottom sheet with the typed-input panel, open
// while the controller holds a number editor. Confirming (the button or Return in the
// field) asks the controller, which closes it only for a number it writes; cancel and a
// tap outside close it without writing.
BottomSheet {
    id: sheet

    property ParametersController controller
    readonly property NumericEdit edit: controller ? controller.numericEdit : null

    showSurface: false
    // The panel takes its texts before it shows, as it fills the field when shown.
    onEditChanged: {
        if (!edit) {
            close()
            return
        }
        panel.title = edit.name
        panel.initialValue = edit.initialText
        panel.units = edit.suffix
        open()
    }
    onClosed: if (edit) controller.closeEditor()

    FloatingTextField {
        id: panel
        objectName: "numericEditPanel"
        keyboardType: Qt.ImhFormattedNumbersOnly
        onChanged: text => sheet.controller.updateNumberText(text)
        onConfirm: sheet.controller.confirmNumber()
    }
}
