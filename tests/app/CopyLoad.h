#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vantor::test {

// What the history made of a copy load.
struct CopyLoadOutcome {
    int copies = 0;
    int stored = 0; // copies of the load found in the history, each counted once
    int missed = 0; // copies of the load never stored
    int duplicated = 0; // rows beyond the first for the same copy
    int outOfOrder = 0; // neighbouring rows stored in the reverse order of their copies
    double copiesPerSecond = 0; // the pace the copying client kept
    QString details; // the first missed and misordered copies, for the failure message

    bool isComplete() const { return missed == 0 && duplicated == 0 && outOfOrder == 0; }
    // Whether the copying client itself kept at least 90 % of `perSecond`. Where it could not
    // (a machine busy with other work), Vantor's reader, a process on the same starved CPUs,
    // may find a copy already replaced before it is scheduled: only what does not depend on
    // the pace (nothing twice, nothing out of order) is a fault then.
    bool keptPace(int perSecond) const { return copiesPerSecond >= 0.9 * perSecond; }
    QString summary() const;
};

// Another client copying distinct contents at a steady pace (xclip on X11, wl-copy on
// Wayland): texts, with an image every tenth copy and a file list every tenth copy
// in between, while `vantor toggle` opens and closes the panel and `vantor list` reads the
// history alongside. Each copy's client owns the clipboard when its start returns, so the
// copies take the clipboard in their order. Shared by the end-to-end tests (a short load) and
// the benchmark (the long one); it needs no test framework.
class CopyLoad {
public:
    enum class Client { Xclip, WlCopy };

    // The Vantor that runs with `environment` (its data folder `dataDir`) is the one loaded;
    // `program` is its executable, for the command line. Files of the load go to `workDir`.
    struct Target {
        QString program;
        QProcessEnvironment environment;
        QString dataDir;
    };
    CopyLoad(Target target, Client client, const QString& workDir);
    ~CopyLoad();

    // Makes `copies` copies at `perSecond`, the panel toggled and the history listed meanwhile.
    // False when a copying client failed to start (then the outcome says nothing).
    bool run(int copies, int perSecond);
    // Waits until every copy is in the history, at most `timeoutMs`, and compares.
    CopyLoadOutcome settle(int timeoutMs);

    // How many copies a load makes: $VANTOR_LOAD_COPIES (the benchmark's long form), else
    // `fallback`.
    static int copiesFromEnvironment(int fallback);

private:
    enum class Kind { Text, Image, FileList };
    static Kind kindOf(int index);
    bool copy(int index);
    void startAlongside();
    void stopAlongside();
    // The copy a history row stands for; -1 for rows of no copy of the load.
    int indexOf(const QJsonObject& clip) const;

    // `vantor ARGUMENTS` against the target; its standard output.
    QByteArray command(const QStringList& arguments) const;

    const Target m_target;
    const Client m_client;
    const QString m_workDir;
    int m_copies = 0;
    double m_seconds = 0;
    std::vector<std::unique_ptr<QProcess>> m_alongside;
};

} // namespace vantor::test
