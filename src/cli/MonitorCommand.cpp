/*
 * Watches the controller's arrival and removal signals and prints a line for each event. The model
 * of an arriving interface comes from a ModelMatcher and is remembered, so its removal prints the
 * same model. SIGINT and SIGTERM write to an eventfd from the signal handler, and a socket
 * notifier turns that into a quit of the event loop; an optional timer also quits it. enumerate
 * runs only after the connections are made, so interfaces already present are reported as
 * arrivals.
 */
#include "MonitorCommand.h"

#include "ModelMatcher.h"
#include "platform/hid/HidController.h"
#include "platform/posix/UniqueFd.h"

#include <QCoreApplication>
#include <QHash>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/eventfd.h>

#include <csignal>

namespace kovrant::cli {

using platform::HidDevice;

namespace {

// A global, since the signal handler can reach no other state.
int stopFd = -1;

extern "C" void requestStop(int) {
    const uint64_t one = 1;
    // Writing to an eventfd is async-signal-safe, unlike quitting the event loop from inside the
    // handler, so the quit happens later through the notifier.
    [[maybe_unused]] const ssize_t n = ::write(stopFd, &one, sizeof one);
}

QString describe(const HidDevice& device) {
    return QStringLiteral("%1 %2:%3")
        .arg(device.path())
        .arg(device.vendorId(), 4, 16, QLatin1Char('0'))
        .arg(device.productId(), 4, 16, QLatin1Char('0'));
}

} // namespace

int runMonitor(platform::HidController& controller, int seconds, QTextStream& out) {
    auto print = [&out](const char* what, const HidDevice& device, const QString& model) {
        out << what << ' ' << describe(device) << ' ' << model << '\n';
        out.flush();
    };
    ModelMatcher models(controller);
    // A device that is gone can no longer be asked who it is: it keeps the model it
    // arrived as.
    QHash<const HidDevice*, QString> arrivedAs;
    QObject::connect(&controller, &platform::HidController::deviceArrival, [&](HidDevice* device) {
        const QString model = models.modelOf(*device);
        arrivedAs.insert(device, model);
        print("attached", *device, model);
    });
    QObject::connect(&controller, &platform::HidController::deviceRemoval, [&](HidDevice* device) {
        // take removes the entry, so the hash does not keep devices that have gone; a device never
        // seen arriving prints an empty model.
        print("detached", *device, arrivedAs.take(device));
    });

    platform::UniqueFd stop(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    stopFd = stop.get();
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    QSocketNotifier stopNotifier(stop.get(), QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    if (seconds >= 0)
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);

    controller.enumerate();
    QCoreApplication::exec();
    // Default handlers are restored once the loop ends, and stopFd is cleared before the eventfd
    // closes at scope exit.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    stopFd = -1;
    return 0;
}

} // namespace kovrant::cli
