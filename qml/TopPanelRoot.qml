import QtQuick
import Vantor

// The top-edge panel's window: one shape hanging from the top edge, centred. Closed it is
// nothing (the window is not even mapped); with the pointer on the strip below the top bar
// it peeks down a little; open it grows into the panel with the clip content. While a file
// is dragged, a drop strip at the top edge notices it. In place of the clip content the
// expanded shape can host other content (`hostedSource`). Keys are not handled here: the
// application routes them.
Item {
    id: root

    // What the panel shows, written by its controller; the drop strip and the hosted content
    // are written back to it.
    required property TopPanelState panelState

    readonly property bool open: panelState.isOpen
    readonly property bool peeking: panelState.isPeeking
    readonly property size gap: panelState.gap
    readonly property bool active: panelState.active
    readonly property bool dragging: panelState.dragging
    // Whether the latest change is played with Design.reducedMotion.
    readonly property bool reducedMotion: panelState.reducedMotion
    // Whether a compositor blends the window with what lies below; without one everything
    // drawn is opaque and the shadow is left out.
    readonly property bool translucent: panelState.translucent
    readonly property size openSize: panelState.openSize
    // Where a dragged file is noticed, in window coordinates.
    readonly property rect dropRect: panelState.dropRect

    // Handed to the content view, which is shown once both its source and its model are set.
    readonly property url contentSource: panelState.contentSource
    readonly property QtObject contentModel: panelState.contentModel
    readonly property QtObject content: loader.item
    // Not loaded yet: a window made to host other content loads it later, out of sight.
    readonly property bool contentDeferred: panelState.contentDeferred
    property bool completed: false

    // Other content shown in the expanded shape instead of the clips: a QML file, its
    // initial properties, and the shape's size meanwhile.
    readonly property url hostedSource: panelState.hostedSource
    readonly property var hostedProperties: panelState.hostedProperties
    readonly property size hostedSize: panelState.hostedSize
    readonly property bool hosting: String(hostedSource) !== ""

    // A drag's offer of `format` as text, empty when it has none.
    function offer(event: var, format: string): string {
        return event.formats.indexOf(format) >= 0 ? event.getDataAsString(format) : ""
    }

    // Hands the dropped offers to the shelf, which reads the files from them. `offered`: what
    // the drag offered when it came in. At the drop, Qt on X11 can fail to fetch the offer
    // from the source again and hands over empty data.
    function dropFiles(drop: var, offered: var) {
        const uriList = root.offer(drop, "text/uri-list")
        const gnomeList = root.offer(drop, "x-special/gnome-copied-files")
        if (uriList === "" && gnomeList === "")
            root.panelState.dropFiles(offered.uriList, offered.gnomeList)
        else
            root.panelState.dropFiles(uriList, gnomeList)
        drop.accept(Qt.CopyAction)
    }
    // A file drag is over the drop strip.
    readonly property bool dropTargeted: stripDrop.containsDrag
    onDropTargetedChanged: panelState.dropTargeted = dropTargeted

    readonly property bool showsExpanded: open || hosting
    readonly property int cornerRadius: showsExpanded ? 28 : 14
    readonly property size shapeSize: hosting ? hostedSize
        : open ? openSize
        : peeking ? Qt.size(gap.width + 20, gap.height + 18)
        : gap
    readonly property color closedFill: {
        if (!active)
            return "transparent"
        if (dropTargeted)
            return translucent ? Qt.rgba(Design.accent.r, Design.accent.g, Design.accent.b, 0.9) : Design.accent
        if (peeking)
            return translucent ? Qt.rgba(0, 0, 0, 0.55) : Design.topPanelPeekSolid
        // Without a compositor the strip cannot be see-through: it shows as a dark tab.
        if (dragging && !translucent)
            return Design.panelBackground
        return "transparent"
    }
    readonly property Motion motion: reducedMotion ? Design.reducedMotion : Design.spring

    // The drawn part, for the window's shapes: its top corners lie above the window, so
    // they are square there.
    readonly property rect shapeRect: Qt.rect(shape.x, -cornerRadius, shape.width, shape.height - 1 + cornerRadius)
    readonly property rect visibleRect: {
        if (!dragging || showsExpanded)
            return shapeRect
        if (!peeking && !dropTargeted)
            return dropRect
        const left = Math.min(shapeRect.x, dropRect.x)
        const right = Math.max(shapeRect.x + shapeRect.width, dropRect.x + dropRect.width)
        const bottom = Math.max(shapeRect.y + shapeRect.height, dropRect.y + dropRect.height)
        return Qt.rect(left, shapeRect.y, right - left, bottom - shapeRect.y)
    }
    readonly property real visibleRadius: cornerRadius

    onContentSourceChanged: loader.load()
    onContentModelChanged: loader.load()
    onContentDeferredChanged: loader.load()
    onHostedSourceChanged: hostedLoader.load()
    Component.onCompleted: {
        completed = true
        loader.load()
        hostedLoader.load()
    }

    Item {
        id: shape

        x: Math.round((root.width - width) / 2)
        // One point above the edge: no hairline shows between the shape and the screen's edge.
        y: -1
        width: root.shapeSize.width
        height: root.shapeSize.height + 1

        Behavior on width {
            MotionAnimation {
                motion: root.motion
            }
        }
        Behavior on height {
            MotionAnimation {
                motion: root.motion
            }
        }

        PanelShadow {
            cornerRadius: 28
            blur: 35
            offsetY: 24
            darkness: root.showsExpanded ? 0.55 : 0
            visible: root.translucent && opacity > 0

            Behavior on opacity {
                MotionAnimation {
                    motion: root.motion
                }
            }
        }

        Item {
            id: body

            anchors.fill: parent
            clip: true

            Rectangle {
                id: fill

                y: -radius
                width: parent.width
                height: parent.height + radius
                radius: root.cornerRadius
                color: root.showsExpanded ? Design.panelBackground : root.closedFill
                border.width: root.showsExpanded ? 0.5 : 0
                border.color: Design.panelBorder
            }

            // Below the content: a drop that the content does not take lands on the panel.
            DropArea {
                anchors.fill: parent
                enabled: root.open
                keys: ["text/uri-list"]
                onDropped: drop => root.dropFiles(drop, {"uriList": "", "gnomeList": ""})
            }

            Loader {
                id: loader

                function load() {
                    if (!root.completed)
                        return
                    // The content view works through its model: none, no content.
                    if (String(root.contentSource) === "" || root.contentModel === null || root.contentDeferred) {
                        source = ""
                        return
                    }
                    setSource(root.contentSource, {
                        "contentModel": root.contentModel,
                        "session": root.panelState.session,
                        "topInset": root.gap.height
                    })
                }

                // A content view that does not load keeps the panel from being shown.
                onStatusChanged: root.panelState.contentFailed = status === Loader.Error

                anchors.horizontalCenter: parent.horizontalCenter
                y: root.open ? 0 : -8
                width: root.openSize.width
                height: root.openSize.height
                visible: !root.hosting
                opacity: root.open ? 1 : 0
                // Nothing in a closing panel reacts any more.
                enabled: root.open
                // The content's focused item (its search field) gets the typed keys.
                focus: !root.hosting

                // The shape grows first, the content fades in after it.
                Behavior on opacity {
                    SequentialAnimation {
                        PauseAnimation {
                            duration: root.open && !root.reducedMotion ? 100 : 0
                        }
                        MotionAnimation {
                            motion: root.motion
                        }
                    }
                }
                Behavior on y {
                    MotionAnimation {
                        motion: root.motion
                    }
                }
            }

            Loader {
                id: hostedLoader

                function load() {
                    if (!root.completed)
                        return
                    // Not root.hosting: this may run before that binding has followed.
                    if (String(root.hostedSource) === "") {
                        source = ""
                        return
                    }
                    setSource(root.hostedSource, root.hostedProperties)
                }

                anchors.horizontalCenter: parent.horizontalCenter
                width: root.hostedSize.width
                height: root.hostedSize.height
                visible: root.hosting
                focus: root.hosting
                onItemChanged: root.panelState.hostedItem = item
            }
        }
    }

    // The drop target of a file drag: the strip while closed, then the panel it opened. One
    // target all along keeps the drag: a new one under the pointer would not be entered until
    // the drag moved on, and the drop of a drag that ends at once would reach nothing.
    DropArea {
        id: stripDrop

        // The offers as read on entering.
        property var offered: ({"uriList": "", "gnomeList": ""})
        // Open, it covers the panel's final outline at once, not the growing shape: a drag
        // that has reached where the panel is going is over it.
        readonly property rect area: root.showsExpanded
            ? Qt.rect(Math.round((root.width - root.shapeSize.width) / 2), 0, root.shapeSize.width, root.shapeSize.height)
            : root.dropRect

        x: area.x
        y: area.y
        width: area.width
        height: area.height
        enabled: root.active && root.dragging && !root.hosting
        keys: ["text/uri-list"]
        onEntered: drag => stripDrop.offered = {
            "uriList": root.offer(drag, "text/uri-list"),
            "gnomeList": root.offer(drag, "x-special/gnome-copied-files")
        }
        onDropped: drop => root.dropFiles(drop, stripDrop.offered)
    }
}
