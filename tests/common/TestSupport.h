#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantor::test {

// Path of a file checked in under tests/, e.g. "clipboard/data/history-v1.sqlite".
QString sourcePath(const QString& relative);

// Path of a built artefact, e.g. "src/app/vantor".
QString binaryPath(const QString& relative);

struct ProgramOutput {
    int exitCode = -1; // -1 when it crashed or did not finish
    QString out;
    QString err;
};
// Runs a program to its end (at most `timeoutMs`), with its standard output and error apart.
ProgramOutput runProgram(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                         int timeoutMs = 60000);

// A fresh temporary directory that fails the test when it cannot be created.
QString makeTempDir(QTemporaryDir& dir);

} // namespace vantor::test
