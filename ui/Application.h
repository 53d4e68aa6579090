#pragma once

#include <QApplication>

// Keeps an exception from crossing Qt's event loop: it is shown in a
// standard message box and the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;

    static void ShowException(const QString& message);
};
