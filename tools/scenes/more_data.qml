import QtQuick
import Nimbrel

// The more-data dialog over the instruments; fill the record with --telemetry.
InstrumentsScene {
    id: scene
    MoreDataDialog {
        telemetryService: scene.service
        Component.onCompleted: open()
    }
}
