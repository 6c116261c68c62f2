#pragma once

#include "platform/hid/HidNode.h"
#include "platform/posix/UniqueFd.h"

#include <QString>

#include <hidapi.h>

#include <memory>

namespace kovrant::platform {

// An open hidraw node. Transfers go through hidapi on the UI thread; the reader
// thread reads its own descriptor of the node, so the two never share hidapi state,
// and an eventfd wakes it for shutdown.
//
// A feature transfer is one HIDIOCGFEATURE / HIDIOCSFEATURE ioctl, which blocks until the
// device answers; the kernel bounds it, which gives HidNode::FeatureTransferLimit: usbhid
// sends it as a control transfer with the USB core's 5 s timeout (ETIMEDOUT); Bluetooth
// (hidp) waits 5 s for a get-report answer and 10 s for a set-report handshake (EIO). The
// UI thread stays in the ioctl that long; no other transfer of the program can start
// meanwhile, since all of them run on that thread.
class HidrawNode : public HidNode {
public:
    // Answers nullptr with the reason in error.
    static std::unique_ptr<HidrawNode> open(const QString& path, QString& error);

    int getFeature(std::span<uint8_t> report) override;
    int setFeature(std::span<const uint8_t> report) override;
    int write(std::span<const uint8_t> report) override;
    int read(std::span<uint8_t> buffer) override;
    void interruptRead() override;

private:
    struct HidCloser {
        void operator()(hid_device* device) const { hid_close(device); }
    };

    HidrawNode(std::unique_ptr<hid_device, HidCloser> device, UniqueFd readFd, UniqueFd wakeFd);

    std::unique_ptr<hid_device, HidCloser> device_;
    UniqueFd readFd_;
    UniqueFd wakeFd_;
};

} // namespace kovrant::platform
