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
    <message id="toast.accessibilityLost">
        <source>Vantor lost keyboard access – the shortcut is off</source>
        <translation>Vantor lost keyboard access – the shortcut is off</translation>
    </message>
</context>
</TS>
