// A scriptable clipboard owner for end-to-end tests: offers the given targets, prints
// "requested TYPE" for every target another client asks for, and can show a window with a
// chosen class so that it is the frontmost application.
//
//   vantor-clip-owner [--window CLASS] [--text TEXT] [--image WIDTHxHEIGHT] [--data MIME=VALUE]...
//                     [--file MIME=PATH]... [--quit] [--retake N]
//                     [--copy-on-input] [--clear-after MS] [--clear-with-empty-text]
//
// --window CLASS shows a window whose WM_CLASS is ("CLASS", "CLASS").
// --image gives a red image of that size, offered the way Qt offers images (image/png, ...).
// --quit copies and quits at once, as an application closed right after a copy does: Qt
// then hands the clipboard to a clipboard manager, if there is one, before it exits.
// --retake N takes the clipboard again N times with the same content, 50 ms apart, after
// each line read from standard input, and prints "retaken" after the last time.
// --copy-on-input copies only when the first line is read from standard input, and prints
// "copied". --clear-after MS clears the clipboard MS after the copy, as password managers
// do, and prints "cleared"; with --clear-with-empty-text it offers an empty text instead.
//
// It prints "ready WINDOW_ID" once it owns the clipboard (WINDOW_ID 0 without --window). Without
// a window it exits when it loses the clipboard; it always exits on SIGTERM.

#include <QClipboard>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

class LoggingMimeData : public QMimeData {
protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        std::printf("requested %s\n", qPrintable(mimeType));
        std::fflush(stdout);
        return QMimeData::retrieveData(mimeType, type);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("show a window"),
                                          QStringLiteral("CLASS"));
    const QCommandLineOption textOption(QStringLiteral("text"), QStringLiteral("plain text"), QStringLiteral("TEXT"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("a target"),
                                        QStringLiteral("MIME=VALUE"));
    const QCommandLineOption fileOption(QStringLiteral("file"), QStringLiteral("a target from a file"),
                                        QStringLiteral("MIME=PATH"));
    const QCommandLineOption imageOption(QStringLiteral("image"), QStringLiteral("a red image"),
                                         QStringLiteral("WIDTHxHEIGHT"));
    const QCommandLineOption quitOption(QStringLiteral("quit"), QStringLiteral("quit right after the copy"));
    const QCommandLineOption retakeOption(QStringLiteral("retake"), QStringLiteral("take the clipboard again"),
                                          QStringLiteral("N"));
    const QCommandLineOption copyOnInputOption(QStringLiteral("copy-on-input"), QStringLiteral("copy on the first input line"));
    const QCommandLineOption clearAfterOption(QStringLiteral("clear-after"), QStringLiteral("clear after the copy"),
                                              QStringLiteral("MS"));
    const QCommandLineOption emptyTextOption(QStringLiteral("clear-with-empty-text"),
                                             QStringLiteral("clear by offering an empty text"));
    parser.addOptions({windowOption, textOption, imageOption, dataOption, fileOption, quitOption, retakeOption,
                       copyOnInputOption, clearAfterOption, emptyTextOption});
    parser.process(app);

    const auto build = [&]() -> LoggingMimeData* {
        auto* mime = new LoggingMimeData;
        if (parser.isSet(textOption))
            mime->setText(parser.value(textOption));
        if (parser.isSet(imageOption)) {
            const QStringList size = parser.value(imageOption).split(QLatin1Char('x'));
            QImage image(size.value(0).toInt(), size.value(1).toInt(), QImage::Format_RGB32);
            image.fill(Qt::red);
            mime->setImageData(image);
        }
        for (const QString& entry : parser.values(dataOption))
            mime->setData(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1).toUtf8());
        for (const QString& entry : parser.values(fileOption)) {
            QFile file(entry.section(QLatin1Char('='), 1));
            if (!file.open(QIODevice::ReadOnly)) {
                delete mime;
                return nullptr;
            }
            mime->setData(entry.section(QLatin1Char('='), 0, 0), file.readAll());
        }
        return mime;
    };
    LoggingMimeData* mime = build();
    if (!mime)
        return 2;

    QRasterWindow window;
    WId windowId = 0;
    if (parser.isSet(windowOption)) {
        // The xcb platform takes WM_CLASS from RESOURCE_NAME and the application name
        // when the first window is created.
        qputenv("RESOURCE_NAME", parser.value(windowOption).toLocal8Bit());
        QCoreApplication::setApplicationName(parser.value(windowOption));
        window.setTitle(parser.value(windowOption));
        window.resize(200, 120);
        window.show();
        windowId = window.winId();
    }
    // A window alone stands for an application in front; it offers nothing.
    const bool offers = !mime->formats().isEmpty();
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTimer clearing;
    clearing.setSingleShot(true);
    clearing.setInterval(parser.value(clearAfterOption).toInt());
    QObject::connect(&clearing, &QTimer::timeout, &app, [&] {
        if (parser.isSet(emptyTextOption)) {
            auto* empty = new QMimeData;
            empty->setText(QString());
            clipboard->setMimeData(empty, QClipboard::Clipboard);
        } else {
            clipboard->clear(QClipboard::Clipboard);
        }
        std::printf("cleared\n");
        std::fflush(stdout);
    });
    const auto copy = [&, mime]() {
        clipboard->setMimeData(mime, QClipboard::Clipboard);
        if (parser.isSet(clearAfterOption))
            clearing.start();
    };
    const bool copyOnInput = parser.isSet(copyOnInputOption);
    if (offers && !copyOnInput)
        copy();
    else if (!offers)
        delete mime;
    QObject::connect(clipboard, &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (offers && windowId == 0 && !clearing.isActive() && mode == QClipboard::Clipboard
            && !clipboard->ownsClipboard())
            app.quit();
    });
    std::printf("ready %llu\n", static_cast<unsigned long long>(windowId));
    std::fflush(stdout);
    if (parser.isSet(quitOption))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QTimer retake;
    int retakesLeft = 0;
    retake.setInterval(50);
    QObject::connect(&retake, &QTimer::timeout, &app, [&] {
        clipboard->setMimeData(build(), QClipboard::Clipboard);
        if (--retakesLeft > 0)
            return;
        retake.stop();
        std::printf("retaken\n");
        std::fflush(stdout);
    });
    input.setEnabled(parser.isSet(retakeOption) || copyOnInput);
    bool copied = !copyOnInput;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(0, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            return;
        }
        if (!copied) {
            copied = true;
            copy();
            std::printf("copied\n");
            std::fflush(stdout);
            return;
        }
        retakesLeft = parser.value(retakeOption).toInt();
        retake.start();
    });
    return app.exec();
}
