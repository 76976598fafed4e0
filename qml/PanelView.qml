pragma ComponentBehavior: Bound
import QtQuick
import Vantor
import QtQuick.Layouts

// The content of the clipboard panel, the same in both hosts: tabs with keyboard hints, the
// search field and category chips, the tab's rows or empty state, and the footer. It owns no
// data: everything follows `contentModel` and `session`, and every action is a
// call on `contentModel`.
//
// The navigation keys (arrows, Return, Tab, digits, Escape) reach the panel's controller
// before this view; the view itself never acts on them.
Item {
    id: panel

    property var contentModel
    property var session
    // Room the host needs above the content.
    property real topInset: 0

    readonly property bool onClipTab: contentModel.tab !== PanelTypes.Tab.Shelf
    readonly property var recordingPause: contentModel.recordingPause
    readonly property bool paused: recordingPause !== null && recordingPause.paused

    function isNavigationKey(key: int): bool {
        return key === Qt.Key_Up || key === Qt.Key_Down || key === Qt.Key_Return || key === Qt.Key_Enter
            || key === Qt.Key_Tab || key === Qt.Key_Backtab || key === Qt.Key_Escape
    }

    // Whether a key typed outside the search field is text for it: a printable character
    // without Ctrl, Alt or Super. The digits 1 to 9 of the main row pick rows instead.
    function typesText(event: KeyEvent): bool {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return false
        if (event.key >= Qt.Key_1 && event.key <= Qt.Key_9 && !(event.modifiers & Qt.KeypadModifier))
            return false
        const code = event.text.length > 0 ? event.text.charCodeAt(0) : 0
        return code >= 0x20 && code !== 0x7f
    }

    // Typing searches without a click: the text goes into the field, which takes the focus
    // and the keys that follow; Backspace edits the search as it would in the field.
    function typeIntoSearch(text: string) {
        panel.session.searchQuery = text
        panel.session.isSearchFocused = true
    }

    focus: true
    Keys.onPressed: (event) => {
        if (panel.onClipTab && panel.typesText(event)) {
            panel.typeIntoSearch(panel.session.searchQuery + event.text)
            event.accepted = true
        } else if (panel.onClipTab && event.key === Qt.Key_Backspace && panel.session.searchQuery !== "") {
            const query = panel.session.searchQuery
            // A character outside the basic plane is two UTF-16 units.
            const last = query.charCodeAt(query.length - 1)
            const width = last >= 0xdc00 && last <= 0xdfff && query.length > 1 ? 2 : 1
            panel.typeIntoSearch(query.slice(0, query.length - width))
            event.accepted = true
        } else if (panel.isNavigationKey(event.key) || (event.key >= Qt.Key_0 && event.key <= Qt.Key_9)) {
            event.accepted = true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Math.max(panel.topInset + 6, 14)
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.bottomMargin: 12
        spacing: 0

        PanelHeader {
            objectName: "header"
            Layout.fillWidth: true
            contentModel: panel.contentModel
        }

        // The search field.
        Rectangle {
            objectName: "searchRow"
            visible: panel.onClipTab
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            implicitHeight: Math.max(searchField.implicitHeight, clearButton.height) + 12
            radius: 9
            color: Design.searchBackground

            MouseArea {
                anchors.fill: parent
                onClicked: searchField.forceActiveFocus()
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                spacing: 7

                SymbolIcon {
                    name: "magnifyingglass"
                    tint: Design.textTertiary
                    fontSize: 11
                }

                TextInput {
                    id: searchField

                    objectName: "searchField"
                    Layout.fillWidth: true
                    text: panel.session.searchQuery
                    color: Design.textPrimary
                    selectionColor: Design.selection
                    font.pixelSize: 13
                    clip: true
                    activeFocusOnTab: false
                    onTextEdited: panel.session.searchQuery = text
                    onActiveFocusChanged: {
                        if (panel.session.isSearchFocused !== activeFocus)
                            panel.session.isSearchFocused = activeFocus
                    }
                    // Digits type into the field; the other navigation keys belong to the panel.
                    Keys.onPressed: (event) => {
                        if (panel.isNavigationKey(event.key))
                            event.accepted = true
                    }

                    Text {
                        anchors.fill: parent
                        visible: searchField.text === ""
                        text: qsTrId("search.placeholder")
                        color: Design.textTertiary
                        font: searchField.font
                        elide: Text.ElideRight
                    }
                }

                SymbolIcon {
                    id: clearButton

                    objectName: "clearSearch"
                    visible: panel.session.searchQuery !== ""
                    name: "xmark.circle.fill"
                    tint: Design.textTertiary
                    fontSize: 11

                    MouseArea {
                        anchors.fill: parent
                        onClicked: panel.session.searchQuery = ""
                    }
                }
            }

            Connections {
                target: panel.session

                function onIsSearchFocusedChanged() {
                    if (panel.session.isSearchFocused === searchField.activeFocus)
                        return
                    if (panel.session.isSearchFocused) {
                        searchField.forceActiveFocus()
                        searchField.cursorPosition = searchField.text.length
                    } else {
                        // Back to the view, which types into the field again.
                        panel.forceActiveFocus()
                    }
                }
            }
        }

        // The category chips.
        Flickable {
            objectName: "chipRow"
            visible: panel.onClipTab && panel.contentModel.chips.length > 0
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            implicitHeight: chipStrip.height
            contentWidth: chipStrip.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chipStrip

                spacing: 5

                Repeater {
                    model: panel.contentModel.chips

                    Rectangle {
                        id: chip

                        required property var modelData
                        readonly property bool active: panel.contentModel.activeCategory === chip.modelData.category

                        width: chipLabel.implicitWidth + 20
                        height: chipLabel.implicitHeight + 7
                        radius: height / 2
                        color: active ? Design.selection : Design.segmentBackground

                        Text {
                            id: chipLabel

                            anchors.centerIn: parent
                            text: chip.modelData.label
                            color: chip.active ? Design.textPrimary : Design.textSecondary
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }

                        MouseArea {
                            anchors.fill: parent
                            onClicked: panel.contentModel.setCategory(chip.modelData.category)
                        }
                    }
                }
            }
        }

        // The tab's content.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list

                objectName: "clipList"
                anchors.fill: parent
                visible: panel.contentModel.content === PanelTypes.Content.List
                model: panel.contentModel
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                currentIndex: -1
                activeFocusOnTab: false
                // Rows scrolled out are kept for the rows scrolled in: fewer objects made and
                // collected while scrolling.
                reuseItems: true

                // Heights are given, not left to a positioner: the list creates rows until
                // its height is filled, and a row that has not measured itself yet would count
                // as empty and make it create every row at once.
                delegate: Item {
                    id: entry

                    required property var model
                    required property string section
                    required property bool sectionStart

                    width: list.width
                    height: (sectionLabel.visible ? sectionLabel.implicitHeight : 0) + rowView.implicitHeight

                    ListView.onReused: rowView.forgetTransientState()

                    // The section's label above its first row.
                    Text {
                        id: sectionLabel

                        visible: entry.sectionStart
                        width: parent.width
                        topPadding: 10
                        leftPadding: 10
                        bottomPadding: 5
                        rightPadding: 10
                        text: entry.section
                        color: Design.textTertiary
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        font.letterSpacing: 0.6
                        font.capitalization: Font.AllUppercase
                    }

                    ClipRowView {
                        id: rowView

                        y: sectionLabel.visible ? sectionLabel.implicitHeight : 0
                        width: parent.width
                        height: implicitHeight
                        contentModel: panel.contentModel
                        session: panel.session
                        clipId: entry.model.clipId
                        flatIndex: entry.model.flatIndex
                        title: entry.model.title
                        markedTitle: entry.model.markedTitle
                        isCode: entry.model.isCode
                        metaLine: entry.model.metaLine
                        category: entry.model.category
                        isPinned: entry.model.isPinned
                        reorderable: entry.model.reorderable
                        thumbnailUrl: entry.model.thumbnailUrl
                        hasThumbnail: entry.model.hasThumbnail
                        appIconUrl: entry.model.appIconUrl
                        hasAppIcon: entry.model.hasAppIcon
                        swatchColor: entry.model.swatchColor
                        hasSwatchColor: entry.model.hasSwatchColor
                    }
                }

                // Matches among the older clips are read a page at a time, as the list comes
                // to its end (or ends before the bottom of the view).
                function readMoreAtTheEnd() {
                    if (list.visible && list.atYEnd)
                        panel.contentModel.readMore()
                }
                onAtYEndChanged: list.readMoreAtTheEnd()
                onContentHeightChanged: list.readMoreAtTheEnd()

                Connections {
                    target: panel.contentModel

                    function onScrollToRowRequested(row: int) {
                        list.positionViewAtIndex(row, ListView.Contain)
                    }
                }
            }

            EmptyState {
                objectName: "historyEmpty"
                visible: panel.contentModel.content === PanelTypes.Content.HistoryEmpty
                symbol: "doc.on.clipboard"
                symbolSize: 26
                text: qsTrId("history.empty")
            }
            EmptyState {
                objectName: "historyUnavailable"
                visible: panel.contentModel.content === PanelTypes.Content.Unavailable
                symbol: "exclamationmark.triangle"
                symbolSize: 24
                text: qsTrId("history.unavailable").arg(panel.contentModel.storeProblem)
            }
            EmptyState {
                objectName: "pinnedEmpty"
                visible: panel.contentModel.content === PanelTypes.Content.PinnedEmpty
                symbol: "star"
                symbolSize: 24
                text: qsTrId("pinned.empty")
            }
            EmptyState {
                objectName: "noResults"
                visible: panel.contentModel.content === PanelTypes.Content.NoResults
                symbol: "magnifyingglass"
                symbolSize: 22
                text: panel.contentModel.searching ? qsTrId("search.searching") : qsTrId("search.noResults")
            }
            ShelfGridView {
                objectName: "shelf"
                anchors.fill: parent
                visible: panel.contentModel.content === PanelTypes.Content.ShelfGrid
                shelf: panel.contentModel.shelf
            }

            // Every opening starts with new rows, scrolled to the top.
            Connections {
                target: panel.session

                function onOpenGenerationChanged() {
                    list.model = null
                    list.model = panel.contentModel
                }
            }
        }

        // The footer.
        Item {
            Layout.fillWidth: true
            Layout.topMargin: 8
            implicitHeight: 4 + 26

            Rectangle {
                width: parent.width
                height: 1
                color: Design.footerDivider
            }

            RowLayout {
                y: 4
                width: parent.width
                height: 26
                spacing: 2

                Text {
                    objectName: "countText"
                    leftPadding: 6
                    visible: !panel.paused
                    text: panel.contentModel.countText
                    color: Design.textTertiary
                    font.pixelSize: 11
                }
                Text {
                    objectName: "pausedText"
                    leftPadding: 6
                    visible: panel.paused
                    text: panel.recordingPause ? panel.recordingPause.statusText : ""
                    color: Design.pinStar
                    font.pixelSize: 11
                }
                // The time left is phrased anew while the panel is on screen and paused;
                // a hidden panel wakes nobody.
                Timer {
                    interval: 1000
                    repeat: true
                    running: panel.paused && panel.visible && panel.Window.window !== null && panel.Window.window.visible
                    triggeredOnStart: true
                    onTriggered: panel.recordingPause.refreshStatus()
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 4
                }
                FooterHitButton {
                    id: tabAction

                    objectName: "tabAction"
                    readonly property int tab: panel.contentModel.tab

                    Layout.preferredWidth: actionLabel.implicitWidth + 16
                    Layout.preferredHeight: 26
                    disabled: tab === PanelTypes.Tab.Pinned ? !panel.contentModel.hasPinnedItems
                                               : tab === PanelTypes.Tab.Shelf ? panel.contentModel.shelfEmpty : false
                    onActivated: {
                        if (tab === PanelTypes.Tab.History)
                            panel.contentModel.requestClearHistory()
                        else if (tab === PanelTypes.Tab.Pinned)
                            panel.contentModel.unpinAll()
                        else
                            panel.contentModel.requestClearShelf()
                    }

                    Text {
                        id: actionLabel

                        anchors.centerIn: parent
                        text: tabAction.tab === PanelTypes.Tab.History ? qsTrId("footer.clear")
                            : tabAction.tab === PanelTypes.Tab.Pinned ? qsTrId("footer.unpinAll") : qsTrId("footer.clearShelf")
                        color: Design.textTertiary
                        font.pixelSize: 11
                    }
                }
                FooterHitButton {
                    objectName: "pauseButton"
                    visible: panel.recordingPause !== null
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 26
                    Accessible.role: Accessible.Button
                    Accessible.name: panel.paused ? qsTrId("footer.resume") : qsTrId("footer.pause")
                    onActivated: panel.recordingPause.toggle()

                    SymbolIcon {
                        anchors.centerIn: parent
                        name: panel.paused ? "play.fill" : "pause.fill"
                        tint: panel.paused ? Design.pinStar : Design.textTertiary
                        fontSize: 10
                    }
                }
                FooterHitButton {
                    objectName: "settingsButton"
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 26
                    onActivated: panel.contentModel.requestOpenSettings()

                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "gearshape"
                        tint: Design.textTertiary
                        fontSize: 11
                    }
                }
            }
        }
    }

    component EmptyState: Item {
        id: empty

        property string symbol
        property real symbolSize
        property string text

        anchors.fill: parent

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 8

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: empty.symbol
                tint: Design.textTertiary
                fontSize: empty.symbolSize
            }
            Text {
                width: parent.width
                text: empty.text
                color: Design.textTertiary
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }
}
