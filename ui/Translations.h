// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Installs into the application the program's translation for the system's languages (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), and Qt's own for its standard dialogs where Qt's translations are
// installed. Where there is none for those languages (English, the C locale) every text stays as
// the source writes it. Returns whether the program's own translation was found.
bool InstallTranslations(QCoreApplication& application);
