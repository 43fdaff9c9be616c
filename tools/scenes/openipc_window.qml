import QtQuick
import Nimbrel

// The floating OpenIPC window over the page, as the home page shows it.
OpenipcFloatingWindow {
    anchors.fill: parent
    controller: mainController.openIpcFloatingController()
}
