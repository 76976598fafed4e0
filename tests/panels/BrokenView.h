#pragma once

// For tests of what the panel windows do when a view of theirs does not load.

#include "TestSupport.h"

#include <QQmlAbstractUrlInterceptor>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace vantor::test {

// A QML file that does not load.
inline QUrl brokenView()
{
    return QUrl::fromLocalFile(sourcePath(QStringLiteral("panels/data/BrokenView.qml")));
}

// Hands out the broken file in place of one view of the Vantor module, e.g. "Toast".
class BrokenViewInterceptor : public QQmlAbstractUrlInterceptor {
public:
    explicit BrokenViewInterceptor(const QString& view) : m_file(QLatin1Char('/') + view + QStringLiteral(".qml")) {}

    QUrl intercept(const QUrl& url, DataType) override
    {
        return url.scheme() == QStringLiteral("qrc") && url.path().endsWith(m_file) ? brokenView() : url;
    }

private:
    QString m_file;
};

// The panels' lines in the log while it lives.
class PanelLog {
public:
    PanelLog() { s_previous = qInstallMessageHandler(&PanelLog::record); }
    ~PanelLog()
    {
        qInstallMessageHandler(s_previous);
        s_lines.clear();
    }
    PanelLog(const PanelLog&) = delete;
    PanelLog& operator=(const PanelLog&) = delete;

    qsizetype count(const QString& part) const
    {
        return std::count_if(s_lines.cbegin(), s_lines.cend(), [&](const QString& line) { return line.contains(part); });
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category != nullptr && qstrcmp(context.category, "vantor.panels") == 0)
            s_lines.append(message);
        s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

} // namespace vantor::test
