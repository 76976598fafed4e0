// Shows the panel content over a small sample history, for looking at it (and taking
// screenshots): vantor_panel_preview history|pinned|empty|noresults|shelf [seconds]

#include "clipboard/ClipStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "i18n/Translations.h"
#include "clipboard/ClipHistory.h"
#include "panels/ClipPresentation.h"
#include "panels/PanelTabSource.h"
#include "panels/OverlayWindow.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelImageProvider.h"
#include "panels/PanelSessionState.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWindowEffects.h"
#include "platform/fake/FakeWorkspace.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>

using namespace vantor;

namespace {

// Fills the store with seven sample clips, one of each category plus a second text clip. Two of
// them are pinned, and some carry use counts or source app names.
void addSamples(ClipStore& store)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The lambda lowers age before each use. The six clips it adds are dated 3400, 2800, 2200,
    // 1600, 1000 and 400 seconds ago, in call order.
    int age = 4000;
    // By default a clip is unpinned, has pinOrder 0 and no uses, and sourceAppName stays unset
    // unless a non-empty app is given.
    const auto add = [&](ClipCategory category, const QString& text, bool pinned = false, qint64 order = 0,
                         qint64 uses = 0, const QString& app = {}) {
        ClipItem item;
        item.category = category;
        item.text = text;
        item.isPinned = pinned;
        item.pinOrder = order;
        item.useCount = uses;
        if (!app.isEmpty())
            item.sourceAppName = app;
        item.createdAt = now.addSecs(-(age -= 600));
        return store.insert(item);
    };
    // Paints a gradient picture and saves it into the store's images directory, so the image clip
    // points at a real file. The painter is ended before the save so the painting is complete.
    QImage picture(200, 120, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 200, 120);
    sky.setColorAt(0, QColor(0xff, 0x9a, 0x3c));
    sky.setColorAt(1, QColor(0x3f, 0x4c, 0xd8));
    painter.fillRect(picture.rect(), sky);
    painter.end();
    const QString fileName = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000001.png");
    picture.save(QDir(store.imagesDirectory()).filePath(fileName), "PNG");

    // The two pinned clips get pinOrder 1 and 0, so the pinned tab has an order to show.
    add(ClipCategory::Text, QStringLiteral("Meeting notes: ship the panel on Friday"), true, 1, 0, QStringLiteral("Firefox"));
    add(ClipCategory::Url, QStringLiteral("https://example.org/docs/getting-started"), true, 0);
    add(ClipCategory::Code, QStringLiteral("for (auto& row : rows)\n    row.reset();"), false, 0, 4, QStringLiteral("Code"));
    add(ClipCategory::Color, QStringLiteral("#3F8CFF"), false, 0, 2);
    // The image clip is built by hand because the lambda sets no image fields. It is dated 300
    // seconds ago, which makes it newer than every clip from the lambda even though it is inserted
    // fifth.
    ClipItem image;
    image.category = ClipCategory::Image;
    image.text = QStringLiteral("img:0123456789abcdef01234567");
    image.imageFileName = fileName;
    // byteCount is read back from the saved file, so it matches what is on disk.
    image.byteCount = QFileInfo(QDir(store.imagesDirectory()).filePath(fileName)).size();
    image.createdAt = now.addSecs(-300);
    store.insert(image);
    add(ClipCategory::File, QStringLiteral("/home/user/Documents/quarterly-report.pdf"));
    // Surrounding spaces and a line break give the panel multi-line, padded text to lay out.
    add(ClipCategory::Text, QStringLiteral("  Hello,\nworld  "), false, 0, 0, QStringLiteral("Terminal"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The mode defaults to "history" and seconds to 0, meaning no automatic quit. A mode not
    // tested below only decides whether samples are added ("empty" skips them).
    const QString mode = app.arguments().value(1, QStringLiteral("history"));
    const int seconds = app.arguments().value(2, QStringLiteral("0")).toInt();
    // Fixes the locale to US English so dates and numbers render the same on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    i18n::install(app, QLocale(QLocale::English));

    // The store lives in a temporary directory that is removed when main returns.
    QTemporaryDir dir;
    ClipStore store(dir.path());
    platform::FakeWorkspace workspace;
    if (mode != QLatin1String("empty"))
        addSamples(store);
    // Each object is built over the ones before it; the content model takes the history, tabs,
    // presentation and session together.
    ClipHistory history(store);
    PanelTabs tabs(history);
    ClipPresentation presentation(store, workspace);
    PanelSessionState session;
    PanelContentModel content(history, tabs, presentation, session);

    QQmlEngine engine;
    // The image provider goes onto the engine before the QML source loads, so image URLs in it can
    // resolve.
    PanelImageProvider::install(engine, history, presentation);
    platform::FakeWindowEffects effects;
    OverlayWindow panel(engine, effects, OverlayWindow::Level::Floating);
    // The host QML path comes from the VANTOR_PREVIEW_HOST macro, fixed when the program is built.
    const QString host = QStringLiteral(VANTOR_PREVIEW_HOST);
    // The host gets the content model and session as named objects. The program exits with 1 if
    // loading fails.
    if (!panel.loadSource(QUrl::fromLocalFile(host),
                          {{QStringLiteral("contentModel"), QVariant::fromValue<QObject*>(&content)},
                           {QStringLiteral("session"), QVariant::fromValue<QObject*>(&session)}}))
        return 1;
    // The session is reset first and each mode then adjusts it; "mouse" resets it again with false
    // and selects row 1.
    session.reset(true);
    if (mode == QLatin1String("pinned"))
        session.setActiveTab(PanelSessionState::Tab::Pinned);
    else if (mode == QLatin1String("shelf"))
        session.setActiveTab(PanelSessionState::Tab::Shelf);
    else if (mode == QLatin1String("noresults"))
        session.setSearchQuery(QStringLiteral("no such thing"));
    else if (mode == QLatin1String("mouse")) {
        session.reset(false);
        session.setSelectedIndex(1);
    }
    panel.setGeometry(40, 40, 400, 380);
    panel.show();
    // A positive seconds value quits after that many seconds, for example 5 gives a 5000 ms timer.
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
