// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <QMessageBox>
#include <exception>

#include "Translations.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    describe();
    InstallTranslations(*this);
    // On Wayland the window's application id, which finds the desktop entry and its icon.
    setDesktopFileName(QStringLiteral(LIFE_APPLICATION_ID));
}

void Application::describe() {
    QCoreApplication::setApplicationName(QStringLiteral("life"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIFE_VERSION));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showException(QString());
    }
    return false;
}

void Application::showException(const QString& message) {
    QMessageBox::critical(activeWindow(), applicationName(), message);
}
