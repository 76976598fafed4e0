import QtQuick

// The tile at the start of a row: the image or colour itself with the source application's
// badge, else the application's icon with a category badge, else a category symbol.
Item {
    id: icon

    required property string category
    required property bool hasThumbnail
    required property string thumbnailUrl
    required property bool hasAppIcon
    required property string appIconUrl
    required property bool hasSwatchColor
    required property var swatchColor

    readonly property bool showsContent: category === "image" || category === "color"
    readonly property bool showsAppIcon: !showsContent && hasAppIcon

    implicitWidth: 34
    implicitHeight: 34

    function symbolFor(kind: string): string {
        switch (kind) {
        case "url": return "link"
        case "image": return "photo"
        case "file": return "doc"
        case "color": return "paintpalette"
        case "code": return "chevron.left.forwardslash.chevron.right"
        }
        return "doc.on.clipboard"
    }

    // The clip's own picture: thumbnail, colour swatch or a symbol on a plate.
    Item {
        id: tile

        visible: !icon.showsAppIcon
        anchors.centerIn: parent
        width: 32
        height: 32

        Rectangle {
            anchors.fill: parent
            radius: 8
            visible: !(icon.category === "image" && icon.hasThumbnail && thumbnail.status === Image.Ready)
            color: icon.category === "color"
                ? (icon.hasSwatchColor ? icon.swatchColor : Design.swatchFallback)
                : Design.iconBackground
            border.width: icon.category === "color" ? 2 : 0
            border.color: Design.swatchBorder

            SymbolIcon {
                anchors.centerIn: parent
                visible: icon.category !== "color"
                name: icon.category === "image" ? "photo" : icon.symbolFor(icon.category)
                tint: Design.textSecondary
                fontSize: 14
            }
        }

        // The provider rounds the thumbnail's corners itself (the radius is the last part of
        // the address), which needs no effect layer per row.
        // Decoded in the background: the plate above shows until the picture is there.
        Image {
            id: thumbnail

            anchors.fill: parent
            visible: icon.category === "image" && icon.hasThumbnail
            asynchronous: true
            source: visible ? icon.thumbnailUrl + "/" + 8 : ""
            sourceSize.width: 32
            sourceSize.height: 32
            fillMode: Image.PreserveAspectCrop
        }
    }

    // The application's own icon for text, links, files and code.
    Image {
        anchors.fill: parent
        visible: icon.showsAppIcon
        source: icon.showsAppIcon ? icon.appIconUrl : ""
        sourceSize.width: 34
        sourceSize.height: 34
        fillMode: Image.PreserveAspectFit
    }

    // The application's badge on images and colours.
    Item {
        visible: icon.showsContent && icon.hasAppIcon
        x: tile.x + tile.width - width + 4
        y: tile.y + tile.height - height + 4
        width: 16
        height: 16

        Rectangle {
            x: 0
            y: 1
            width: 16
            height: 16
            radius: 4
            color: Design.appBadgeShadow
        }
        Image {
            anchors.fill: parent
            source: icon.showsContent && icon.hasAppIcon ? icon.appIconUrl : ""
            sourceSize.width: 16
            sourceSize.height: 16
        }
    }

    // The category on the application's icon.
    Rectangle {
        visible: icon.showsAppIcon
        x: icon.width - width + 3
        y: icon.height - height + 3
        width: 15
        height: 15
        radius: 4
        color: Design.categoryBadgeBackground
        border.width: 0.5
        border.color: Design.categoryBadgeBorder

        SymbolIcon {
            anchors.centerIn: parent
            name: icon.symbolFor(icon.category)
            tint: Design.categoryBadgeSymbol
            fontSize: 7.5
        }
    }
}
