#pragma once

#include <QObject>
#include <QStringList>

namespace kovrant::platform {

// One way of seeing programs start. Everything it reports arrives on the thread that owns
// it, from its event loop.
class ProgramWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // What already runs when the watch starts is not new; only what appears later is told.
    virtual void Start() = 0;
    virtual void Stop() = 0;

signals:
    // A program showed a new top-level window (or started, where windows cannot be seen):
    // the paths it may be linked by, its executable first (see ProgramPathsOf).
    void ProgramStarted(const QStringList& paths);
};

} // namespace kovrant::platform
