import QtQuick

// The instruments with the speed dialog open.
InstrumentsScene {
    open: "speed"
}
