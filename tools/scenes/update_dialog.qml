import Nimbrel

// The update dialog; the manifest comes with --manifest.
UpdateDialog {
    controller: mainController
}
