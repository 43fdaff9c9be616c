import QtQuick
import Nimbrel

// The status messages dialog over the instruments; the record's statusMessages come with
// --telemetry.
InstrumentsScene {
    id: scene
    StatusMessagesDialog {
        telemetryService: scene.service
        Component.onCompleted: open()
    }
}
