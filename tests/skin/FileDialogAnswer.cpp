/*
 * Waits for the next file dialog by polling every 10 ms until the active modal widget is a
 * QFileDialog, then selects the path in it and accepts it.
 */
#include "FileDialogAnswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace kovrant::test {

void chooseInNextFileDialog(const QString& path) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files)
            return;
        poll->deleteLater();
        poll->stop();
        files->selectFile(path);
        // Accept is queued so the dialog closes from the event loop and not inside this timer
        // slot.
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    });
    poll->start();
}

} // namespace kovrant::test
