// `vantor-app`: the background application, started by `vantor` without a command. `vantor
// --version` and `vantor doctor` run here too: they ask the desktop backends, which the
// command line does not load.
#include "app/Application.h"
#include "app/Doctor.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantor.app"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOR_VERSION));
    const bool version = argc == 2 && std::strcmp(argv[1], "--version") == 0;
    const bool doctor = argc == 2 && std::strcmp(argv[1], "doctor") == 0;
    if (version || doctor) {
        const QCoreApplication app(argc, argv);
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        return version ? vantor::printVersion(environment, stdout) : vantor::runDoctor(environment, stdout);
    }
    return vantor::runApplication(argc, argv);
}
