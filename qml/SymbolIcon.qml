import QtQuick

// One of the panel symbols, drawn in one colour at the size of the text it stands beside.
Image {
    id: symbol

    property string name
    property color tint: Design.textSecondary
    // The font size (in pixels) the symbol is set at.
    property real fontSize: 12

    readonly property int side: Math.round(fontSize * Design.symbolScale)

    width: side
    height: side
    sourceSize.width: side
    sourceSize.height: side
    fillMode: Image.PreserveAspectFit
    // The colour travels in the address without its "#", which would start a fragment.
    source: name === "" ? "" : "image://vantor/symbol/" + name + "/" + String(tint).substring(1)
}
