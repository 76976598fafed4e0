#pragma once

// The shared set-up of the history tests: a real store in a temporary directory, the fake
// clipboard and workspace, a real (not started) monitor, and the history over them.

#include "clipboard/ClipHistory.h"
#include "clipboard/ClipQuery.h"
#include "clipboard/ClipboardWriter.h"
#include "panels/ClipPresentation.h"
#include "panels/PanelTabSource.h"

#include "TestSupport.h"
#include "clipboard/ClipStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "i18n/Translations.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>

// Readable failure messages for texts (gtest finds it next to QString, in the global namespace).
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vantor::test {

using platform::FakePasteboard;
using platform::FakeWorkspace;

inline QStringList texts(const QList<ClipItem>& items)
{
    QStringList result;
    for (const ClipItem& item : items)
        result.append(item.text);
    return result;
}

inline QStringList strings(std::initializer_list<const char*> values)
{
    QStringList result;
    for (const char* value : values)
        result.append(QString::fromUtf8(value));
    return result;
}

using PasteboardWrite = FakePasteboard::Write;

inline PasteboardWrite textWrite(const QString& text)
{
    return {FakePasteboard::WriteKind::Text, text};
}

inline PasteboardWrite fileWrite(const QString& path)
{
    return {FakePasteboard::WriteKind::File, path};
}

inline PasteboardWrite pngWrite(const QByteArray& png)
{
    return {FakePasteboard::WriteKind::Png, png};
}

// The history as one panel uses it: the real history, clipboard writer and display pieces,
// narrowed by a query of the test's own as a panel's session would narrow it.
class PanelHistory {
public:
    PanelHistory(ClipStore& store, const ClipboardMonitor& monitor, FakePasteboard& pasteboard,
                 FakeWorkspace& workspace)
        : history(store), writer(history, monitor, pasteboard), presentation(store, workspace), tabs(history)
    {
    }

    const QList<ClipItem>& items() const { return history.items(); }
    void setSearchQuery(const QString& text) { query.searchText = text; }
    void setCategoryFilter(std::optional<ClipCategory> category) { query.category = category; }
    QList<ClipItem> filtered() const { return clipLists::filtered(items(), query); }
    QList<ClipItem> pinnedItems() const { return clipLists::pinned(items(), query); }
    QList<ClipItem> frequentItems() const { return clipLists::frequent(items(), query); }
    QList<ClipCategory> availableCategories() const { return clipLists::availableCategories(items()); }

    void reload() { history.reload(); }
    bool copyToPasteboard(const ClipItem& item) { return writer.copyToPasteboard(item) == ClipboardWriter::Result::Copied; }
    void movePin(const ClipItem& item, const ClipItem& target) { history.movePin(item, target); }
    void togglePin(const ClipItem& item) { history.togglePin(item); }
    void deleteItem(const ClipItem& item) { history.deleteItem(item); }
    void unpinAll() { history.unpinAll(); }
    void clearHistory() { history.clearHistory(); }

    std::optional<QImage> thumbnail(const ClipItem& item) { return presentation.thumbnail(item); }
    std::optional<QIcon> appIcon(const ClipItem& item) { return presentation.appIcon(item); }
    static QString relativeTime(const QDateTime& from, const QDateTime& now)
    {
        return ClipPresentation::relativeTime(from, now);
    }
    static QString metaLine(const ClipItem& item, const QDateTime& now)
    {
        return ClipPresentation::metaLine(item, now);
    }

    ClipHistory history;
    ClipboardWriter writer;
    ClipPresentation presentation;
    PanelTabs tabs;
    ClipQuery query;
};

// A history in a temporary directory with a panel's view of it. Clips are stored through the
// real store; the model is created on first use so that it reads what the test stored.
class ClipHistoryTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(i18n::install(*QCoreApplication::instance(), QLocale(QLocale::English)));
    }

    void SetUp() override
    {
        m_store = std::make_unique<ClipStore>(test::makeTempDir(m_dir));
        m_monitor = std::make_unique<ClipboardMonitor>(
            *m_store, m_pasteboard, m_workspace, [] { return QStringList(); },
            [](const QByteArray&, const QString&) { return std::optional<QByteArray>(); });
    }

    PanelHistory& model()
    {
        if (!m_model)
            m_model = std::make_unique<PanelHistory>(*m_store, *m_monitor, m_pasteboard, m_workspace);
        return *m_model;
    }

    // Clips stored in the order given get ascending times: the last one is the newest. A
    // history made already takes each in, as the application's takes every recorded copy.
    ClipItem add(ClipItem item)
    {
        item.createdAt = m_base.addSecs(m_next++);
        const ClipItem stored = m_store->insert(item);
        if (m_model)
            m_model->history.refreshClip(stored);
        return stored;
    }

    ClipItem addText(const QString& text, const QString& appName = {})
    {
        ClipItem item;
        item.text = text;
        if (!appName.isEmpty())
            item.sourceAppName = appName;
        return add(item);
    }

    ClipItem addPinned(const QString& text, qint64 pinOrder)
    {
        ClipItem item;
        item.text = text;
        item.isPinned = true;
        item.pinOrder = pinOrder;
        return add(item);
    }

    ClipItem addUsed(const QString& text, qint64 useCount, bool pinned = false)
    {
        ClipItem item;
        item.text = text;
        item.useCount = useCount;
        item.isPinned = pinned;
        return add(item);
    }

    ClipItem addCategory(ClipCategory category, const QString& text, bool pinned = false, qint64 pinOrder = 0)
    {
        ClipItem item;
        item.category = category;
        item.text = text;
        item.isPinned = pinned;
        item.pinOrder = pinOrder;
        return add(item);
    }

    QString imagePath(const QString& fileName) const
    {
        return QDir(m_store->imagesDirectory()).filePath(fileName);
    }

    // Writes a PNG into the store's image directory and stores an image clip naming it.
    ClipItem addImage(const QString& fileName, const QImage& image, const QString& identity)
    {
        EXPECT_TRUE(image.save(imagePath(fileName), "PNG"));
        ClipItem item;
        item.category = ClipCategory::Image;
        item.text = identity;
        item.imageFileName = fileName;
        item.byteCount = QFileInfo(imagePath(fileName)).size();
        return add(item);
    }

    // The clip with that text as the model's history lists it now.
    ClipItem listed(const char* text)
    {
        for (const ClipItem& item : model().items())
            if (item.text == QLatin1String(text))
                return item;
        ADD_FAILURE() << text << " is not listed";
        return {};
    }

    ClipItem stored(const ClipItem& item)
    {
        for (const ClipItem& candidate : m_store->fetchAll())
            if (candidate.id == item.id)
                return candidate;
        ADD_FAILURE() << "clip " << item.text.toStdString() << " is not stored";
        return {};
    }

    qsizetype writeCount() const { return m_pasteboard.writes().size(); }

    std::optional<PasteboardWrite> lastWrite() const
    {
        if (m_pasteboard.writes().isEmpty())
            return std::nullopt;
        return m_pasteboard.writes().last();
    }

    // Makes every later statement on the history fail, as a damaged file would.
    void breakDatabase()
    {
        sqlite3* db = nullptr;
        const QByteArray path = QDir(m_dir.path()).filePath(QStringLiteral("history.sqlite")).toUtf8();
        ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, "DROP TABLE clip", nullptr, nullptr, &error);
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ClipStore> m_store;
    FakePasteboard m_pasteboard;
    FakeWorkspace m_workspace;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    std::unique_ptr<PanelHistory> m_model;
    QDateTime m_base = QDateTime::currentDateTimeUtc().addSecs(-3600);
    int m_next = 0;
};

} // namespace vantor::test
