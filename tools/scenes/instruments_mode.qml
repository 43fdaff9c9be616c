import QtQuick

// The instruments with the mode dialog open.
InstrumentsScene {
    open: "mode"
}
