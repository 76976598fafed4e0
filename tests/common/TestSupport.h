#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vantor::test {

// Path of a file checked in under tests/, e.g. "clipboard/data/history-v1.sqlite".
QString sourcePath(const QString& relative);

// Path of a built artefact, e.g. "src/app/vantor".
QString binaryPath(const QString& relative);

// A fresh temporary directory that fails the test when it cannot be created.
QString makeTempDir(QTemporaryDir& dir);

} // namespace vantor::test
