// Prints one translated text after installing the catalogue for the locale given by the
// environment, so that tests can start it with LANG, LC_ALL and LANGUAGE of their choosing.
#include "i18n/Translations.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!vantor::i18n::install(app))
        return 1;
    std::printf("%s\n", qtTrId("clip.image.title").toUtf8().constData());
    return 0;
}
