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
    <message id="toast.accessibilityLost">
        <source>Vantor lost keyboard access – the shortcut is off</source>
        <translation>Vantor hat keinen Tastaturzugriff mehr – das Tastenkürzel ist aus</translation>
    </message>
</context>
</TS>
