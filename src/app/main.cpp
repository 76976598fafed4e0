#include "app/Application.h"
#include "cli/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.app"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOR_VERSION));

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!vantor::cli::isCommand(arguments))
        return vantor::runApplication(argc, argv);

    QCoreApplication app(argc, argv);
    return vantor::cli::run(arguments, stdout, stderr);
}
