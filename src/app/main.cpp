#include "cli/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOR_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return vantor::cli::run(arguments, stdout, stderr);
}
