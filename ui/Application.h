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
    static void Describe();
    // One reverse-DNS name for the desktop entry, the icon, the metadata and,
    // on Wayland, the window's application id.
    static constexpr const char* Id = "io.github.fadingtails.Life";

    static void ShowException(const QString& message);
};
