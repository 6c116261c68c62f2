/*
 * Wraps an HID backend so that every node it opens counts failed or short transfers into a shared
 * TransferFailures counter. WatchedHidBackend passes enumeration, access hints and change signals
 * straight to the inner backend and wraps each opened node in a WatchedNode. Every WatchedNode
 * holds a shared pointer to the same counter, so the counter stays valid for as long as any node
 * or the backend lives, and a command can read it after its operations.
 */
#include "TransferWatch.h"

namespace kovrant::cli {

namespace {

class WatchedNode final : public platform::HidNode {
public:
    WatchedNode(std::unique_ptr<platform::HidNode> inner,
                std::shared_ptr<TransferFailures> failures)
        : inner_(std::move(inner))
        , failures_(std::move(failures)) {}

    int getFeature(std::span<uint8_t> report) override {
        // A get counts as failed unless it fills the whole buffer it was given.
        return watch(inner_->getFeature(report), report.size());
    }
    int setFeature(std::span<const uint8_t> report) override {
        // A wanted size of 0 means only a negative result counts for a set.
        return watch(inner_->setFeature(report), 0);
    }
    int write(std::span<const uint8_t> report) override {
        return watch(inner_->write(report), report.size());
    }
    // Input reads and their interruption pass through uncounted.
    int read(std::span<uint8_t> buffer) override { return inner_->read(buffer); }
    void interruptRead() override { inner_->interruptRead(); }

private:
    // A short output report fails its command, and a short feature answer is no data;
    // a feature write may be taken shorter, as the device answered it.
    int watch(int moved, size_t wanted) {
        if (moved < 0 || size_t(moved) < wanted)
            ++failures_->count;
        return moved;
    }

    std::unique_ptr<platform::HidNode> inner_;
    std::shared_ptr<TransferFailures> failures_;
};

} // namespace

WatchedHidBackend::WatchedHidBackend(std::unique_ptr<platform::HidBackend> inner,
                                     std::shared_ptr<TransferFailures> failures)
    : inner_(std::move(inner))
    , failures_(std::move(failures)) {
    // Relays the inner backend's change signal as this backend's own, so listeners connected to
    // the wrapper still hear it.
    connect(inner_.get(), &platform::HidBackend::changed, this, &platform::HidBackend::changed);
}

std::vector<platform::HidNodeInfo> WatchedHidBackend::enumerate() {
    return inner_->enumerate();
}

std::unique_ptr<platform::HidNode> WatchedHidBackend::open(const platform::HidNodeInfo& node,
                                                           QString& error) {
    std::unique_ptr<platform::HidNode> opened = inner_->open(node, error);
    // A failed open passes the inner error through and is not counted.
    if (!opened)
        return nullptr;
    return std::make_unique<WatchedNode>(std::move(opened), failures_);
}

QString WatchedHidBackend::accessHint() const {
    return inner_->accessHint();
}

} // namespace kovrant::cli
