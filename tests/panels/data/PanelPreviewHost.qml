import QtQuick
import Vantor

// A stand-in host for looking at the panel content: the panel's plate with the view on it.
Rectangle {
    property alias contentModel: view.contentModel
    property alias session: view.session

    color: Design.panelBackground
    border.color: Design.panelBorder
    radius: 16

    PanelView {
        id: view

        anchors.fill: parent
    }
}
