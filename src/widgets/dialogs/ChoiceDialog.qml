import QtQuick
import Nimbrel
import Nimbrel.Core

// One of the flight dialogs as FlightDialogs asked for it: the first choice answers it
// and closes it; closing it otherwise answers nothing. It is gone once closed.
OptionsDialog {
    id: dialog

    required property int dialogId
    required property var content
    property bool answered: false

    function choose(choice) {
        if (answered)
            return
        answered = true
        FlightDialogs.choose(dialogId, choice)
        close()
    }

    title: content.title
    onClosed: {
        if (!answered)
            FlightDialogs.dismiss(dialogId)
        destroy()
    }
}
