/*
 * Implements the settings test helpers: gtest printing of SettingValue, NaN-aware comparison, raw
 * file reading and writing, event-loop waiting, test-name cleanup and a scoped count of
 * "vantor.settings" warnings. The counter installs a message handler for its lifetime. That
 * handler counts matching warnings in file-level state and forwards every message to the handler
 * it replaced. Because the count and saved handler are single globals, only one counter should be
 * alive at a time.
 */
#include "SettingsTestSupport.h"

#include <QFile>
#include <QTest>

#include <cctype>
#include <cstdio>
#include <cmath>

void PrintTo(const vantor::SettingValue& value, std::ostream* os)
{
    // Prefixes each value with its kind, so that int64 1 and bool true look different in failure
    // messages. List items are joined with '|', and any kind not matched above is printed as a
    // list.
    std::visit(
        [os](const auto& v) {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, bool>)
                *os << "bool " << (v ? "true" : "false");
            else if constexpr (std::is_same_v<Kind, qint64>)
                *os << "int64 " << v;
            else if constexpr (std::is_same_v<Kind, quint64>)
                *os << "uint64 " << v;
            else if constexpr (std::is_same_v<Kind, double>)
                *os << "double " << v;
            else if constexpr (std::is_same_v<Kind, QString>)
                *os << "string \"" << v.toStdString() << '"';
            else
                *os << "stringList [" << v.join(QStringLiteral("|")).toStdString() << ']';
        },
        value);
}

namespace vantor::test {

namespace {

// Shared by the counter and the handler. A second counter would reset this same count and later
// restore the first counter's handler.
int warningCount = 0;
QtMessageHandler previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Counts only warnings whose category is exactly "vantor.settings", guarding against a null
    // category. Every message is still forwarded, so normal log output is unchanged.
    if (type == QtWarningMsg && context.category && qstrcmp(context.category, "vantor.settings") == 0)
        ++warningCount;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool sameSetting(const SettingValue& a, const SettingValue& b)
{
    // Only the pair of two NaNs is special-cased. Any other pair goes through the variant's ==,
    // which is false whenever the kinds differ.
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x && y && std::isnan(*x) && std::isnan(*y))
        return true;
    return a == b;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal failure here returns only from this helper, so callers carry on unless they check
    // for it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void replaceFile(const QString& path, const QByteArray& bytes)
{
    // The temporary file sits beside path, so the rename stays within one directory.
    const QString incoming = path + QStringLiteral(".incoming");
    writeBytes(incoming, bytes);
    ASSERT_EQ(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()), 0)
        << path.toStdString();
}

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 60'000);
}

std::string testName(const char* description)
{
    std::string name = description;
    for (char& ch : name) {
        // For example, "int64 min" becomes "int64_min". The cast to unsigned char keeps bytes of
        // UTF-8 text from reaching isalnum as negative values.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

SettingsWarningCounter::SettingsWarningCounter()
{
    // Resets the count and keeps the replaced handler, both to forward messages to and to restore
    // on destruction.
    warningCount = 0;
    previousHandler = qInstallMessageHandler(countingHandler);
}

SettingsWarningCounter::~SettingsWarningCounter()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

int SettingsWarningCounter::count() const
{
    return warningCount;
}

} // namespace vantor::test
