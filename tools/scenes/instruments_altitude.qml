import QtQuick

// The instruments with the altitude dialog open.
InstrumentsScene {
    open: "altitude"
}
