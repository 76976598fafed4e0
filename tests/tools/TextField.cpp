// A window with one focused text field, for end-to-end paste tests: what lands in the field
// is printed, so a test can see what a paste typed.
//
//   vantor-text-field [--window CLASS] [--app-id ID]
//
// It prints "ready WINDOW_ID" once the window is active, "text CONTENT" after every change of
// the field (line feeds written as \n), "key COMBINATION" for every key pressed in the field
// but a lone modifier ("key Ctrl+Shift+V"), and "focus in"/"focus out" when the window gains or
// loses the keyboard focus. On Wayland --app-id names the window's app_id. It exits on SIGTERM.

#include <QApplication>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class Window : public QWidget {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            say(QStringLiteral("focus in"));
        else if (event->type() == QEvent::WindowDeactivate)
            say(QStringLiteral("focus out"));
        return QWidget::event(event);
    }
};

bool isModifierKey(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

class KeyReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!isModifierKey(key->key()))
                say(QStringLiteral("key ") + QKeySequence(key->keyCombination()).toString(QKeySequence::PortableText));
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("window class"),
                                          QStringLiteral("CLASS"), QStringLiteral("vantor-text-field"));
    const QCommandLineOption appIdOption(QStringLiteral("app-id"), QStringLiteral("Wayland app_id"),
                                         QStringLiteral("ID"));
    parser.addOption(windowOption);
    parser.addOption(appIdOption);
    parser.process(app);
    // WM_CLASS is (name, class) = (application name, class).
    QApplication::setApplicationName(parser.value(windowOption));
    if (parser.isSet(appIdOption))
        QGuiApplication::setDesktopFileName(parser.value(appIdOption));

    Window window;
    window.setWindowTitle(QStringLiteral("Vantor test field"));
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    field->installEventFilter(new KeyReporter(field));
    window.resize(420, 80);
    window.move(40, 500);
    QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) {
        QString escaped = text;
        escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        say(QStringLiteral("text ") + escaped);
    });
    window.show();
    window.activateWindow();
    field->setFocus();

    auto* readiness = new QTimer(&app);
    readiness->setInterval(20);
    QObject::connect(readiness, &QTimer::timeout, [&] {
        if (!window.isActiveWindow())
            return;
        readiness->stop();
        say(QStringLiteral("ready %1").arg(window.winId()));
    });
    readiness->start();
    return app.exec();
}
