/*
 * Opens a hidraw node twice: a hidapi handle carries feature and output transfers, and a separate
 * non-blocking descriptor carries input reports. read() polls that descriptor together with an
 * eventfd, so interruptRead() from another thread can end a blocked read.
 */
#include "HidrawNode.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>

#include <cerrno>
#include <cstring>

namespace kovrant::platform {

std::unique_ptr<HidrawNode> HidrawNode::open(const QString& path, QString& error) {
    const QByteArray nativePath = path.toLocal8Bit();
    std::unique_ptr<hid_device, HidCloser> device(hid_open_path(nativePath.constData()));
    if (!device) {
        // errno is saved before building the message, which could overwrite it.
        const int err = errno;
        error = err == EACCES || err == EPERM
                    ? QStringLiteral("no permission to open %1").arg(path)
                    : QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
        return nullptr;
    }
    // Non-blocking, so a read after poll() cannot hang when the readiness it saw is gone by then.
    UniqueFd readFd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    UniqueFd wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!readFd || !wakeFd) {
        error = QStringLiteral("cannot open %1 for reading: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    return std::unique_ptr<HidrawNode>(
        new HidrawNode(std::move(device), std::move(readFd), std::move(wakeFd)));
}

HidrawNode::HidrawNode(std::unique_ptr<hid_device, HidCloser> device, UniqueFd readFd,
                       UniqueFd wakeFd)
    : device_(std::move(device))
    , readFd_(std::move(readFd))
    , wakeFd_(std::move(wakeFd)) {}

int HidrawNode::getFeature(std::span<uint8_t> report) {
    return hid_get_feature_report(device_.get(), report.data(), report.size());
}

int HidrawNode::setFeature(std::span<const uint8_t> report) {
    return hid_send_feature_report(device_.get(), report.data(), report.size());
}

int HidrawNode::write(std::span<const uint8_t> report) {
    return hid_write(device_.get(), report.data(), report.size());
}

int HidrawNode::read(std::span<uint8_t> buffer) {
    for (;;) {
        pollfd fds[2] = {{readFd_.get(), POLLIN, 0}, {wakeFd_.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return ReadFailed;
        }
        // The wake is checked before input, so shutdown wins over pending data; the eventfd is
        // never drained, so every later read() also returns ReadInterrupted.
        if (fds[1].revents & POLLIN)
            return ReadInterrupted;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return ReadFailed;
        // Wakes with nothing to read, such as POLLPRI, just poll again.
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t n = ::read(readFd_.get(), buffer.data(), buffer.size());
        if (n > 0)
            return int(n);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        return ReadFailed; // ENODEV, or end of file: the device went away
    }
}

void HidrawNode::interruptRead() {
    // An eventfd takes writes of exactly 8 bytes.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_.get(), &one, sizeof one);
}

} // namespace kovrant::platform
