#pragma once

#include "platform/hid/HidBackend.h"

#include <atomic>
#include <memory>

namespace kovrant::cli {

// Counts the transfers that failed at the node, so a command can tell the user that an
// operation did not fully reach the device: device operations answer no result of their
// own, and the device object keeps going (or stops) quietly on a failure.
struct TransferFailures {
    std::atomic<int> count{0};
};

// A backend that hands out its inner backend's nodes with every feature and output
// transfer watched. Enumeration, access hints and change notices pass through unchanged.
class WatchedHidBackend final : public platform::HidBackend {
    Q_OBJECT
public:
    WatchedHidBackend(std::unique_ptr<platform::HidBackend> inner,
                      std::shared_ptr<TransferFailures> failures);

    platform::HidBackend& inner() { return *inner_; }

    std::vector<platform::HidNodeInfo> enumerate() override;
    std::unique_ptr<platform::HidNode> open(const platform::HidNodeInfo& node,
                                            QString& error) override;
    QString accessHint() const override;

private:
    std::unique_ptr<platform::HidBackend> inner_;
    std::shared_ptr<TransferFailures> failures_;
};

} // namespace kovrant::cli
