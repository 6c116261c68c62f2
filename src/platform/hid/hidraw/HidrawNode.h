#pragma once

#include "../HidNode.h"
#include "posix/UniqueFd.h"

#include <hidapi.h>

#include <QString>

#include <memory>

namespace kovrant::platform {

// An open hidraw node. Transfers go through hidapi on the UI thread; the reader
// thread reads its own descriptor of the node, so the two never share hidapi state,
// and an eventfd wakes it for shutdown.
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
