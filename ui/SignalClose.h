// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// While it lives, SIGTERM, SIGINT and SIGHUP act as a close request to every
// window of the program: a run in progress stops, an open dialog is
// cancelled, and the event loop ends as when the user closes the window. A
// signal that was ignored when it was made stays ignored. The signal handler
// only writes a byte to a pipe; the work is done in the event loop. Make one
// at a time: the handler is process-wide.
class CloseOnSignals : public QObject {
    Q_OBJECT
public:
    explicit CloseOnSignals(QObject* parent = nullptr);
    ~CloseOnSignals() override;

private:
    void drain();
    QSocketNotifier* notifier_ = nullptr;
};
