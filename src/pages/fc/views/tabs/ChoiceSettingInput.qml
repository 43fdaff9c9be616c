import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// A settings tab's selector over its field's table: the entry of the aircraft's value, or
// none for a value outside the table; disabled, saying why, when the aircraft has not
// reported the parameter. Choosing an entry (also the one shown) hands its index on
// (`chosen`); the selector keeps showing the field's value, which changes only once the
// write has finished.
AppComboBox {
    id: box

    required property ParameterField field
    property string unavailableKey: "fc.param.not_reported"

    signal chosen(ParameterField field, int index)

    objectName: "fcChoice_" + field.name
    implicitHeight: 44
    topPadding: 8
    bottomPadding: 8
    enabled: field.reported
    model: field.choiceLabels
    labelOf: label => qsTr(label)
    currentIndex: field.choiceIndex
    displayText: currentIndex >= 0 ? qsTr(field.choiceLabels[currentIndex])
                                   : (field.reported ? "" : qsTr(unavailableKey))
    onActivated: (index) => {
        box.chosen(box.field, index)
        box.currentIndex = Qt.binding(() => box.field.choiceIndex)
    }
}
