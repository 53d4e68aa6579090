// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool Install(QCoreApplication& application, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder) && application.installTranslator(translator))
        return true;
    delete translator;
    return false;
}

}  // namespace

bool InstallTranslations(QCoreApplication& application) {
    // Qt's first, so that ours wins where both know a text.
    Install(application, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Built into the program, so that it needs no installed files and the tests find it too.
    return Install(application, QStringLiteral("life"), QStringLiteral(":/i18n"));
}
