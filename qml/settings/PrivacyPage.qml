pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantor

// What is never recorded and where the history lives, the pause, the applications whose copies
// are never recorded, and the secrets told by their content.
ColumnLayout {
    id: privacyPage

    property var model
    signal addRequested()

    spacing: 20

    readonly property var recordingPause: privacyPage.model.recordingPause

    Text {
        objectName: "privacyStatement"
        Layout.fillWidth: true
        text: privacyPage.model.privacyStatement
        color: Design.textSecondary
        font.pixelSize: 12
        font.family: Design.textFamily
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }

    SettingsSection {
        visible: privacyPage.recordingPause !== null
        title: qsTrId("settings.section.pause")
        SettingsRow {
            label: qsTrId("settings.pause.switch")
            SettingsSwitch {
                objectName: "pauseRecording"
                accessibleName: qsTrId("settings.pause.switch")
                checked: privacyPage.recordingPause !== null && privacyPage.recordingPause.paused
                onToggled: (on) => {
                    if (on !== privacyPage.recordingPause.paused)
                        privacyPage.recordingPause.toggle()
                }
            }
        }
        Footnote {
            text: privacyPage.recordingPause !== null && privacyPage.recordingPause.paused
                ? privacyPage.recordingPause.statusText : qsTrId("settings.pause.note")
        }
        // The time left is phrased anew while the page is on screen and paused.
        Timer {
            interval: 1000
            repeat: true
            running: privacyPage.recordingPause !== null && privacyPage.recordingPause.paused && privacyPage.visible
                && privacyPage.Window.window !== null && privacyPage.Window.window.visible
            onTriggered: privacyPage.recordingPause.refreshStatus()
        }
    }

    SettingsSection {
        title: qsTrId("settings.section.excluded")
        Text {
            visible: privacyPage.model.excludedApps.length === 0
            text: qsTrId("settings.excluded.empty")
            color: Design.textTertiary
            font.pixelSize: 13
            font.family: Design.textFamily
        }
        Repeater {
            model: privacyPage.model.excludedApps
            delegate: ColumnLayout {
                id: excludedRow
                required property string modelData
                required property int index
                Layout.fillWidth: true
                spacing: 8
                SettingsDivider { visible: excludedRow.index > 0 }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Image {
                        readonly property string icon: privacyPage.model.appIcon(excludedRow.modelData)
                        visible: icon !== ""
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        sourceSize.width: 20
                        sourceSize.height: 20
                        source: icon === "" ? "" : "image://appicon/" + encodeURIComponent(icon)
                    }
                    Text {
                        readonly property bool installed: privacyPage.model.appInstalled(excludedRow.modelData)
                        Layout.fillWidth: true
                        text: installed ? privacyPage.model.appDisplayName(excludedRow.modelData)
                                        : qsTrId("settings.excluded.notInstalled").arg(excludedRow.modelData)
                        color: installed ? Design.textPrimary : Design.textTertiary
                        font.pixelSize: 13
                        font.family: Design.textFamily
                        elide: Text.ElideRight
                    }
                    ActionButton {
                        objectName: "remove_" + excludedRow.modelData
                        text: "−"
                        Accessible.name: qsTrId("settings.excluded.remove").arg(privacyPage.model.appDisplayName(excludedRow.modelData))
                        onClicked: privacyPage.model.removeExcludedApp(excludedRow.modelData)
                    }
                }
            }
        }
        ActionButton {
            objectName: "addExcluded"
            symbol: "+"
            text: qsTrId("settings.excluded.add")
            onClicked: privacyPage.addRequested()
        }
        Footnote { text: qsTrId("settings.excluded.note") }
        Footnote {
            objectName: "frontApplicationUnknown"
            visible: !privacyPage.model.frontApplicationKnown
            text: qsTrId("settings.excluded.frontUnknown")
        }
    }

    SettingsSection {
        title: qsTrId("settings.section.secrets")
        SettingsRow {
            label: qsTrId("settings.secrets.recognize")
            SettingsSwitch {
                objectName: "recognizeSecrets"
                accessibleName: qsTrId("settings.secrets.recognize")
                checked: privacyPage.model.recognizeSecrets
                onToggled: (on) => privacyPage.model.recognizeSecrets = on
            }
        }
        Repeater {
            model: [
                { kind: "privateKey", label: qsTrId("settings.secrets.privateKey") },
                { kind: "webToken", label: qsTrId("settings.secrets.webToken") },
                { kind: "serviceToken", label: qsTrId("settings.secrets.serviceToken") },
                { kind: "passwordUrl", label: qsTrId("settings.secrets.passwordUrl") },
                { kind: "secretAssignment", label: qsTrId("settings.secrets.secretAssignment") },
                { kind: "cardNumber", label: qsTrId("settings.secrets.cardNumber") }
            ]
            delegate: SettingsRow {
                id: kindRow
                required property var modelData
                label: kindRow.modelData.label
                enabled: privacyPage.model.recognizeSecrets
                SettingsSwitch {
                    objectName: "secretKind_" + kindRow.modelData.kind
                    accessibleName: kindRow.modelData.label
                    checked: !privacyPage.model.secretKindsOff.includes(kindRow.modelData.kind)
                    onToggled: (on) => privacyPage.model.setSecretKindRecognized(kindRow.modelData.kind, on)
                }
            }
        }
        Footnote { text: qsTrId("settings.secrets.note") }
    }

    SettingsSection {
        title: qsTrId("settings.section.selection")
        visible: privacyPage.model.primarySelectionAvailable
        SettingsRow {
            label: qsTrId("settings.selection.capture")
            SettingsSwitch {
                objectName: "capturePrimarySelection"
                accessibleName: qsTrId("settings.selection.capture")
                checked: privacyPage.model.capturePrimarySelection
                onToggled: (on) => privacyPage.model.capturePrimarySelection = on
            }
        }
        Footnote { text: qsTrId("settings.selection.note") }
    }
}
