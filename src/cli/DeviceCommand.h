#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kovrant::platform {
class HidController;
}

namespace kovrant::cli {

struct DeviceCommandOptions {
    bool json = false;
    QString profile; // --profile as typed; empty when not given
    bool activate = false;
    QString from; // --from FILE; empty when not given
};

// Whether a word names a supported model ("RV31", "rv84-2"), case-insensitively.
bool isDeviceModel(const QString& word);

// The device commands of one model: "info", "read", "apply", "export N FILE",
// "import N FILE" and "reset N"; words are those after the model's name. Profiles are
// numbered 1 to 5 on the command line. Answers the exit code: 0 done, 1 failed, 2 usage.
int runDeviceCommand(platform::HidController& controller, const QString& model,
                     const QStringList& words, const DeviceCommandOptions& options,
                     QTextStream& out, QTextStream& err);

} // namespace kovrant::cli
