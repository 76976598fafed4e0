#include "StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>

namespace vantor::test {

QDateTime minute(int minutes)
{
    static const QDateTime base(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    return base.addSecs(qint64(minutes) * 60);
}

ClipItem textClip(const QString& text, const QDateTime& createdAt, ClipCategory category)
{
    ClipItem item;
    item.category = category;
    item.text = text;
    item.createdAt = createdAt;
    return item;
}

ClipItem imageClip(const QString& identity, const QString& fileName, const QDateTime& createdAt)
{
    ClipItem item = textClip(identity, createdAt, ClipCategory::Image);
    item.imageFileName = fileName;
    item.byteCount = 1234;
    return item;
}

RawDatabase::RawDatabase(const QString& path)
{
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    EXPECT_EQ(result, SQLITE_OK) << sqlite3_errmsg(m_db);
    sqlite3_busy_timeout(m_db, 5000);
}

RawDatabase::~RawDatabase()
{
    sqlite3_close_v2(m_db);
}

void RawDatabase::execute(const QString& sql)
{
    char* error = nullptr;
    const int result = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(result, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
    sqlite3_free(error);
}

QStringList RawDatabase::rows(const QString& sql)
{
    QStringList rows;
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int prepared = sqlite3_prepare_v2(m_db, utf8.constData(), -1, &statement, nullptr);
    EXPECT_EQ(prepared, SQLITE_OK) << sqlite3_errmsg(m_db) << " in " << sql.toStdString();
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList values;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (sqlite3_column_type(statement, column) == SQLITE_NULL)
                values.append(QStringLiteral("∅"));
            else
                values.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
        }
        rows.append(values.join(QLatin1Char('|')));
    }
    sqlite3_finalize(statement);
    return rows;
}

QString RawDatabase::value(const QString& sql)
{
    const QStringList result = rows(sql);
    return result.isEmpty() ? QString() : result.first();
}

QStringList clipTable(const QString& databasePath)
{
    RawDatabase database(databasePath);
    return database.rows(QStringLiteral("SELECT * FROM clip ORDER BY id"));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

void ageFile(const QString& path, qint64 seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds),
                                 QFileDevice::FileModificationTime));
}

int fileMode(const QString& path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

StoreDirectory::StoreDirectory()
{
    EXPECT_TRUE(m_dir.isValid());
    reopen();
}

QString StoreDirectory::imagePath(const QString& name) const
{
    return path() + QStringLiteral("/Images/") + name;
}

void StoreDirectory::reopen()
{
    m_store.reset();
    m_store = std::make_unique<ClipStore>(path());
}

void StoreDirectory::createImage(const QString& name)
{
    writeFile(imagePath(name), QByteArrayLiteral("\x89PNG fake"));
    ageFile(imagePath(name), 24 * 3600);
}

namespace {

std::atomic<int> warnings{0};
QtMessageHandler previousHandler = nullptr;

void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category
        && qstrcmp(context.category, "vantor.clipboard") == 0)
        ++warnings;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

WarningCounter::WarningCounter()
{
    warnings = 0;
    previousHandler = qInstallMessageHandler(countWarnings);
}

WarningCounter::~WarningCounter()
{
    qInstallMessageHandler(previousHandler);
}

int WarningCounter::count() const
{
    return warnings;
}

} // namespace vantor::test
