<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="clip.image.title">
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message id="error.storeInit.title">
        <source>Vantor cannot open its clipboard history</source>
        <translation>Vantor kann den Verlauf der Zwischenablage nicht öffnen</translation>
    </message>
    <message id="notice.xwayland.title">
        <source>Vantor may miss copies in this Wayland session</source>
        <translation>Vantor kann in dieser Wayland-Sitzung Kopien verpassen</translation>
    </message>
    <message id="notice.xwayland.body">
        <source>This desktop lets no clipboard manager watch Wayland programs, so Vantor runs through XWayland: it sees copies made in Wayland-native programs only while an X11 window has the focus. For a complete history, choose the "GNOME on Xorg" session at login.</source>
        <translation>Diese Arbeitsumgebung lässt keinen Zwischenablage-Verwalter Wayland-Programme beobachten, daher läuft Vantor über XWayland: Kopien aus reinen Wayland-Programmen sieht es nur, solange ein X11-Fenster den Fokus hat. Für einen vollständigen Verlauf wählen Sie bei der Anmeldung die Sitzung „GNOME on Xorg“.</translation>
    </message>
    <message id="trigger.portal.description">
        <source>Show the clipboard history</source>
        <translation>Verlauf der Zwischenablage zeigen</translation>
    </message>
    <message id="key.unknown">
        <source>Key %1</source>
        <translation>Taste %1</translation>
    </message>
    <message id="time.daysAgo" numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>vor %n Tag</numerusform>
            <numerusform>vor %n Tagen</numerusform>
        </translation>
    </message>
    <message id="time.hoursAgo" numerus="yes">
        <source>%n hr ago</source>
        <translation>
            <numerusform>vor %n Std.</numerusform>
            <numerusform>vor %n Std.</numerusform>
        </translation>
    </message>
    <message id="time.justNow">
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message id="time.minutesAgo" numerus="yes">
        <source>%n min ago</source>
        <translation>
            <numerusform>vor %n Min.</numerusform>
            <numerusform>vor %n Min.</numerusform>
        </translation>
    </message>
    <message id="time.monthsAgo" numerus="yes">
        <source>%n mo ago</source>
        <translation>
            <numerusform>vor %n Mon.</numerusform>
            <numerusform>vor %n Mon.</numerusform>
        </translation>
    </message>
    <message id="time.weeksAgo" numerus="yes">
        <source>%n wk ago</source>
        <translation>
            <numerusform>vor %n Wo.</numerusform>
            <numerusform>vor %n Wo.</numerusform>
        </translation>
    </message>
    <message id="time.yearsAgo" numerus="yes">
        <source>%n yr ago</source>
        <translation>
            <numerusform>vor %n J.</numerusform>
            <numerusform>vor %n J.</numerusform>
        </translation>
    </message>
    <message id="toast.pasted">
        <source>Pasted: %1</source>
        <translation>Eingefügt: %1</translation>
    </message>
    <message id="toast.copied">
        <source>Copied: %1</source>
        <translation>Kopiert: %1</translation>
    </message>
    <message id="toast.copiedOnly">
        <source>Copied – paste it with Ctrl+V</source>
        <translation>Kopiert – mit Strg+V einfügen</translation>
    </message>
    <message id="toast.contentGone">
        <source>This clip's content is no longer there</source>
        <translation>Der Inhalt dieses Eintrags ist nicht mehr da</translation>
    </message>
    <message id="toast.clipboardRefused">
        <source>Could not put the clip on the clipboard</source>
        <translation>Der Eintrag konnte nicht in die Zwischenablage gelegt werden</translation>
    </message>
    <message id="toast.accessibilityLost">
        <source>Vantor lost keyboard access – the shortcut is off</source>
        <translation>Vantor hat keinen Tastaturzugriff mehr – das Tastenkürzel ist aus</translation>
    </message>
    <message id="tab.history">
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message id="tab.pinned">
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message id="tab.shelf">
        <source>Shelf</source>
        <translation>Ablage</translation>
    </message>
    <message id="search.placeholder">
        <source>Search…</source>
        <translation>Suchen …</translation>
    </message>
    <message id="chip.all">
        <source>All</source>
        <translation>Alle</translation>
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
        <translation>Bilder</translation>
    </message>
    <message id="chip.file">
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message id="chip.color">
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message id="chip.code">
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message id="section.pinned">
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message id="section.earlier">
        <source>Earlier</source>
        <translation>Früher</translation>
    </message>
    <message id="search.searching">
        <source>Searching the whole history…</source>
        <translation>Durchsuche den ganzen Verlauf …</translation>
    </message>
    <message id="section.frequent">
        <source>Frequently used</source>
        <translation>Häufig verwendet</translation>
    </message>
    <message id="history.empty">
        <source>Nothing copied yet.
What you copy shows up here.</source>
        <translation>Noch nichts kopiert.
Was du kopierst, erscheint hier.</translation>
    </message>
    <message id="history.unavailable">
        <source>The history cannot be written.
%1</source>
        <translation>Der Verlauf kann nicht gespeichert werden.
%1</translation>
    </message>
    <message id="toast.secretSkipped.privateKey">
        <source>Not saved: looks like a private key</source>
        <translation>Nicht gespeichert: sieht aus wie ein privater Schlüssel</translation>
    </message>
    <message id="toast.secretSkipped.webToken">
        <source>Not saved: looks like a sign-in token</source>
        <translation>Nicht gespeichert: sieht aus wie ein Anmelde-Token</translation>
    </message>
    <message id="toast.secretSkipped.serviceToken">
        <source>Not saved: looks like an access token</source>
        <translation>Nicht gespeichert: sieht aus wie ein Zugangs-Token</translation>
    </message>
    <message id="toast.secretSkipped.passwordUrl">
        <source>Not saved: looks like an address with a password</source>
        <translation>Nicht gespeichert: sieht aus wie eine Adresse mit Passwort</translation>
    </message>
    <message id="toast.secretSkipped.secretAssignment">
        <source>Not saved: looks like a password setting</source>
        <translation>Nicht gespeichert: sieht aus wie eine Einstellung mit Passwort</translation>
    </message>
    <message id="toast.secretSkipped.cardNumber">
        <source>Not saved: looks like a card number</source>
        <translation>Nicht gespeichert: sieht aus wie eine Kartennummer</translation>
    </message>
    <message id="toast.saveAnyway">
        <source>Save anyway</source>
        <translation>Trotzdem speichern</translation>
    </message>
    <message id="toast.settingsNotSaved">
        <source>Settings could not be saved: %1</source>
        <translation>Einstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message id="toast.storeFailing">
        <source>Copies are not being saved: the history cannot be written</source>
        <translation>Kopien werden nicht gespeichert: Der Verlauf kann nicht geschrieben werden</translation>
    </message>
    <message id="pinned.empty">
        <source>No pinned clips yet.
Pin a clip with its star to keep it here.</source>
        <translation>Noch nichts angeheftet.
Hefte einen Eintrag mit dem Stern hier an.</translation>
    </message>
    <message id="search.noResults">
        <source>No match in the whole history</source>
        <translation>Kein Treffer im ganzen Verlauf</translation>
    </message>
    <message id="footer.count.one">
        <source>1 clip</source>
        <translation>1 Eintrag</translation>
    </message>
    <message id="footer.count">
        <source>%1 clips</source>
        <translation>%1 Einträge</translation>
    </message>
    <message id="footer.shelfCount.one">
        <source>1 item on the shelf</source>
        <translation>1 Objekt in der Ablage</translation>
    </message>
    <message id="footer.shelfCount">
        <source>%1 items on the shelf</source>
        <translation>%1 Objekte in der Ablage</translation>
    </message>
    <message id="footer.clear">
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message id="footer.unpinAll">
        <source>Unpin all</source>
        <translation>Alle lösen</translation>
    </message>
    <message id="footer.clearShelf">
        <source>Clear shelf</source>
        <translation>Ablage leeren</translation>
    </message>
    <message id="footer.pause">
        <source>Pause recording</source>
        <translation>Aufzeichnung pausieren</translation>
    </message>
    <message id="footer.resume">
        <source>Resume recording</source>
        <translation>Aufzeichnung fortsetzen</translation>
    </message>
    <message id="footer.paused">
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message id="footer.paused.seconds">
        <source>Paused · %1 s left</source>
        <translation>Pausiert · noch %1 s</translation>
    </message>
    <message id="footer.paused.minutes">
        <source>Paused · %1 min left</source>
        <translation>Pausiert · noch %1 Min.</translation>
    </message>
    <message id="footer.paused.hours">
        <source>Paused · %1 h %2 min left</source>
        <translation>Pausiert · noch %1 Std. %2 Min.</translation>
    </message>
    <message id="shelf.empty">
        <source>Drop files here
to keep them at hand</source>
        <translation>Dateien hierher ziehen,
um sie griffbereit zu haben</translation>
    </message>
    <message id="settings.title">
        <source>Vantor Settings</source>
        <translation>Vantor-Einstellungen</translation>
    </message>
    <message id="settings.subtitle">
        <source>Clipboard history</source>
        <translation>Verlauf der Zwischenablage</translation>
    </message>
    <message id="settings.about">
        <source>Vantor keeps everything on this computer.</source>
        <translation>Vantor behält alles auf diesem Computer.</translation>
    </message>
    <message id="settings.cat.general">
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message id="settings.cat.panel">
        <source>Panel</source>
        <translation>Panel</translation>
    </message>
    <message id="settings.cat.shortcut">
        <source>Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message id="settings.cat.history">
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message id="settings.cat.privacy">
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message id="settings.section.startup">
        <source>Start-up</source>
        <translation>Start</translation>
    </message>
    <message id="settings.launchAtLogin">
        <source>Start Vantor at login</source>
        <translation>Vantor bei der Anmeldung starten</translation>
    </message>
    <message id="settings.launchAtLogin.failed">
        <source>Start at login could not be changed: %1</source>
        <translation>Der Start bei der Anmeldung ließ sich nicht ändern: %1</translation>
    </message>
    <message id="settings.sound">
        <source>Sound when pasting</source>
        <translation>Ton beim Einfügen</translation>
    </message>
    <message id="settings.section.setup">
        <source>Introduction</source>
        <translation>Einführung</translation>
    </message>
    <message id="settings.replayOnboarding">
        <source>Show the introduction again</source>
        <translation>Einführung erneut zeigen</translation>
    </message>
    <message id="settings.replayOnboarding.action">
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message id="settings.replayOnboarding.note">
        <source>Walks you through the shortcut and the first copy and paste.</source>
        <translation>Führt durch das Tastenkürzel und das erste Kopieren und Einfügen.</translation>
    </message>
    <message id="settings.section.updates">
        <source>Updates</source>
        <translation>Aktualisierungen</translation>
    </message>
    <message id="settings.autoUpdates.question">
        <source>Should Vantor check once a day whether a new version is out? It only looks; nothing is downloaded or installed.</source>
        <translation>Soll Vantor einmal am Tag nachsehen, ob es eine neue Version gibt? Es sieht nur nach; nichts wird heruntergeladen oder installiert.</translation>
    </message>
    <message id="settings.autoUpdates.yes">
        <source>Check automatically</source>
        <translation>Automatisch prüfen</translation>
    </message>
    <message id="settings.autoUpdates.no">
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message id="settings.autoUpdates">
        <source>Check for updates automatically</source>
        <translation>Automatisch nach Aktualisierungen suchen</translation>
    </message>
    <message id="settings.version">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="settings.checkNow">
        <source>Check now</source>
        <translation>Jetzt prüfen</translation>
    </message>
    <message id="settings.update.checking">
        <source>Checking for updates…</source>
        <translation>Suche nach Aktualisierungen …</translation>
    </message>
    <message id="settings.update.upToDate">
        <source>Vantor is up to date.</source>
        <translation>Vantor ist auf dem neuesten Stand.</translation>
    </message>
    <message id="settings.update.available">
        <source>Version %1 is available (%2).</source>
        <translation>Version %1 ist erschienen (%2).</translation>
    </message>
    <message id="settings.update.openPage">
        <source>Open the download page</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message id="update.error">
        <source>Could not check for updates: %1</source>
        <translation>Suche nach Aktualisierungen fehlgeschlagen: %1</translation>
    </message>
    <message id="update.error.unsafeUrl">
        <source>the feed address must start with https:// (http:// only for this computer)</source>
        <translation>die Adresse des Feeds muss mit https:// beginnen (http:// nur für diesen Computer)</translation>
    </message>
    <message id="update.error.tooLarge">
        <source>the release feed is too large</source>
        <translation>der Versions-Feed ist zu groß</translation>
    </message>
    <message id="update.error.timeout">
        <source>the server did not answer in time</source>
        <translation>der Server hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message id="update.error.badFeed">
        <source>the release feed is not readable</source>
        <translation>der Versions-Feed ist nicht lesbar</translation>
    </message>
    <message id="settings.section.quit">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="settings.quit">
        <source>Quit Vantor</source>
        <translation>Vantor beenden</translation>
    </message>
    <message id="settings.quit.action">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="settings.quit.note">
        <source>Copies are not recorded until Vantor is started again.</source>
        <translation>Bis Vantor wieder gestartet wird, werden Kopien nicht aufgezeichnet.</translation>
    </message>
    <message id="settings.section.position">
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message id="settings.notchActive">
        <source>Panel at the top edge</source>
        <translation>Panel am oberen Rand</translation>
    </message>
    <message id="settings.notchActive.note">
        <source>Lets the panel open from the top edge of the screen.</source>
        <translation>Lässt das Panel vom oberen Bildschirmrand aus öffnen.</translation>
    </message>
    <message id="settings.notchActive.noPeek">
        <source>Peeking out as the pointer touches the top edge works on X11 only for now; here the whole panel opens at the top.</source>
        <translation>Das Hervorschauen, sobald der Zeiger den oberen Rand berührt, gibt es vorerst nur unter X11; hier öffnet sich oben gleich das ganze Panel.</translation>
    </message>
    <message id="settings.position">
        <source>Open the panel</source>
        <translation>Panel öffnen</translation>
    </message>
    <message id="settings.position.top">
        <source>At the top</source>
        <translation>Oben</translation>
    </message>
    <message id="settings.position.cursor">
        <source>At the pointer</source>
        <translation>Am Mauszeiger</translation>
    </message>
    <message id="settings.transparency">
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message id="settings.transparency.solid">
        <source>Solid</source>
        <translation>Deckend</translation>
    </message>
    <message id="settings.transparency.medium">
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message id="settings.transparency.high">
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message id="settings.transparency.note">
        <source>How much of the windows below shows through the panel at the pointer.</source>
        <translation>Wie viel der Fenster darunter durch das Panel am Mauszeiger scheint.</translation>
    </message>
    <message id="settings.section.size">
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message id="settings.size.s">
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message id="settings.size.m">
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message id="settings.size.l">
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message id="settings.size.cursorHeight">
        <source>Extra height at the pointer</source>
        <translation>Zusätzliche Höhe am Mauszeiger</translation>
    </message>
    <message id="settings.size.note">
        <source>An open panel shows the change at once.</source>
        <translation>Ein offenes Panel zeigt die Änderung sofort.</translation>
    </message>
    <message id="settings.section.accessibility">
        <source>Keyboard access</source>
        <translation>Tastaturzugriff</translation>
    </message>
    <message id="settings.accessibility.granted">
        <source>The shortcut works everywhere.</source>
        <translation>Das Tastenkürzel wirkt überall.</translation>
    </message>
    <message id="settings.accessibility.missing">
        <source>Vantor cannot watch the keyboard.</source>
        <translation>Vantor kann die Tastatur nicht beobachten.</translation>
    </message>
    <message id="settings.accessibility.grant">
        <source>Fix</source>
        <translation>Beheben</translation>
    </message>
    <message id="settings.accessibility.manualHint">
        <source>Bind a keyboard shortcut in your desktop's settings to the command: vantor toggle</source>
        <translation>Legen Sie in den Einstellungen Ihrer Arbeitsumgebung ein Tastenkürzel für den Befehl an: vantor toggle</translation>
    </message>
    <message id="settings.accessibility.note">
        <source>Needs an X11 session with the RECORD and XTEST extensions. Elsewhere, bind a desktop shortcut to “vantor toggle”.</source>
        <translation>Braucht eine X11-Sitzung mit den Erweiterungen RECORD und XTEST. Sonst ein Tastenkürzel der Arbeitsumgebung auf „vantor toggle“ legen.</translation>
    </message>
    <message id="settings.section.shortcut">
        <source>Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message id="settings.hotkey">
        <source>Open the panel with</source>
        <translation>Panel öffnen mit</translation>
    </message>
    <message id="settings.hotkey.custom">
        <source>Custom</source>
        <translation>Eigenes</translation>
    </message>
    <message id="settings.hotkey.recording">
        <source>Press the new shortcut…</source>
        <translation>Neues Tastenkürzel drücken …</translation>
    </message>
    <message id="settings.hotkey.record">
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message id="settings.hotkey.cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="settings.hotkey.customNote">
        <source>Use at least one of Ctrl, Alt or Super. Escape cancels the recording.</source>
        <translation>Mindestens Strg, Alt oder Super verwenden. Escape bricht die Aufnahme ab.</translation>
    </message>
    <message id="settings.section.behavior">
        <source>Behaviour</source>
        <translation>Verhalten</translation>
    </message>
    <message id="settings.pasteBehavior">
        <source>After picking a clip</source>
        <translation>Nach der Auswahl</translation>
    </message>
    <message id="settings.pasteBehavior.insert">
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message id="settings.pasteBehavior.copyOnly">
        <source>Copy only</source>
        <translation>Nur kopieren</translation>
    </message>
    <message id="settings.historyDuration">
        <source>Keep history</source>
        <translation>Verlauf behalten</translation>
    </message>
    <message id="settings.duration.day">
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message id="settings.duration.week">
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message id="settings.duration.month">
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message id="settings.duration.unlimited">
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message id="settings.section.secrets">
        <source>Secrets without a hint</source>
        <translation>Geheimnisse ohne Kennzeichnung</translation>
    </message>
    <message id="settings.secrets.recognize">
        <source>Skip copies that look like secrets</source>
        <translation>Kopien überspringen, die wie Geheimnisse aussehen</translation>
    </message>
    <message id="settings.secrets.privateKey">
        <source>Private keys</source>
        <translation>Private Schlüssel</translation>
    </message>
    <message id="settings.secrets.webToken">
        <source>Sign-in tokens (JWT)</source>
        <translation>Anmelde-Tokens (JWT)</translation>
    </message>
    <message id="settings.secrets.serviceToken">
        <source>Access tokens of known services</source>
        <translation>Zugangs-Tokens bekannter Dienste</translation>
    </message>
    <message id="settings.secrets.passwordUrl">
        <source>Addresses with a password</source>
        <translation>Adressen mit Passwort</translation>
    </message>
    <message id="settings.secrets.secretAssignment">
        <source>Password and key settings</source>
        <translation>Einstellungen mit Passwort oder Schlüssel</translation>
    </message>
    <message id="settings.secrets.cardNumber">
        <source>Card numbers</source>
        <translation>Kartennummern</translation>
    </message>
    <message id="settings.secrets.note">
        <source>Checked on this computer before anything is written; a skipped copy stays on the clipboard.</source>
        <translation>Geprüft auf diesem Rechner, bevor etwas geschrieben wird; eine übersprungene Kopie bleibt in der Zwischenablage.</translation>
    </message>
    <message id="settings.privacy.never">
        <source>Vantor never stores copies that their application marks as secret or that look like a password, key, token or card number, copies made in the applications excluded below, or anything copied while recording is paused.</source>
        <translation>Vantor speichert nie Kopien, die ihre Anwendung als geheim kennzeichnet oder die wie ein Passwort, ein Schlüssel, ein Token oder eine Kartennummer aussehen, keine Kopien aus den unten ausgeschlossenen Anwendungen und nichts, was während einer Pause kopiert wird.</translation>
    </message>
    <message id="settings.privacy.wherePrivate">
        <source>Your history stays on this computer, in %1, which only you can open (permissions %2).</source>
        <translation>Ihr Verlauf bleibt auf diesem Rechner, in %1, den nur Sie öffnen können (Rechte %2).</translation>
    </message>
    <message id="settings.privacy.whereShared">
        <source>Your history stays on this computer, in %1, which other users of this computer can open too (permissions %2).</source>
        <translation>Ihr Verlauf bleibt auf diesem Rechner, in %1, den auch andere Benutzer dieses Rechners öffnen können (Rechte %2).</translation>
    </message>
    <message id="settings.privacy.whereNew">
        <source>Your history will be kept on this computer only, in %1, readable only by you.</source>
        <translation>Ihr Verlauf wird nur auf diesem Rechner aufbewahrt, in %1, lesbar nur für Sie.</translation>
    </message>
    <message id="settings.section.pause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="settings.pause.switch">
        <source>Pause recording</source>
        <translation>Aufzeichnung pausieren</translation>
    </message>
    <message id="settings.pause.note">
        <source>While paused, Vantor does not read the clipboard at all. From a terminal: vantor pause --for 30m</source>
        <translation>Während der Pause liest Vantor die Zwischenablage gar nicht. Im Terminal: vantor pause --for 30m</translation>
    </message>
    <message id="settings.excluded.notInstalled">
        <source>%1 (not installed)</source>
        <translation>%1 (nicht installiert)</translation>
    </message>
    <message id="settings.section.selection">
        <source>Mouse selections</source>
        <translation>Mausauswahl</translation>
    </message>
    <message id="settings.selection.capture">
        <source>Also record text selected with the mouse</source>
        <translation>Auch mit der Maus ausgewählten Text aufnehmen</translation>
    </message>
    <message id="settings.selection.note">
        <source>What you select is recorded once the selection rests, with the same exclusions and secret checks as copies. Wayland sessions only for now.</source>
        <translation>Was Sie auswählen, wird aufgenommen, sobald die Auswahl ruht, mit denselben Ausnahmen und Geheimnis-Prüfungen wie Kopien. Vorerst nur in Wayland-Sitzungen.</translation>
    </message>
    <message id="settings.section.excluded">
        <source>Ignored applications</source>
        <translation>Ignorierte Anwendungen</translation>
    </message>
    <message id="settings.excluded.empty">
        <source>Copies from every application are recorded.</source>
        <translation>Kopien aus allen Anwendungen werden aufgezeichnet.</translation>
    </message>
    <message id="settings.excluded.add">
        <source>Add applications…</source>
        <translation>Anwendungen hinzufügen …</translation>
    </message>
    <message id="settings.excluded.remove">
        <source>Stop ignoring %1</source>
        <translation>%1 nicht mehr ignorieren</translation>
    </message>
    <message id="settings.excluded.note">
        <source>What you copy in these applications never enters the history.</source>
        <translation>Was Sie in diesen Anwendungen kopieren, kommt nie in den Verlauf.</translation>
    </message>
    <message id="settings.excluded.frontUnknown">
        <source>This desktop does not tell which application is in front: copies are recorded without their application, and excluded applications cannot be recognised.</source>
        <translation>Diese Arbeitsumgebung verrät nicht, welche Anwendung im Vordergrund ist: Kopien werden ohne ihre Anwendung aufgezeichnet, und ausgeschlossene Anwendungen können nicht erkannt werden.</translation>
    </message>
    <message id="settings.excluded.pickerMessage">
        <source>Choose applications to ignore</source>
        <translation>Zu ignorierende Anwendungen wählen</translation>
    </message>
    <message id="settings.excluded.search">
        <source>Search applications</source>
        <translation>Anwendungen suchen</translation>
    </message>
    <message id="settings.excluded.already">
        <source>ignored</source>
        <translation>ignoriert</translation>
    </message>
    <message id="settings.excluded.cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="settings.excluded.addPicked">
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message id="toast.shelfNoSpace">
        <source>Not enough disk space to shelve “%1”</source>
        <translation>Nicht genug Speicherplatz, um „%1“ abzulegen</translation>
    </message>
    <message id="toast.shelfCopyFailed">
        <source>“%1” could not be copied to the shelf: %2</source>
        <translation>„%1“ konnte nicht in die Ablage kopiert werden: %2</translation>
    </message>
    <message id="onb.welcome.title">
        <source>Welcome to Vantor</source>
        <translation>Willkommen bei Vantor</translation>
    </message>
    <message id="onb.welcome.body.topEdge">
        <source>Vantor keeps everything you copy. Press %1 anywhere and pick a clip to paste it; the panel opens at the pointer or at the top edge of the screen.</source>
        <translation>Vantor merkt sich alles, was du kopierst. Drücke irgendwo %1 und wähle einen Eintrag, um ihn einzufügen; das Panel öffnet sich am Mauszeiger oder am oberen Bildschirmrand.</translation>
    </message>
    <message id="onb.welcome.cta">
        <source>Get started</source>
        <translation>Los geht’s</translation>
    </message>
    <message id="onb.permission.title">
        <source>Keyboard access</source>
        <translation>Tastaturzugriff</translation>
    </message>
    <message id="onb.permission.body">
        <source>Vantor watches for its trigger and types the paste keystroke into the application in front.</source>
        <translation>Vantor achtet auf sein Tastenkürzel und tippt das Einfügen in die Anwendung im Vordergrund.</translation>
    </message>
    <message id="onb.permission.granted">
        <source>Keyboard access ready</source>
        <translation>Tastaturzugriff bereit</translation>
    </message>
    <message id="onb.permission.cta">
        <source>Open shortcut settings</source>
        <translation>Tastenkürzel-Einstellungen öffnen</translation>
    </message>
    <message id="onb.permission.retry">
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message id="onb.permission.skip">
        <source>Continue without</source>
        <translation>Ohne fortfahren</translation>
    </message>
    <message id="onb.permission.triggerTaken">
        <source>Another program already uses %1. Pick another trigger, or bind this command to %1 in your desktop’s shortcut settings:</source>
        <translation>Ein anderes Programm belegt bereits %1. Wähle ein anderes Tastenkürzel oder lege diesen Befehl in den Tastenkürzel-Einstellungen deiner Arbeitsumgebung auf %1:</translation>
    </message>
    <message id="onb.permission.wayland">
        <source>This is a Wayland session: Vantor keeps your clipboard history, but cannot watch the keyboard or type into Wayland windows. Bind this command to a shortcut in your desktop’s settings; a picked clip is copied and you paste it with Ctrl+V:</source>
        <translation>Dies ist eine Wayland-Sitzung: Vantor führt deinen Verlauf, kann aber die Tastatur nicht beobachten und nicht in Wayland-Fenster tippen. Lege diesen Befehl in den Einstellungen deiner Arbeitsumgebung auf ein Tastenkürzel; ein gewählter Eintrag wird kopiert und du fügst ihn mit Strg+V ein:</translation>
    </message>
    <message id="onb.permission.missingRecord">
        <source>The X server lacks the RECORD extension, so Vantor cannot watch for its trigger. Bind this command to a shortcut in your desktop’s settings:</source>
        <translation>Dem X-Server fehlt die Erweiterung RECORD, daher kann Vantor nicht auf sein Tastenkürzel achten. Lege diesen Befehl in den Einstellungen deiner Arbeitsumgebung auf ein Tastenkürzel:</translation>
    </message>
    <message id="onb.permission.missingXTest">
        <source>The X server lacks the XTEST extension, so Vantor cannot type the paste keystroke. Bind this command to a shortcut in your desktop’s settings; a picked clip is then copied:</source>
        <translation>Dem X-Server fehlt die Erweiterung XTEST, daher kann Vantor das Einfügen nicht tippen. Lege diesen Befehl in den Einstellungen deiner Arbeitsumgebung auf ein Tastenkürzel; ein gewählter Eintrag wird dann kopiert:</translation>
    </message>
    <message id="onb.permission.unavailable">
        <source>Vantor cannot reach the keyboard right now. Bind this command to a shortcut in your desktop’s settings:</source>
        <translation>Vantor erreicht die Tastatur gerade nicht. Lege diesen Befehl in den Einstellungen deiner Arbeitsumgebung auf ein Tastenkürzel:</translation>
    </message>
    <message id="onb.permission.compositor">
        <source>Wayland lets no program watch the keyboard: your compositor runs Vantor’s command on the trigger. Add this to its configuration and reload it:</source>
        <translation>Unter Wayland darf kein Programm die Tastatur beobachten: Dein Compositor startet Vantors Befehl beim Auslöser. Füge dies seiner Konfiguration hinzu und lade sie neu:</translation>
    </message>
    <message id="onb.permission.copy">
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message id="onb.permission.copied">
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message id="onb.position.title">
        <source>Where should Vantor open?</source>
        <translation>Wo soll Vantor erscheinen?</translation>
    </message>
    <message id="onb.position.body">
        <source>Choose the place of the panel and the keys that open it.</source>
        <translation>Wähle den Platz des Panels und die Tasten, die es öffnen.</translation>
    </message>
    <message id="onb.position.top">
        <source>At the top edge</source>
        <translation>Am oberen Rand</translation>
    </message>
    <message id="onb.position.cursor">
        <source>At the pointer</source>
        <translation>Am Mauszeiger</translation>
    </message>
    <message id="onb.position.hotkey">
        <source>Trigger</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message id="onb.position.settingsHint">
        <source>You can change both later in the settings.</source>
        <translation>Beides kannst du später in den Einstellungen ändern.</translation>
    </message>
    <message id="onb.position.cta">
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message id="onb.try.title">
        <source>Try it out</source>
        <translation>Probier es aus</translation>
    </message>
    <message id="onb.try.body.top">
        <source>Copy some text in any application, then press %1: the panel opens at the top edge of the screen.</source>
        <translation>Kopiere in einer beliebigen Anwendung etwas Text und drücke dann %1: Das Panel öffnet sich am oberen Bildschirmrand.</translation>
    </message>
    <message id="onb.try.body.cursor">
        <source>Copy some text in any application, then press %1: the panel opens at the pointer.</source>
        <translation>Kopiere in einer beliebigen Anwendung etwas Text und drücke dann %1: Das Panel öffnet sich am Mauszeiger.</translation>
    </message>
    <message id="onb.try.skip">
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message id="onb.try.success">
        <source>It works!</source>
        <translation>Es funktioniert!</translation>
    </message>
    <message id="onb.try.continue">
        <source>Open Vantor</source>
        <translation>Vantor öffnen</translation>
    </message>
    <message id="onb.demo.text">
        <source>Let’s meet at 3 pm at the café</source>
        <translation>Treffen wir uns um 15 Uhr im Café</translation>
    </message>
    <message id="onb.demo.image">
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message id="onb.demo.app.mail">
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message id="onb.demo.app.browser">
        <source>Browser</source>
        <translation>Browser</translation>
    </message>
    <message id="onb.demo.app.design">
        <source>Drawing</source>
        <translation>Zeichnen</translation>
    </message>
    <message id="onb.demo.shelf.hint">
        <source>Drop files on the shelf to keep them at hand.</source>
        <translation>Lege Dateien in die Ablage, um sie griffbereit zu haben.</translation>
    </message>
    <message id="onb.chip.pin">
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message id="onb.chip.search">
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message id="onb.chip.shelf">
        <source>Shelf</source>
        <translation>Ablage</translation>
    </message>
</context>
</TS>
