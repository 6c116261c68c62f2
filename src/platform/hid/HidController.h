#pragma once

#include "HidBackend.h"
#include "HidDevice.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace kovrant::platform {

struct HidNodeConnection;

// Enumerates HID interfaces, tells of every change on the UI thread, lends interfaces
// to one owner at a time, and reads input reports of lent interfaces on one thread per
// node, handing them to the UI thread in arrival order.
class HidController : public QObject {
    Q_OBJECT
public:
    explicit HidController(std::unique_ptr<HidBackend> backend, QObject* parent = nullptr);
    ~HidController() override;

    HidBackend& backend() { return *backend_; }

    // Brings the interface list up to date with the backend; emits deviceChange() when
    // anything arrived or went. Backend notifications call it too.
    void enumerate();

    // Plugged-in interfaces in enumeration order.
    std::vector<HidDevice*> devices() const;

    using MatchCallback = std::function<bool(HidDevice&)>;
    // Offers each free plugged-in interface to match in order and lends out the first
    // it accepts (its node opened and read from), or answers nullptr.
    HidDevice* checkOutByCallback(const MatchCallback& match);
    // Returns a lent interface; an interface whose device is gone is destroyed here.
    void checkIn(HidDevice* device);

signals:
    void deviceChange();
    void deviceArrival(kovrant::platform::HidDevice* device);
    // Emitted while the interface is still valid; a lent one stays valid until check-in.
    void deviceRemoval(kovrant::platform::HidDevice* device);
    // data excludes the report id byte.
    void deviceData(kovrant::platform::HidDevice* device, quint8 reportId, const QByteArray& data);

private:
    bool syncWithBackend(); // answers whether anything arrived or went
    std::shared_ptr<HidNodeConnection> addNode(const HidNodeInfo& info);
    void unplugNode(const std::shared_ptr<HidNodeConnection>& node);
    void startReading(const std::shared_ptr<HidNodeConnection>& node);
    void routeInput(HidNodeConnection& node, const QByteArray& report);
    void closeIdleNodes();

    std::unique_ptr<HidBackend> backend_;
    std::vector<std::shared_ptr<HidNodeConnection>> nodes_;   // plugged in
    std::vector<std::shared_ptr<HidNodeConnection>> removed_; // gone, interfaces still lent
    bool enumerating_ = false;
    bool rescan_ = false;
};

} // namespace kovrant::platform
