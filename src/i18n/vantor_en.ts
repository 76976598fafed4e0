<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="clip.image.title">
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message id="error.storeInit.title">
        <source>Vantor cannot open its clipboard history</source>
        <translation>Vantor cannot open its clipboard history</translation>
    </message>
    <message id="notice.xwayland.title">
        <source>Vantor may miss copies in this Wayland session</source>
        <translation>Vantor may miss copies in this Wayland session</translation>
    </message>
    <message id="notice.xwayland.body">
        <source>This desktop lets no clipboard manager watch Wayland programs, so Vantor runs through XWayland: it sees copies made in Wayland-native programs only while an X11 window has the focus. For a complete history, choose the "GNOME on Xorg" session at login.</source>
        <translation>This desktop lets no clipboard manager watch Wayland programs, so Vantor runs through XWayland: it sees copies made in Wayland-native programs only while an X11 window has the focus. For a complete history, choose the "GNOME on Xorg" session at login.</translation>
    </message>
    <message id="trigger.portal.description">
        <source>Show the clipboard history</source>
        <translation>Show the clipboard history</translation>
    </message>
    <message id="key.unknown">
        <source>Key %1</source>
        <translation>Key %1</translation>
    </message>
    <message id="time.daysAgo" numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message id="time.hoursAgo" numerus="yes">
        <source>%n hr ago</source>
        <translation>
            <numerusform>%n hr ago</numerusform>
            <numerusform>%n hr ago</numerusform>
        </translation>
    </message>
    <message id="time.justNow">
        <source>just now</source>
        <translation>just now</translation>
    </message>
    <message id="time.minutesAgo" numerus="yes">
        <source>%n min ago</source>
        <translation>
            <numerusform>%n min ago</numerusform>
            <numerusform>%n min ago</numerusform>
        </translation>
    </message>
    <message id="time.monthsAgo" numerus="yes">
        <source>%n mo ago</source>
        <translation>
            <numerusform>%n mo ago</numerusform>
            <numerusform>%n mo ago</numerusform>
        </translation>
    </message>
    <message id="time.weeksAgo" numerus="yes">
        <source>%n wk ago</source>
        <translation>
            <numerusform>%n wk ago</numerusform>
            <numerusform>%n wk ago</numerusform>
        </translation>
    </message>
    <message id="time.yearsAgo" numerus="yes">
        <source>%n yr ago</source>
        <translation>
            <numerusform>%n yr ago</numerusform>
            <numerusform>%n yr ago</numerusform>
        </translation>
    </message>
    <message id="toast.pasted">
        <source>Pasted: %1</source>
        <translation>Pasted: %1</translation>
    </message>
    <message id="toast.copied">
        <source>Copied: %1</source>
        <translation>Copied: %1</translation>
    </message>
    <message id="toast.copiedOnly">
        <source>Copied – paste it with Ctrl+V</source>
        <translation>Copied – paste it with Ctrl+V</translation>
    </message>
    <message id="toast.contentGone">
        <source>This clip's content is no longer there</source>
        <translation>This clip's content is no longer there</translation>
    </message>
    <message id="toast.clipboardRefused">
        <source>Could not put the clip on the clipboard</source>
        <translation>Could not put the clip on the clipboard</translation>
    </message>
    <message id="toast.accessibilityLost">
        <source>Vantor lost keyboard access – the shortcut is off</source>
        <translation>Vantor lost keyboard access – the shortcut is off</translation>
    </message>
    <message id="tab.history">
        <source>History</source>
        <translation>History</translation>
    </message>
    <message id="tab.pinned">
        <source>Pinned</source>
        <translation>Pinned</translation>
    </message>
    <message id="tab.shelf">
        <source>Shelf</source>
        <translation>Shelf</translation>
    </message>
    <message id="search.placeholder">
        <source>Search…</source>
        <translation>Search…</translation>
    </message>
    <message id="chip.all">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="chip.text">
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message id="chip.url">
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message id="chip.image">
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message id="chip.file">
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message id="chip.color">
        <source>Colors</source>
        <translation>Colors</translation>
    </message>
    <message id="chip.code">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="section.pinned">
        <source>Pinned</source>
        <translation>Pinned</translation>
    </message>
    <message id="section.earlier">
        <source>Earlier</source>
        <translation>Earlier</translation>
    </message>
    <message id="search.searching">
        <source>Searching the whole history…</source>
        <translation>Searching the whole history…</translation>
    </message>
    <message id="section.frequent">
        <source>Frequently used</source>
        <translation>Frequently used</translation>
    </message>
    <message id="history.empty">
        <source>Nothing copied yet.
What you copy shows up here.</source>
        <translation>Nothing copied yet.
What you copy shows up here.</translation>
    </message>
    <message id="history.unavailable">
        <source>The history cannot be written.
%1</source>
        <translation>The history cannot be written.
%1</translation>
    </message>
    <message id="toast.secretSkipped.privateKey">
        <source>Not saved: looks like a private key</source>
        <translation>Not saved: looks like a private key</translation>
    </message>
    <message id="toast.secretSkipped.webToken">
        <source>Not saved: looks like a sign-in token</source>
        <translation>Not saved: looks like a sign-in token</translation>
    </message>
    <message id="toast.secretSkipped.serviceToken">
        <source>Not saved: looks like an access token</source>
        <translation>Not saved: looks like an access token</translation>
    </message>
    <message id="toast.secretSkipped.passwordUrl">
        <source>Not saved: looks like an address with a password</source>
        <translation>Not saved: looks like an address with a password</translation>
    </message>
    <message id="toast.secretSkipped.secretAssignment">
        <source>Not saved: looks like a password setting</source>
        <translation>Not saved: looks like a password setting</translation>
    </message>
    <message id="toast.secretSkipped.cardNumber">
        <source>Not saved: looks like a card number</source>
        <translation>Not saved: looks like a card number</translation>
    </message>
    <message id="toast.saveAnyway">
        <source>Save anyway</source>
        <translation>Save anyway</translation>
    </message>
    <message id="toast.settingsNotSaved">
        <source>Settings could not be saved: %1</source>
        <translation>Settings could not be saved: %1</translation>
    </message>
    <message id="toast.storeFailing">
        <source>Copies are not being saved: the history cannot be written</source>
        <translation>Copies are not being saved: the history cannot be written</translation>
    </message>
    <message id="pinned.empty">
        <source>No pinned clips yet.
Pin a clip with its star to keep it here.</source>
        <translation>No pinned clips yet.
Pin a clip with its star to keep it here.</translation>
    </message>
    <message id="search.noResults">
        <source>No match in the whole history</source>
        <translation>No match in the whole history</translation>
    </message>
    <message id="footer.count.one">
        <source>1 clip</source>
        <translation>1 clip</translation>
    </message>
    <message id="footer.count">
        <source>%1 clips</source>
        <translation>%1 clips</translation>
    </message>
    <message id="footer.shelfCount.one">
        <source>1 item on the shelf</source>
        <translation>1 item on the shelf</translation>
    </message>
    <message id="footer.shelfCount">
        <source>%1 items on the shelf</source>
        <translation>%1 items on the shelf</translation>
    </message>
    <message id="footer.clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="footer.unpinAll">
        <source>Unpin all</source>
        <translation>Unpin all</translation>
    </message>
    <message id="footer.clearShelf">
        <source>Clear shelf</source>
        <translation>Clear shelf</translation>
    </message>
    <message id="footer.pause">
        <source>Pause recording</source>
        <translation>Pause recording</translation>
    </message>
    <message id="footer.resume">
        <source>Resume recording</source>
        <translation>Resume recording</translation>
    </message>
    <message id="footer.paused">
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message id="footer.paused.seconds">
        <source>Paused · %1 s left</source>
        <translation>Paused · %1 s left</translation>
    </message>
    <message id="footer.paused.minutes">
        <source>Paused · %1 min left</source>
        <translation>Paused · %1 min left</translation>
    </message>
    <message id="footer.paused.hours">
        <source>Paused · %1 h %2 min left</source>
        <translation>Paused · %1 h %2 min left</translation>
    </message>
    <message id="shelf.empty">
        <source>Drop files here
to keep them at hand</source>
        <translation>Drop files here
to keep them at hand</translation>
    </message>
    <message id="settings.title">
        <source>Vantor Settings</source>
        <translation>Vantor Settings</translation>
    </message>
    <message id="settings.subtitle">
        <source>Clipboard history</source>
        <translation>Clipboard history</translation>
    </message>
    <message id="settings.about">
        <source>Vantor keeps everything on this computer.</source>
        <translation>Vantor keeps everything on this computer.</translation>
    </message>
    <message id="settings.cat.general">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="settings.cat.panel">
        <source>Panel</source>
        <translation>Panel</translation>
    </message>
    <message id="settings.cat.shortcut">
        <source>Shortcut</source>
        <translation>Shortcut</translation>
    </message>
    <message id="settings.cat.history">
        <source>History</source>
        <translation>History</translation>
    </message>
    <message id="settings.cat.privacy">
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message id="settings.section.startup">
        <source>Start-up</source>
        <translation>Start-up</translation>
    </message>
    <message id="settings.launchAtLogin">
        <source>Start Vantor at login</source>
        <translation>Start Vantor at login</translation>
    </message>
    <message id="settings.launchAtLogin.failed">
        <source>Start at login could not be changed: %1</source>
        <translation>Start at login could not be changed: %1</translation>
    </message>
    <message id="settings.sound">
        <source>Sound when pasting</source>
        <translation>Sound when pasting</translation>
    </message>
    <message id="settings.section.setup">
        <source>Introduction</source>
        <translation>Introduction</translation>
    </message>
    <message id="settings.replayOnboarding">
        <source>Show the introduction again</source>
        <translation>Show the introduction again</translation>
    </message>
    <message id="settings.replayOnboarding.action">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="settings.replayOnboarding.note">
        <source>Walks you through the shortcut and the first copy and paste.</source>
        <translation>Walks you through the shortcut and the first copy and paste.</translation>
    </message>
    <message id="settings.section.updates">
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message id="settings.autoUpdates.question">
        <source>Should Vantor check once a day whether a new version is out? It only looks; nothing is downloaded or installed.</source>
        <translation>Should Vantor check once a day whether a new version is out? It only looks; nothing is downloaded or installed.</translation>
    </message>
    <message id="settings.autoUpdates.yes">
        <source>Check automatically</source>
        <translation>Check automatically</translation>
    </message>
    <message id="settings.autoUpdates.no">
        <source>Not now</source>
        <translation>Not now</translation>
    </message>
    <message id="settings.autoUpdates">
        <source>Check for updates automatically</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message id="settings.version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="settings.checkNow">
        <source>Check now</source>
        <translation>Check now</translation>
    </message>
    <message id="settings.update.checking">
        <source>Checking for updates…</source>
        <translation>Checking for updates…</translation>
    </message>
    <message id="settings.update.upToDate">
        <source>Vantor is up to date.</source>
        <translation>Vantor is up to date.</translation>
    </message>
    <message id="settings.update.available">
        <source>Version %1 is available (%2).</source>
        <translation>Version %1 is available (%2).</translation>
    </message>
    <message id="settings.update.openPage">
        <source>Open the download page</source>
        <translation>Open the download page</translation>
    </message>
    <message id="update.error">
        <source>Could not check for updates: %1</source>
        <translation>Could not check for updates: %1</translation>
    </message>
    <message id="update.error.unsafeUrl">
        <source>the feed address must start with https:// (http:// only for this computer)</source>
        <translation>the feed address must start with https:// (http:// only for this computer)</translation>
    </message>
    <message id="update.error.tooLarge">
        <source>the release feed is too large</source>
        <translation>the release feed is too large</translation>
    </message>
    <message id="update.error.timeout">
        <source>the server did not answer in time</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message id="update.error.badFeed">
        <source>the release feed is not readable</source>
        <translation>the release feed is not readable</translation>
    </message>
    <message id="settings.section.quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="settings.quit">
        <source>Quit Vantor</source>
        <translation>Quit Vantor</translation>
    </message>
    <message id="settings.quit.action">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="settings.quit.note">
        <source>Copies are not recorded until Vantor is started again.</source>
        <translation>Copies are not recorded until Vantor is started again.</translation>
    </message>
    <message id="settings.section.position">
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message id="settings.notchActive">
        <source>Panel at the top edge</source>
        <translation>Panel at the top edge</translation>
    </message>
    <message id="settings.notchActive.note">
        <source>Lets the panel open from the top edge of the screen.</source>
        <translation>Lets the panel open from the top edge of the screen.</translation>
    </message>
    <message id="settings.notchActive.noPeek">
        <source>Peeking out as the pointer touches the top edge works on X11 only for now; here the whole panel opens at the top.</source>
        <translation>Peeking out as the pointer touches the top edge works on X11 only for now; here the whole panel opens at the top.</translation>
    </message>
    <message id="settings.position">
        <source>Open the panel</source>
        <translation>Open the panel</translation>
    </message>
    <message id="settings.position.top">
        <source>At the top</source>
        <translation>At the top</translation>
    </message>
    <message id="settings.position.cursor">
        <source>At the pointer</source>
        <translation>At the pointer</translation>
    </message>
    <message id="settings.transparency">
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
    <message id="settings.transparency.solid">
        <source>Solid</source>
        <translation>Solid</translation>
    </message>
    <message id="settings.transparency.medium">
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message id="settings.transparency.high">
        <source>High</source>
        <translation>High</translation>
    </message>
    <message id="settings.transparency.note">
        <source>How much of the windows below shows through the panel at the pointer.</source>
        <translation>How much of the windows below shows through the panel at the pointer.</translation>
    </message>
    <message id="settings.section.size">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="settings.size.s">
        <source>Small</source>
        <translation>Small</translation>
    </message>
    <message id="settings.size.m">
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message id="settings.size.l">
        <source>Large</source>
        <translation>Large</translation>
    </message>
    <message id="settings.size.cursorHeight">
        <source>Extra height at the pointer</source>
        <translation>Extra height at the pointer</translation>
    </message>
    <message id="settings.size.note">
        <source>An open panel shows the change at once.</source>
        <translation>An open panel shows the change at once.</translation>
    </message>
    <message id="settings.section.accessibility">
        <source>Keyboard access</source>
        <translation>Keyboard access</translation>
    </message>
    <message id="settings.accessibility.granted">
        <source>The shortcut works everywhere.</source>
        <translation>The shortcut works everywhere.</translation>
    </message>
    <message id="settings.accessibility.missing">
        <source>Vantor cannot watch the keyboard.</source>
        <translation>Vantor cannot watch the keyboard.</translation>
    </message>
    <message id="settings.accessibility.grant">
        <source>Fix</source>
        <translation>Fix</translation>
    </message>
    <message id="settings.accessibility.manualHint">
        <source>Bind a keyboard shortcut in your desktop's settings to the command: vantor toggle</source>
        <translation>Bind a keyboard shortcut in your desktop's settings to the command: vantor toggle</translation>
    </message>
    <message id="settings.accessibility.note">
        <source>Needs an X11 session with the RECORD and XTEST extensions. Elsewhere, bind a desktop shortcut to “vantor toggle”.</source>
        <translation>Needs an X11 session with the RECORD and XTEST extensions. Elsewhere, bind a desktop shortcut to “vantor toggle”.</translation>
    </message>
    <message id="settings.section.shortcut">
        <source>Shortcut</source>
        <translation>Shortcut</translation>
    </message>
    <message id="settings.hotkey">
        <source>Open the panel with</source>
        <translation>Open the panel with</translation>
    </message>
    <message id="settings.hotkey.custom">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="settings.hotkey.recording">
        <source>Press the new shortcut…</source>
        <translation>Press the new shortcut…</translation>
    </message>
    <message id="settings.hotkey.record">
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message id="settings.hotkey.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="settings.hotkey.customNote">
        <source>Use at least one of Ctrl, Alt or Super. Escape cancels the recording.</source>
        <translation>Use at least one of Ctrl, Alt or Super. Escape cancels the recording.</translation>
    </message>
    <message id="settings.section.behavior">
        <source>Behaviour</source>
        <translation>Behaviour</translation>
    </message>
    <message id="settings.pasteBehavior">
        <source>After picking a clip</source>
        <translation>After picking a clip</translation>
    </message>
    <message id="settings.pasteBehavior.insert">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="settings.pasteBehavior.copyOnly">
        <source>Copy only</source>
        <translation>Copy only</translation>
    </message>
    <message id="settings.historyDuration">
        <source>Keep history</source>
        <translation>Keep history</translation>
    </message>
    <message id="settings.duration.day">
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message id="settings.duration.week">
        <source>Week</source>
        <translation>Week</translation>
    </message>
    <message id="settings.duration.month">
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message id="settings.duration.unlimited">
        <source>Always</source>
        <translation>Always</translation>
    </message>
    <message id="settings.section.secrets">
        <source>Secrets without a hint</source>
        <translation>Secrets without a hint</translation>
    </message>
    <message id="settings.secrets.recognize">
        <source>Skip copies that look like secrets</source>
        <translation>Skip copies that look like secrets</translation>
    </message>
    <message id="settings.secrets.privateKey">
        <source>Private keys</source>
        <translation>Private keys</translation>
    </message>
    <message id="settings.secrets.webToken">
        <source>Sign-in tokens (JWT)</source>
        <translation>Sign-in tokens (JWT)</translation>
    </message>
    <message id="settings.secrets.serviceToken">
        <source>Access tokens of known services</source>
        <translation>Access tokens of known services</translation>
    </message>
    <message id="settings.secrets.passwordUrl">
        <source>Addresses with a password</source>
        <translation>Addresses with a password</translation>
    </message>
    <message id="settings.secrets.secretAssignment">
        <source>Password and key settings</source>
        <translation>Password and key settings</translation>
    </message>
    <message id="settings.secrets.cardNumber">
        <source>Card numbers</source>
        <translation>Card numbers</translation>
    </message>
    <message id="settings.secrets.note">
        <source>Checked on this computer before anything is written; a skipped copy stays on the clipboard.</source>
        <translation>Checked on this computer before anything is written; a skipped copy stays on the clipboard.</translation>
    </message>
    <message id="settings.privacy.never">
        <source>Vantor never stores copies that their application marks as secret or that look like a password, key, token or card number, copies made in the applications excluded below, or anything copied while recording is paused.</source>
        <translation>Vantor never stores copies that their application marks as secret or that look like a password, key, token or card number, copies made in the applications excluded below, or anything copied while recording is paused.</translation>
    </message>
    <message id="settings.privacy.wherePrivate">
        <source>Your history stays on this computer, in %1, which only you can open (permissions %2).</source>
        <translation>Your history stays on this computer, in %1, which only you can open (permissions %2).</translation>
    </message>
    <message id="settings.privacy.whereShared">
        <source>Your history stays on this computer, in %1, which other users of this computer can open too (permissions %2).</source>
        <translation>Your history stays on this computer, in %1, which other users of this computer can open too (permissions %2).</translation>
    </message>
    <message id="settings.privacy.whereNew">
        <source>Your history will be kept on this computer only, in %1, readable only by you.</source>
        <translation>Your history will be kept on this computer only, in %1, readable only by you.</translation>
    </message>
    <message id="settings.section.pause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="settings.pause.switch">
        <source>Pause recording</source>
        <translation>Pause recording</translation>
    </message>
    <message id="settings.pause.note">
        <source>While paused, Vantor does not read the clipboard at all. From a terminal: vantor pause --for 30m</source>
        <translation>While paused, Vantor does not read the clipboard at all. From a terminal: vantor pause --for 30m</translation>
    </message>
    <message id="settings.excluded.notInstalled">
        <source>%1 (not installed)</source>
        <translation>%1 (not installed)</translation>
    </message>
    <message id="settings.section.selection">
        <source>Mouse selections</source>
        <translation>Mouse selections</translation>
    </message>
    <message id="settings.selection.capture">
        <source>Also record text selected with the mouse</source>
        <translation>Also record text selected with the mouse</translation>
    </message>
    <message id="settings.selection.note">
        <source>What you select is recorded once the selection rests, with the same exclusions and secret checks as copies. Wayland sessions only for now.</source>
        <translation>What you select is recorded once the selection rests, with the same exclusions and secret checks as copies. Wayland sessions only for now.</translation>
    </message>
    <message id="settings.section.excluded">
        <source>Ignored applications</source>
        <translation>Ignored applications</translation>
    </message>
    <message id="settings.excluded.empty">
        <source>Copies from every application are recorded.</source>
        <translation>Copies from every application are recorded.</translation>
    </message>
    <message id="settings.excluded.add">
        <source>Add applications…</source>
        <translation>Add applications…</translation>
    </message>
    <message id="settings.excluded.remove">
        <source>Stop ignoring %1</source>
        <translation>Stop ignoring %1</translation>
    </message>
    <message id="settings.excluded.note">
        <source>What you copy in these applications never enters the history.</source>
        <translation>What you copy in these applications never enters the history.</translation>
    </message>
    <message id="settings.excluded.frontUnknown">
        <source>This desktop does not tell which application is in front: copies are recorded without their application, and excluded applications cannot be recognised.</source>
        <translation>This desktop does not tell which application is in front: copies are recorded without their application, and excluded applications cannot be recognised.</translation>
    </message>
    <message id="settings.excluded.pickerMessage">
        <source>Choose applications to ignore</source>
        <translation>Choose applications to ignore</translation>
    </message>
    <message id="settings.excluded.search">
        <source>Search applications</source>
        <translation>Search applications</translation>
    </message>
    <message id="settings.excluded.already">
        <source>ignored</source>
        <translation>ignored</translation>
    </message>
    <message id="settings.excluded.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="settings.excluded.addPicked">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="toast.shelfNoSpace">
        <source>Not enough disk space to shelve “%1”</source>
        <translation>Not enough disk space to shelve “%1”</translation>
    </message>
    <message id="toast.shelfCopyFailed">
        <source>“%1” could not be copied to the shelf: %2</source>
        <translation>“%1” could not be copied to the shelf: %2</translation>
    </message>
    <message id="onb.welcome.title">
        <source>Welcome to Vantor</source>
        <translation>Welcome to Vantor</translation>
    </message>
    <message id="onb.welcome.body.topEdge">
        <source>Vantor keeps everything you copy. Press %1 anywhere and pick a clip to paste it; the panel opens at the pointer or at the top edge of the screen.</source>
        <translation>Vantor keeps everything you copy. Press %1 anywhere and pick a clip to paste it; the panel opens at the pointer or at the top edge of the screen.</translation>
    </message>
    <message id="onb.welcome.cta">
        <source>Get started</source>
        <translation>Get started</translation>
    </message>
    <message id="onb.permission.title">
        <source>Keyboard access</source>
        <translation>Keyboard access</translation>
    </message>
    <message id="onb.permission.body">
        <source>Vantor watches for its trigger and types the paste keystroke into the application in front.</source>
        <translation>Vantor watches for its trigger and types the paste keystroke into the application in front.</translation>
    </message>
    <message id="onb.permission.granted">
        <source>Keyboard access ready</source>
        <translation>Keyboard access ready</translation>
    </message>
    <message id="onb.permission.cta">
        <source>Open shortcut settings</source>
        <translation>Open shortcut settings</translation>
    </message>
    <message id="onb.permission.retry">
        <source>Try again</source>
        <translation>Try again</translation>
    </message>
    <message id="onb.permission.skip">
        <source>Continue without</source>
        <translation>Continue without</translation>
    </message>
    <message id="onb.permission.triggerTaken">
        <source>Another program already uses %1. Pick another trigger, or bind this command to %1 in your desktop’s shortcut settings:</source>
        <translation>Another program already uses %1. Pick another trigger, or bind this command to %1 in your desktop’s shortcut settings:</translation>
    </message>
    <message id="onb.permission.wayland">
        <source>This is a Wayland session: Vantor keeps your clipboard history, but cannot watch the keyboard or type into Wayland windows. Bind this command to a shortcut in your desktop’s settings; a picked clip is copied and you paste it with Ctrl+V:</source>
        <translation>This is a Wayland session: Vantor keeps your clipboard history, but cannot watch the keyboard or type into Wayland windows. Bind this command to a shortcut in your desktop’s settings; a picked clip is copied and you paste it with Ctrl+V:</translation>
    </message>
    <message id="onb.permission.missingRecord">
        <source>The X server lacks the RECORD extension, so Vantor cannot watch for its trigger. Bind this command to a shortcut in your desktop’s settings:</source>
        <translation>The X server lacks the RECORD extension, so Vantor cannot watch for its trigger. Bind this command to a shortcut in your desktop’s settings:</translation>
    </message>
    <message id="onb.permission.missingXTest">
        <source>The X server lacks the XTEST extension, so Vantor cannot type the paste keystroke. Bind this command to a shortcut in your desktop’s settings; a picked clip is then copied:</source>
        <translation>The X server lacks the XTEST extension, so Vantor cannot type the paste keystroke. Bind this command to a shortcut in your desktop’s settings; a picked clip is then copied:</translation>
    </message>
    <message id="onb.permission.unavailable">
        <source>Vantor cannot reach the keyboard right now. Bind this command to a shortcut in your desktop’s settings:</source>
        <translation>Vantor cannot reach the keyboard right now. Bind this command to a shortcut in your desktop’s settings:</translation>
    </message>
    <message id="onb.permission.compositor">
        <source>Wayland lets no program watch the keyboard: your compositor runs Vantor’s command on the trigger. Add this to its configuration and reload it:</source>
        <translation>Wayland lets no program watch the keyboard: your compositor runs Vantor’s command on the trigger. Add this to its configuration and reload it:</translation>
    </message>
    <message id="onb.permission.copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="onb.permission.copied">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="onb.position.title">
        <source>Where should Vantor open?</source>
        <translation>Where should Vantor open?</translation>
    </message>
    <message id="onb.position.body">
        <source>Choose the place of the panel and the keys that open it.</source>
        <translation>Choose the place of the panel and the keys that open it.</translation>
    </message>
    <message id="onb.position.top">
        <source>At the top edge</source>
        <translation>At the top edge</translation>
    </message>
    <message id="onb.position.cursor">
        <source>At the pointer</source>
        <translation>At the pointer</translation>
    </message>
    <message id="onb.position.hotkey">
        <source>Trigger</source>
        <translation>Trigger</translation>
    </message>
    <message id="onb.position.settingsHint">
        <source>You can change both later in the settings.</source>
        <translation>You can change both later in the settings.</translation>
    </message>
    <message id="onb.position.cta">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="onb.try.title">
        <source>Try it out</source>
        <translation>Try it out</translation>
    </message>
    <message id="onb.try.body.top">
        <source>Copy some text in any application, then press %1: the panel opens at the top edge of the screen.</source>
        <translation>Copy some text in any application, then press %1: the panel opens at the top edge of the screen.</translation>
    </message>
    <message id="onb.try.body.cursor">
        <source>Copy some text in any application, then press %1: the panel opens at the pointer.</source>
        <translation>Copy some text in any application, then press %1: the panel opens at the pointer.</translation>
    </message>
    <message id="onb.try.skip">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="onb.try.success">
        <source>It works!</source>
        <translation>It works!</translation>
    </message>
    <message id="onb.try.continue">
        <source>Open Vantor</source>
        <translation>Open Vantor</translation>
    </message>
    <message id="onb.demo.text">
        <source>Let’s meet at 3 pm at the café</source>
        <translation>Let’s meet at 3 pm at the café</translation>
    </message>
    <message id="onb.demo.image">
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message id="onb.demo.app.mail">
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message id="onb.demo.app.browser">
        <source>Browser</source>
        <translation>Browser</translation>
    </message>
    <message id="onb.demo.app.design">
        <source>Drawing</source>
        <translation>Drawing</translation>
    </message>
    <message id="onb.demo.shelf.hint">
        <source>Drop files on the shelf to keep them at hand.</source>
        <translation>Drop files on the shelf to keep them at hand.</translation>
    </message>
    <message id="onb.chip.pin">
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message id="onb.chip.search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="onb.chip.shelf">
        <source>Shelf</source>
        <translation>Shelf</translation>
    </message>
</context>
</TS>
