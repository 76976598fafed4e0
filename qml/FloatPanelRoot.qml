import QtQuick
import Vantor

// The floating panel's window: the rounded dark panel centred in it, with its shadow in the
// transparent margin around it. Grows out of the pointer's place on the panel when opened
// and shrinks back into it when closed. The content view inside it is loaded from the
// state's `contentSource`. Keys are not handled here: the application routes them.
Item {
    id: root

    // What the panel shows, written by its controller.
    required property FloatPanelState panelState

    readonly property bool open: panelState.isOpen
    readonly property point anchor: panelState.anchor
    readonly property size panelSize: panelState.size
    // Whether the latest change of `open` is played with Design.reducedMotion.
    readonly property bool reducedMotion: panelState.reducedMotion
    // How much of what lies below shows through the panel (0 solid … 1 most).
    readonly property real transparency: panelState.transparency
    // Whether a compositor blends the window with what lies below. Without one the panel is
    // drawn opaque and without its soft shadow.
    readonly property bool translucent: panelState.translucent
    // Whether the compositor blurs what lies below the panel. Without the blur the sharp
    // detail of busy windows shows through a thin fill and drowns the panel's text, so the
    // fill is thickened: at the most transparent setting no more than
    // Design.panelUnblurredSeeThrough of what lies below shows through, and the less
    // transparent settings keep their place below that.
    readonly property bool blurBehind: panelState.blurBehind

    // Handed to the content view, which is shown once both its source and its model are set.
    readonly property url contentSource: panelState.contentSource
    readonly property QtObject contentModel: panelState.contentModel
    readonly property QtObject content: loader.item
    // The content is made once the view is complete.
    property bool completed: false

    readonly property int cornerRadius: 20
    readonly property real closedScale: 0.85
    readonly property bool solid: !translucent || transparency <= 0.01

    // The drawn panel as it is scaled at this moment, for the window's shape.
    readonly property rect visibleRect: Qt.rect(panel.x + zoom.origin.x * (1 - zoom.xScale),
                                                panel.y + zoom.origin.y * (1 - zoom.yScale),
                                                panel.width * zoom.xScale, panel.height * zoom.yScale)
    readonly property real visibleRadius: cornerRadius * zoom.xScale

    // The thin material: a dark fill over the (blurred) windows below.
    readonly property real backingMinimum: 0.15
    readonly property real materialOpacity: {
        const thin = Design.panelMaterial.a
        if (blurBehind)
            return thin
        const mostSeeThrough = (1 - backingMinimum) * (1 - thin)
        return 1 - (1 - thin) * Math.min(1, Design.panelUnblurredSeeThrough / mostSeeThrough)
    }
    readonly property color material: Qt.rgba(Design.panelMaterial.r, Design.panelMaterial.g,
                                              Design.panelMaterial.b, materialOpacity)
    readonly property int shadowBlur: 26
    readonly property real shadowOffset: 12

    readonly property Motion openMotion: SpringMotion {
        response: 0.3
        dampingFraction: 0.72
    }
    readonly property Motion closeMotion: Motion {
        duration: 180
        curve: Design.easeOutCurve
    }

    onContentSourceChanged: loader.load()
    onContentModelChanged: loader.load()
    Component.onCompleted: {
        completed = true
        loader.load()
    }

    Item {
        id: panel

        x: (root.width - width) / 2
        y: (root.height - height) / 2
        width: root.panelSize.width
        height: root.panelSize.height
        // Without a compositor a fading panel would show the black of the empty window.
        opacity: root.translucent ? 0 : 1

        transform: Scale {
            id: zoom

            origin.x: root.anchor.x * panel.width
            origin.y: root.anchor.y * panel.height
            xScale: root.closedScale
            yScale: root.closedScale
        }

        PanelShadow {
            cornerRadius: root.cornerRadius
            blur: root.shadowBlur
            offsetY: root.shadowOffset
            darkness: (1 - 0.5 * root.transparency) * 0.45
            visible: root.translucent
        }

        Rectangle {
            id: backing

            anchors.fill: parent
            radius: root.cornerRadius
            visible: root.translucent
            color: Qt.rgba(Design.panelBackground.r, Design.panelBackground.g, Design.panelBackground.b,
                           Math.max(1 - root.transparency, root.backingMinimum))
        }

        Rectangle {
            id: body

            anchors.fill: parent
            radius: root.cornerRadius
            color: root.solid ? Design.panelBackground : root.material
        }

        Rectangle {
            id: dimming

            anchors.fill: parent
            radius: root.cornerRadius
            visible: !root.solid
            color: Qt.rgba(0, 0, 0, (1 - root.transparency) * 0.55)
        }

        Rectangle {
            id: border

            anchors.fill: parent
            radius: root.cornerRadius
            color: "transparent"
            border.width: 0.5
            border.color: Design.panelBorder
        }

        Item {
            anchors.fill: parent
            clip: true
            // Nothing in a closing panel reacts any more.
            enabled: root.open

            Loader {
                id: loader

                function load() {
                    if (!root.completed)
                        return
                    // The content view works through its model: none, no content.
                    if (String(root.contentSource) === "" || root.contentModel === null) {
                        source = ""
                        return
                    }
                    setSource(root.contentSource, {
                        "contentModel": root.contentModel,
                        "session": root.panelState.session,
                        "topInset": 0
                    })
                }

                anchors.fill: parent
                // A content view that does not load keeps the panel from being shown.
                onStatusChanged: root.panelState.contentFailed = status === Loader.Error
                // The content's focused item (its search field) gets the typed keys.
                focus: true
            }
        }
    }

    states: State {
        name: "open"
        when: root.open

        PropertyChanges {
            zoom.xScale: 1
            zoom.yScale: 1
            panel.opacity: 1
        }
    }

    transitions: [
        Transition {
            to: "open"

            MotionAnimation {
                target: zoom
                properties: "xScale,yScale"
                motion: root.reducedMotion ? Design.reducedMotion : root.openMotion
            }
            MotionAnimation {
                target: panel
                property: "opacity"
                motion: root.reducedMotion ? Design.reducedMotion : root.openMotion
            }
        },
        Transition {
            to: ""

            MotionAnimation {
                target: zoom
                properties: "xScale,yScale"
                motion: root.reducedMotion ? Design.reducedMotion : root.closeMotion
            }
            MotionAnimation {
                target: panel
                property: "opacity"
                motion: root.reducedMotion ? Design.reducedMotion : root.closeMotion
            }
        }
    ]
}
