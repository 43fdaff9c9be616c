import QtQuick

// The instruments with the arm dialog open.
InstrumentsScene {
    open: "arm"
}
