// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <QMessageBox>
#include <exception>

#include "Translations.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    Describe();
    InstallTranslations(*this);
    // On Wayland the window's application id, which finds the desktop entry and its icon.
    setDesktopFileName(QStringLiteral(LIFE_APPLICATION_ID));
}

void Application::Describe() {
    QCoreApplication::setApplicationName(QStringLiteral("life"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIFE_VERSION));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

void Application::ShowException(const QString& message) {
    QMessageBox::critical(activeWindow(), applicationName(), message);
}
