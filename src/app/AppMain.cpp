// `vantor-app`: the background application, started by `vantor` without a command.
#include "app/Application.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.app"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOR_VERSION));
    return vantor::runApplication(argc, argv);
}
