#include "MonitorCommand.h"

#include "hid/HidController.h"
#include "posix/UniqueFd.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/eventfd.h>

namespace kovrant::cli {

using platform::HidDevice;

namespace {

int stopFd = -1;

extern "C" void requestStop(int) {
    const uint64_t one = 1;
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
    auto print = [&out](const char* what, const HidDevice& device) {
        out << what << ' ' << describe(device) << '\n';
        out.flush();
    };
    QObject::connect(&controller, &platform::HidController::deviceArrival,
                     [&](HidDevice* device) { print("attached", *device); });
    QObject::connect(&controller, &platform::HidController::deviceRemoval,
                     [&](HidDevice* device) { print("detached", *device); });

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
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    stopFd = -1;
    return 0;
}

} // namespace kovrant::cli
