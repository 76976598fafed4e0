import QtQuick
import Vantor

// Keyboard access: granted, or what is missing in plain words and what to do instead.
StepFrame {
    id: step

    readonly property int access: model.keyboardAccess
    readonly property bool granted: model.permissionGranted
    readonly property bool triggerTaken: access === OnboardingTypes.KeyboardAccess.TriggerTaken
    // The compositor's configuration holds the shortcut: the exact lines to add, to copy.
    readonly property string bindingLines: model.bindingLines
    property bool copied: false

    function problem(): string {
        if (bindingLines !== "" && !triggerTaken)
            return qsTrId("onb.permission.compositor")
        switch (access) {
        case OnboardingTypes.KeyboardAccess.TriggerTaken:
            return qsTrId("onb.permission.triggerTaken").arg(model.triggerName)
        case OnboardingTypes.KeyboardAccess.WaylandSession:
            return qsTrId("onb.permission.wayland")
        case OnboardingTypes.KeyboardAccess.MissingRecord:
            return qsTrId("onb.permission.missingRecord")
        case OnboardingTypes.KeyboardAccess.MissingXTest:
            return qsTrId("onb.permission.missingXTest")
        default:
            return qsTrId("onb.permission.unavailable")
        }
    }

    stepIndex: 1
    showsDots: !model.isRepairOnly
    primaryText: granted ? qsTrId("onb.permission.granted")
                         : model.canOpenShortcutSettings ? qsTrId("onb.permission.cta") : qsTrId("onb.permission.retry")
    primaryEnabled: !granted
    primaryFill: granted ? Design.success : Design.accent
    skipText: granted ? "" : qsTrId("onb.permission.skip")
    onPrimaryClicked: step.model.requestPermission()
    onSkipClicked: step.model.advance()

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 12

        HeroIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "lock.shield.fill"
            tint: step.granted ? Design.success : Design.accent
        }

        StepTitle {
            text: qsTrId("onb.permission.title")
        }

        StepBody {
            objectName: "permissionBody"
            text: step.granted ? qsTrId("onb.permission.body") : step.problem()
        }

        // Another trigger is the quickest way out of a taken one.
        TriggerChips {
            width: parent.width
            visible: step.triggerTaken && !step.granted
            model: step.model
        }

        // The command to bind in the desktop's own shortcut settings, or the compositor's
        // whole configuration lines for it.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !step.granted
            width: command.implicitWidth + 24
            height: command.implicitHeight + 10
            radius: 6
            color: Design.keyChipBackground

            Text {
                id: command

                objectName: "bindingText"
                anchors.centerIn: parent
                text: step.bindingLines !== "" ? step.bindingLines : step.model.toggleCommand
                color: Design.textPrimary
                font.family: Design.monospaceFamily
                font.pixelSize: 12
            }
        }

        SkipButton {
            objectName: "copyBinding"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !step.granted && step.bindingLines !== ""
            text: step.copied ? qsTrId("onb.permission.copied") : qsTrId("onb.permission.copy")
            onClicked: {
                step.model.copyBindingLines()
                step.copied = true
            }
        }
    }
}
