// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// Keeps an exception from crossing Qt's event loop: it is shown in a
// standard message box and the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The program's name and version, also before an application object exists.
    static void describe();

    static void showException(const QString& message);
};
