import QtQuick
import Nimbrel

// The OpenIPC settings dialog, opened as the window's settings button does.
OpenIPCSettingsDialog {
    Component.onCompleted: show()
}
