#include "CopyLoad.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

#include <map>
#include <utility>

namespace vantor::test {

namespace {

const QString textPrefix = QStringLiteral("copy under load ");
const QString filePrefix = QStringLiteral("load-file-");
// Images are told apart by their width: this plus the copy's index.
constexpr int imageBaseWidth = 8;

QString payloadPath(const QString& workDir, int index)
{
    return workDir + QStringLiteral("/payload-%1").arg(index);
}

} // namespace

QString CopyLoadOutcome::summary() const
{
    return QStringLiteral("%1 copies at %2/s: %3 stored, %4 missed, %5 duplicated, %6 out of order")
        .arg(copies)
        .arg(copiesPerSecond, 0, 'f', 1)
        .arg(stored)
        .arg(missed)
        .arg(duplicated)
        .arg(outOfOrder)
        + (details.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(details));
}

CopyLoad::CopyLoad(Target target, Client client, const QString& workDir)
    : m_target(std::move(target))
    , m_client(client)
    , m_workDir(workDir)
{
}

CopyLoad::~CopyLoad()
{
    stopAlongside();
}

int CopyLoad::copiesFromEnvironment(int fallback)
{
    bool ok = false;
    const int copies = qEnvironmentVariableIntValue("VANTOR_LOAD_COPIES", &ok);
    return ok && copies > 0 ? copies : fallback;
}

CopyLoad::Kind CopyLoad::kindOf(int index)
{
    switch (index % 10) {
    case 3:
        return Kind::Image;
    case 8:
        return Kind::FileList;
    default:
        return Kind::Text;
    }
}

bool CopyLoad::run(int copies, int perSecond)
{
    m_copies = copies;
    QDir().mkpath(m_workDir + QStringLiteral("/files"));
    // Everything offered is made beforehand, so the pace is only the clients'.
    for (int i = 0; i < copies; ++i) {
        QFile payload(payloadPath(m_workDir, i));
        if (!payload.open(QIODevice::WriteOnly))
            return false;
        switch (kindOf(i)) {
        case Kind::Text:
            payload.write((textPrefix + QString::number(i)).toUtf8());
            break;
        case Kind::Image: {
            QImage image(imageBaseWidth + i, 6, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 7 % 360, 200, 200));
            image.save(&payload, "PNG");
            break;
        }
        case Kind::FileList: {
            const QString path = m_workDir + QStringLiteral("/files/") + filePrefix + QString::number(i);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("listed");
            payload.write(QUrl::fromLocalFile(path).toEncoded() + "\r\n");
            break;
        }
        }
    }

    startAlongside();
    QElapsedTimer clock;
    clock.start();
    const double interval = 1000.0 / perSecond;
    for (int i = 0; i < copies; ++i) {
        // The pace of the load: copy i is due at i intervals after the start.
        const qint64 due = qint64(i * interval);
        if (clock.elapsed() < due)
            QTest::qWait(int(due - clock.elapsed()));
        if (!copy(i)) {
            stopAlongside();
            return false;
        }
    }
    m_seconds = clock.elapsed() / 1000.0;
    stopAlongside();
    return true;
}

// Starts one copy's client and waits until it owns the clipboard: both clients fork and
// their first process ends once the copy is made.
bool CopyLoad::copy(int index)
{
    QStringList arguments;
    const Kind kind = kindOf(index);
    QString program;
    if (m_client == Client::Xclip) {
        program = QStringLiteral("xclip");
        const QString target = kind == Kind::Image ? QStringLiteral("image/png")
                               : kind == Kind::FileList ? QStringLiteral("text/uri-list")
                                                        : QStringLiteral("UTF8_STRING");
        arguments = {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target};
    } else {
        program = QStringLiteral("wl-copy");
        if (kind != Kind::Text)
            arguments = {QStringLiteral("--type"),
                         kind == Kind::Image ? QStringLiteral("image/png") : QStringLiteral("text/uri-list")};
    }
    QProcess client;
    client.setStandardInputFile(payloadPath(m_workDir, index));
    // The forked owner keeps what it inherited open: nothing to inherit.
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(program, arguments);
    return client.waitForFinished(10000) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

void CopyLoad::startAlongside()
{
    // Loops of the command line beside the copies; their pauses are the load's shape.
    const QStringList loops = {
        QStringLiteral("while :; do \"$0\" toggle; sleep 0.4; done"),
        QStringLiteral("while :; do \"$0\" list --limit 50 >/dev/null; sleep 0.2; done"),
    };
    for (const QString& loop : loops) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_target.environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(QStringLiteral("sh"), {QStringLiteral("-c"), loop, m_target.program});
        m_alongside.push_back(std::move(process));
    }
}

void CopyLoad::stopAlongside()
{
    for (const std::unique_ptr<QProcess>& process : m_alongside) {
        process->kill();
        process->waitForFinished(5000);
    }
    m_alongside.clear();
}

int CopyLoad::indexOf(const QJsonObject& clip) const
{
    const QString category = clip.value(QStringLiteral("category")).toString();
    const QString text = clip.value(QStringLiteral("text")).toString();
    bool ok = false;
    int index = -1;
    if (category == QLatin1String("image")) {
        const QString file = m_target.dataDir + QStringLiteral("/Images/")
                             + clip.value(QStringLiteral("imageFileName")).toString();
        index = QImageReader(file).size().width() - imageBaseWidth;
        ok = index >= 0;
    } else if (category == QLatin1String("file")) {
        const QString name = QFileInfo(text).fileName();
        if (name.startsWith(filePrefix))
            index = name.mid(filePrefix.size()).toInt(&ok);
    } else if (text.startsWith(textPrefix)) {
        index = text.mid(textPrefix.size()).toInt(&ok);
    }
    return ok && index < m_copies ? index : -1;
}

QByteArray CopyLoad::command(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(m_target.environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(m_target.program, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

CopyLoadOutcome CopyLoad::settle(int timeoutMs)
{
    CopyLoadOutcome outcome;
    outcome.copies = m_copies;
    outcome.copiesPerSecond = m_seconds > 0 ? m_copies / m_seconds : 0;
    const QString limit = QString::number(m_copies * 2 + 100);
    // Oldest first: the copies' indexes in the order of the history.
    std::vector<int> order;
    std::map<int, int> seen;
    const auto readHistory = [&] {
        const QJsonArray history =
            QJsonDocument::fromJson(command({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--limit"), limit}))
                .array();
        order.clear();
        seen.clear();
        for (qsizetype i = history.size() - 1; i >= 0; --i) {
            const int index = indexOf(history[i].toObject());
            if (index < 0)
                continue;
            order.push_back(index);
            ++seen[index];
        }
        return int(seen.size()) == m_copies;
    };
    // Incomplete after the time is what the outcome tells.
    [[maybe_unused]] const bool complete = QTest::qWaitFor(readHistory, timeoutMs);

    outcome.stored = int(seen.size());
    outcome.missed = m_copies - outcome.stored;
    for (const auto& [index, count] : seen)
        outcome.duplicated += count - 1;
    QStringList missed, misordered;
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i] < order[i - 1]) {
            ++outcome.outOfOrder;
            misordered.append(QStringLiteral("%1 after %2").arg(order[i]).arg(order[i - 1]));
        }
    }
    const auto kindName = [](Kind kind) {
        return kind == Kind::Image ? QStringLiteral("image") : kind == Kind::FileList ? QStringLiteral("files") : QStringLiteral("text");
    };
    for (int i = 0; i < m_copies; ++i) {
        if (!seen.contains(i))
            missed.append(QStringLiteral("%1 %2").arg(i).arg(kindName(kindOf(i))));
    }
    if (!missed.isEmpty())
        outcome.details += QStringLiteral("missed: ") + missed.mid(0, 10).join(QStringLiteral(", "));
    if (!misordered.isEmpty())
        outcome.details += (outcome.details.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("stored out of order: ")
                           + misordered.mid(0, 10).join(QStringLiteral(", "));
    return outcome;
}

} // namespace vantor::test
