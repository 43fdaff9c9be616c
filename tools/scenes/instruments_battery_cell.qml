import QtQuick

// The instruments with the battery_cell dialog open.
InstrumentsScene {
    open: "battery_cell"
}
