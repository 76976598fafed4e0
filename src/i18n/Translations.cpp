#include "i18n/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace vantor::i18n {

namespace {

// Marks the translator we installed, so that a second install replaces it.
const char* const translatorName = "vantor.i18n.catalogue";

void removeInstalled(QCoreApplication& app)
{
    auto* previous = app.findChild<QTranslator*>(QLatin1String(translatorName),
                                                 Qt::FindDirectChildrenOnly);
    if (!previous)
        return;
    QCoreApplication::removeTranslator(previous);
    delete previous;
}

} // namespace

QString catalogueLanguage(const QLocale& locale)
{
    // uiLanguages() honours LANGUAGE on Linux, so a German system with English preferred
    // for messages gets English.
    const QStringList preferred = locale.uiLanguages();
    const QLocale first = preferred.isEmpty() ? locale : QLocale(preferred.first());
    return first.language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("en");
}

bool install(QCoreApplication& app)
{
    return install(app, QLocale::system());
}

bool install(QCoreApplication& app, const QLocale& locale)
{
    removeInstalled(app);
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(translatorName));
    const QString file = QStringLiteral(":/i18n/vantor_") + catalogueLanguage(locale)
        + QStringLiteral(".qm");
    if (!translator->load(file) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace vantor::i18n
