// A drop target for end-to-end tests: a window that takes any drag offering text/uri-list
// and prints what it offered.
//
//   vantor-drop-target --pos X,Y
//
// Prints "ready WINDOW_ID" once shown; "entered" when a drag it takes comes over it; for each
// drop "formats F1 F2 ...", one "url URL" per URL, "text TEXT" (the text/plain offer, if any)
// and a final "dropped".

#include <QApplication>
#include <QCommandLineParser>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void line(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

class Target : public QWidget {
public:
    Target()
    {
        setWindowTitle(QStringLiteral("vantor drop target"));
        setFixedSize(160, 160);
        setAcceptDrops(true);
        setStyleSheet(QStringLiteral("background: #a63"));
    }

protected:
    // The offers are read on entering: at the drop itself Qt on X11 can fail to fetch them
    // from the source and hands over empty data.
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        const QMimeData* mime = event->mimeData();
        if (!mime->hasUrls())
            return;
        m_report = QStringList{QStringLiteral("formats ") + mime->formats().join(QLatin1Char(' '))};
        for (const QUrl& url : mime->urls())
            m_report.append(QStringLiteral("url ") + url.toString());
        if (mime->hasText())
            m_report.append(QStringLiteral("text ") + mime->text());
        if (mime->hasFormat(QStringLiteral("x-special/gnome-copied-files")))
            m_report.append(QStringLiteral("gnome ")
                            + QString::fromUtf8(mime->data(QStringLiteral("x-special/gnome-copied-files")))
                                  .replace(QLatin1Char('\n'), QLatin1Char('|')));
        event->acceptProposedAction();
        line(QStringLiteral("entered"));
    }

    void dropEvent(QDropEvent* event) override
    {
        for (const QString& text : std::as_const(m_report))
            line(text);
        event->acceptProposedAction();
        line(QStringLiteral("dropped"));
    }

private:
    QStringList m_report;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption pos(QStringLiteral("pos"), QStringLiteral("window position"), QStringLiteral("X,Y"));
    parser.addOption(pos);
    parser.process(app);
    Target target;
    const QStringList at = parser.value(pos).split(QLatin1Char(','));
    if (at.size() == 2)
        target.move(at.at(0).toInt(), at.at(1).toInt());
    target.show();
    QTimer::singleShot(0, &target, [&target] {
        line(QStringLiteral("ready %1").arg(target.winId()));
    });
    return app.exec();
}
