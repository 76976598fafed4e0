#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace vantor::i18n {

// The catalogue that serves a locale: "de" when the preferred user-interface language is
// German (any region), else "en".
QString catalogueLanguage(const QLocale& locale);

// Loads the catalogue for the system locale and installs it in `app`, replacing one that an
// earlier call installed. False when the catalogue could not be loaded.
bool install(QCoreApplication& app);
bool install(QCoreApplication& app, const QLocale& locale);

} // namespace vantor::i18n
