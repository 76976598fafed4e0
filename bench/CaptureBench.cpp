// Measures the capture path of the running application against a real X server:
//   - copy by another client -> row stored (p50/p95 over many copies), the other client
//     being this program and xclip
//   - the longest main-thread stall while a 30 MB PNG is captured
//   - hostile copies: a 200 MB text and a 20,000 x 20,000 PNG that compresses to a small
//     file; the longest main-thread stall and the peak resident memory while each is handled
//   - idle CPU and wake-ups per second of every thread over 60 s, and resident memory,
//     with 500 clips in the history
//   - what telling secrets by their content adds to the capture of a 2 MiB text (p50/p99),
//     for texts that make each of its scans work hardest
// The application's main thread is probed with D-Bus calls it answers itself; a slow
// answer is a stalled event loop.

#include "BenchSupport.h"
#include "clipboard/ClipStore.h"
#include "clipboard/SecretRecognizer.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QBuffer>
#include <QMap>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <functional>
#include <cstdio>
#include <unistd.h>

namespace {

using vantor::bench::residentKiB;

struct Percentiles {
    double p50;
    double p95;
    double max;
};

Percentiles percentiles(QList<double> values)
{
    if (values.isEmpty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[qsizetype(q * double(values.size() - 1))]; };
    return {at(0.5), at(0.95), values.last()};
}

qint64 rowCount(const QString& database)
{
    sqlite3* db = nullptr;
    qint64 count = -1;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM clip", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Context switches (voluntary and involuntary) of each thread of `pid`, by thread id: each is
// a wake-up of that thread.
struct ThreadSwitches {
    QString name;
    qint64 switches = 0;
};

QMap<QString, ThreadSwitches> threadSwitches(qint64 pid)
{
    QMap<QString, ThreadSwitches> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ThreadSwitches thread;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                thread.name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                thread.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        threads.insert(tid, thread);
    }
    return threads;
}

void printWakeups(const QMap<QString, ThreadSwitches>& before, const QMap<QString, ThreadSwitches>& after, int seconds)
{
    qint64 total = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const qint64 woken = it->switches - before.value(it.key()).switches;
        total += woken;
        std::printf("  thread %-7s %-18s %7.2f wake-ups/s\n", qPrintable(it.key()), qPrintable(it->name),
                    double(woken) / seconds);
    }
    std::printf("idle wake-ups over %d s, whole process (%lld threads): %.2f /s  (goal <= 1 /s)\n", seconds,
                qlonglong(after.size()), double(total) / seconds);
}

// Copies `text` with xclip and waits until the history has one more row. Returns the time
// from handing xclip its input to the stored row, and from the owner change (as this
// program's clipboard saw it) to the stored row; negative on a time-out.
std::pair<double, double> xclipCopyLatency(const QString& database, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QElapsedTimer sinceOwnerChange;
    const QMetaObject::Connection watch = QObject::connect(clipboard, &QClipboard::changed, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !sinceOwnerChange.isValid())
            sinceOwnerChange.start();
    });
    const qint64 before = rowCount(database);
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    xclip.waitForStarted();
    xclip.write(text.toUtf8());
    QElapsedTimer sinceInput;
    sinceInput.start();
    xclip.closeWriteChannel();
    while (rowCount(database) == before && sinceInput.elapsed() < 3000)
        QTest::qWait(1);
    const double fromInput = double(sinceInput.nsecsElapsed()) / 1e6;
    const double fromOwnerChange = sinceOwnerChange.isValid() ? double(sinceOwnerChange.nsecsElapsed()) / 1e6 : -1;
    QObject::disconnect(watch);
    xclip.waitForFinished(3000); // xclip forks to serve the selection and its first process ends
    return {sinceInput.elapsed() < 3000 ? fromInput : -1, fromOwnerChange};
}

double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(' ');
    // utime and stime are fields 14 and 15 (1-based); the command name holds no spaces here.
    return double(fields.value(13).toLongLong() + fields.value(14).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

QByteArray bigPng(int targetBytes)
{
    // Noise does not compress, so the PNG is about as large as the raw pixels.
    const int side = int(std::sqrt(double(targetBytes) / 4.0));
    QImage image(side, side, QImage::Format_ARGB32);
    quint32 state = 2463534242u;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = state;
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return png;
}

// A PNG of width x height black grey pixels, compressed as one zlib stream row by row: about
// a thousandth of the pixel count in bytes.
QByteArray blankPng(quint32 width, quint32 height)
{
    const auto chunk = [](QByteArray& png, const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        char length[4];
        qToBigEndian(quint32(data.size()), length);
        char crc[4];
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc);
        png += QByteArray(length, 4) + body + QByteArray(crc, 4);
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bit depth; colour type 0 (grey), the rest 0
    QByteArray compressed;
    z_stream stream {};
    deflateInit(&stream, 9);
    const QByteArray row(qsizetype(width) + 1, '\0'); // filter byte, then the pixels
    char out[1 << 16];
    for (quint32 y = 0; y < height; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", {});
    return png;
}

// Probes the application's main thread with D-Bus calls it answers itself, and samples its
// resident memory, on a thread of its own with its own bus connection, so that serving a
// big clipboard content here does not slow the probe.
class MainThreadProbe {
public:
    MainThreadProbe(const QString& busAddress, qint64 pid)
        : m_pid(pid)
        , m_thread([this, busAddress] { run(busAddress); })
    {
    }
    ~MainThreadProbe() { stop(); }

    // From now on, samples count as "during".
    void mark()
    {
        QMutexLocker locker(&m_mutex);
        m_marker = m_roundTrips.size();
        m_peakKiB = 0;
    }
    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    Percentiles idle() const { return percentiles(m_roundTrips.mid(0, m_marker)); }
    Percentiles during() const { return percentiles(m_roundTrips.mid(m_marker)); }
    qsizetype probesDuring() const { return m_roundTrips.size() - m_marker; }
    qint64 peakKiB() const { return m_peakKiB; }

private:
    void run(const QString& busAddress)
    {
        QDBusConnection probeBus = QDBusConnection::connectToBus(busAddress, QStringLiteral("probe"));
        const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("app.vantor.Vantor"), QStringLiteral("/app/vantor/Vantor"),
                                                                 QStringLiteral("app.vantor.Vantor"), QStringLiteral("reopen"));
        while (m_running) {
            QElapsedTimer timer;
            timer.start();
            probeBus.call(call, QDBus::Block, 10000);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            const qint64 resident = residentKiB(m_pid);
            QMutexLocker locker(&m_mutex);
            m_roundTrips.append(ms);
            m_peakKiB = std::max(m_peakKiB, resident);
            locker.unlock();
            QThread::msleep(2);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    }

    const qint64 m_pid;
    std::atomic<bool> m_running = true;
    QMutex m_mutex;
    QList<double> m_roundTrips;
    qsizetype m_marker = 0;
    qint64 m_peakKiB = 0;
    std::thread m_thread;
};

// Offers `mime` from this program and waits until the history has one more row: the content
// itself, or, with `marker`, a small text copied 1.5 s later (the application handles one
// content after another, so by then the first one has been dealt with). Prints the time, the
// main thread's stall and the resident memory above idle.
void measureCopy(const char* what, QMimeData* mime, bool marker, const QString& database, const QString& busAddress,
                 qint64 pid)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const qint64 before = rowCount(database);
    const qint64 idleKiB = residentKiB(pid);
    MainThreadProbe probe(busAddress, pid);
    QTest::qWait(500);
    probe.mark();
    QElapsedTimer timer;
    timer.start();
    clipboard->setMimeData(mime);
    if (marker) {
        QTest::qWait(1500); // long enough for the application to start reading the first
        clipboard->setText(QStringLiteral("marker after %1").arg(QString::fromLatin1(what)));
    }
    while (rowCount(database) == before && timer.elapsed() < 60000)
        QTest::qWait(5);
    const double handledMs = double(timer.elapsed());
    QTest::qWait(300);
    probe.stop();
    const Percentiles idle = probe.idle();
    const Percentiles during = probe.during();
    std::printf("%s: %s stored after %.0f ms, %lld rows added (goal 1); main-thread probe idle p50 %.2f ms, during p50 "
                "%.2f ms, max %.2f ms (%lld probes) (goal stall <= 16 ms); resident %.1f MB before, peak %.1f MB above it "
                "(goal < 100 MB)\n",
                what, marker ? "marker" : "row", handledMs, qlonglong(rowCount(database) - before), idle.p50, during.p50,
                during.max, qlonglong(probe.probesDuring()), double(idleKiB) / 1024.0,
                double(std::max<qint64>(probe.peakKiB() - idleKiB, 0)) / 1024.0);
}

} // namespace

// 2 MiB texts without a secret: prose, settings lines, digit groups, base64, token-like words.
QList<std::pair<const char*, QString>> recognitionTexts()
{
    constexpr qsizetype size = 2 * 1024 * 1024;
    const auto filled = [](const QString& unit) { return unit.repeated(size / unit.size() + 1).left(size); };
    return {
        {"prose", filled(QStringLiteral("Please reset your password before Friday, the token expires. "))},
        {"settings lines", filled(QStringLiteral("PASSWORD_MIN_LENGTH=12\nTOKEN_URL=https://a.example/t?x=1\n"))},
        {"digit groups", filled(QStringLiteral("4111 1111 1111 1112 "))},
        {"base64", filled(QStringLiteral("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9Qz0AEYBxVSF"))},
        {"token-like words", filled(QStringLiteral("sk-a ghp_b AKIAABCDEFGH eyJhb.x.y ://u@h "))},
    };
}

void measureRecognition(bool quick)
{
    const int rounds = quick ? 50 : 500;
    for (const auto& [what, text] : recognitionTexts()) {
        QList<double> times;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            const auto kind = vantor::SecretRecognizer::recognize(text, vantor::allCases<vantor::SecretKind>());
            times.append(double(timer.nsecsElapsed()) / 1e6);
            if (kind)
                std::printf("secret recognition: the %s text was taken for a secret\n", what);
        }
        std::sort(times.begin(), times.end());
        std::printf("secret recognition of a 2 MiB text (%s): p50 %.3f ms, p99 %.3f ms  (goal p99 <= 1 ms)\n", what,
                    times[times.size() / 2], times[qsizetype(0.99 * double(times.size() - 1))]);
    }
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString vantor = QStringLiteral(VANTOR_BINARY);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    measureRecognition(quick);
    QTemporaryDir dir;
    const QString dataDir = dir.path() + QStringLiteral("/data");
    const QString database = dataDir + QStringLiteral("/history.sqlite");
    {
        vantor::ClipStore store(dataDir);
        for (int i = 0; i < 500; ++i) {
            vantor::ClipItem item;
            item.text = QStringLiteral("history entry %1 ").arg(i).repeated(8);
            item.createdAt = QDateTime::currentDateTimeUtc().addSecs(-10 * i);
            item.isPinned = i % 20 == 0;
            store.insert(item);
        }
    }

    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    bus.waitForReadyRead(10000);
    const QString busAddress = QString::fromUtf8(bus.readLine()).trimmed();
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, QStringLiteral("bench"));

    // A user past the first-run walkthrough, whose window would count in the memory figures.
    QDir().mkpath(dir.path() + QStringLiteral("/config"));
    QFile settings(dir.path() + QStringLiteral("/config/settings.json"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(R"({"onboardingCompleted": {"bool": true}})");
    settings.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOR_DATA_DIR"), dataDir);
    env.insert(QStringLiteral("VANTOR_CONFIG_DIR"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(vantor, {});
    if (!QTest::qWaitFor([&] { return connection.interface()->isServiceRegistered(QStringLiteral("app.vantor.Vantor")).value(); }, 20000)) {
        std::fprintf(stderr, "vantor did not start\n");
        return 1;
    }
    const qint64 pid = process.processId();
    QTest::qWait(1000);

    // Copy -> stored.
    QClipboard* clipboard = QGuiApplication::clipboard();
    QList<double> latencies;
    const int copies = quick ? 10 : 60;
    for (int i = 0; i < copies; ++i) {
        const qint64 before = rowCount(database);
        QElapsedTimer timer;
        timer.start();
        clipboard->setText(QStringLiteral("latency probe %1").arg(i));
        while (rowCount(database) == before && timer.elapsed() < 3000)
            QTest::qWait(2);
        latencies.append(double(timer.nsecsElapsed()) / 1e6);
        QTest::qWait(50 + (i * 37) % 250); // spread the copies over the poll phase
    }
    const Percentiles latency = percentiles(latencies);
    std::printf("copy by this program -> row stored (%d copies): p50 %.1f ms, p95 %.1f ms, max %.1f ms  "
                "(goal p50 <= 10 ms, p95 <= 20 ms)\n",
                copies, latency.p50, latency.p95, latency.max);

    QList<double> fromInput;
    QList<double> fromOwnerChange;
    for (int i = 0; i < copies; ++i) {
        const auto [input, ownerChange] = xclipCopyLatency(database, QStringLiteral("xclip probe %1").arg(i));
        if (input >= 0)
            fromInput.append(input);
        if (input >= 0 && ownerChange >= 0)
            fromOwnerChange.append(ownerChange);
        QTest::qWait(50 + (i * 37) % 250);
    }
    if (!fromInput.isEmpty()) {
        const Percentiles input = percentiles(fromInput);
        std::printf("copy by xclip -> row stored (%lld of %d copies): from xclip's input p50 %.1f ms, p95 %.1f ms, "
                    "max %.1f ms (xclip's start-up included)\n",
                    qlonglong(fromInput.size()), copies, input.p50, input.p95, input.max);
    }
    if (!fromOwnerChange.isEmpty()) {
        const Percentiles owner = percentiles(fromOwnerChange);
        std::printf("copy by xclip -> row stored: from the owner change p50 %.1f ms, p95 %.1f ms, max %.1f ms  "
                    "(goal p50 <= 10 ms, p95 <= 20 ms)\n",
                    owner.p50, owner.p95, owner.max);
    }

    const qint64 residentBeforeImage = residentKiB(pid);

    // Main-thread stall while a 30 MB PNG is captured.
    const QByteArray png = bigPng(30 * 1024 * 1024);
    {
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), png);
        const QByteArray what = QByteArray::number(double(png.size()) / 1e6, 'f', 1) + " MB PNG";
        measureCopy(what.constData(), mime, false, database, busAddress, pid);
    }
    const qint64 residentAfterImage = residentKiB(pid);

    // Hostile copies.
    {
        auto* text = new QMimeData;
        text->setData(QStringLiteral("text/plain;charset=utf-8"), QByteArray(200 * 1000 * 1000, 't'));
        measureCopy("200 MB text", text, true, database, busAddress, pid);
    }
    {
        auto* bomb = new QMimeData;
        const QByteArray bombPng = blankPng(20'000, 20'000);
        bomb->setData(QStringLiteral("image/png"), bombPng);
        std::printf("20000 x 20000 PNG: %.2f MB encoded, %.0f MB decoded\n", double(bombPng.size()) / 1e6, 20'000.0 * 20'000.0 * 4 / 1e6);
        measureCopy("20000 x 20000 PNG", bomb, true, database, busAddress, pid);
    }

    // Idle.
    clipboard->setText(QStringLiteral("settle"));
    QTest::qWait(2000);
    const int idleSeconds = quick ? 10 : 60;
    const double cpuBefore = cpuSeconds(pid);
    const QMap<QString, ThreadSwitches> switchesBefore = threadSwitches(pid);
    QThread::sleep(idleSeconds);
    const QMap<QString, ThreadSwitches> switchesAfter = threadSwitches(pid);
    const double cpuAfter = cpuSeconds(pid);
    std::printf("idle CPU over %d s with 500+ clips: %.3f %%  (goal <= 0.2 %%)\n", idleSeconds,
                100.0 * (cpuAfter - cpuBefore) / idleSeconds);
    printWakeups(switchesBefore, switchesAfter, idleSeconds);
    std::printf("resident memory with 500 clips: %.1f MB before the 30 MB image, %.1f MB after it, %.1f MB at the end  (goal <= 60 MB)\n",
                double(residentBeforeImage) / 1024.0, double(residentAfterImage) / 1024.0, double(residentKiB(pid)) / 1024.0);

    process.terminate();
    process.waitForFinished(10000);
    bus.terminate();
    bus.waitForFinished();
    return 0;
}
