#include "QuietFileDialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>

namespace {

class FolderWatch : public QObject {
public:
    FolderWatch(QFileDialog* dialog, QFileSystemModel* model) : QObject(dialog), dialog_(dialog), model_(model) {
        model_->setOption(QFileSystemModel::DontWatchForChanges, true);
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            model_->setOption(QFileSystemModel::DontWatchForChanges, false);
            // The folder read while hidden is read again, now with a watch.
            const QString folder = dialog_->directory().absolutePath();
            model_->setRootPath(QString());
            dialog_->setDirectory(folder);
        } else if (event->type() == QEvent::Hide) {
            model_->setOption(QFileSystemModel::DontWatchForChanges, true);
        }
        return false;
    }

private:
    QFileDialog* dialog_;
    QFileSystemModel* model_;
};

}  // namespace

void WatchFolderOnlyWhileShown(QFileDialog* dialog) {
    // A native dialog has no model of Qt's; the desktop's own dialog then decides.
    // Qt (checked with 6.4.2) gives no public access to the dialog's file
    // system model, so it is found among the dialog's children.
    if (auto* model = dialog->findChild<QFileSystemModel*>()) new FolderWatch(dialog, model);
}
