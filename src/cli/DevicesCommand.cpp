/*
 * Enumerates the controller's HID interfaces and reports each one as an indented JSON array or as
 * a three-line-per-interface table. Each entry gives the interface's identity, report lengths,
 * report ids and the model a ModelMatcher assigns. runDevices enumerates first, then copies the
 * device list and builds one matcher that both formats share. After the listing, a single note on
 * err gives the backend's access hint when any interface is not accessible. The exit code is 0
 * whatever was found.
 */
#include "DevicesCommand.h"

#include "ModelMatcher.h"
#include "platform/hid/HidController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace kovrant::cli {

using platform::HidDevice;

namespace {

// Report ids become JSON numbers, in the order the capabilities hold them; an empty list gives an
// empty array.
QJsonArray idArray(const std::vector<uint8_t>& ids) {
    QJsonArray array;
    for (uint8_t id : ids)
        array.append(int(id));
    return array;
}

// Formats ids as two-digit lowercase hex, so {1, 0x2a} gives "0x01,0x2a"; "-" stands in for no ids
// so the brackets in the table are never empty.
QString idList(const std::vector<uint8_t>& ids) {
    QStringList parts;
    for (uint8_t id : ids)
        parts << QStringLiteral("0x%1").arg(id, 2, 16, QLatin1Char('0'));
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char(','));
}

// Zero-padded four-digit lowercase hex, so 0x1a2 prints as "01a2".
QString hex4(uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QJsonObject toJson(const HidDevice& device, const QString& model) {
    const auto& caps = device.caps();
    QJsonObject object{
        {QStringLiteral("path"), device.path()},
        {QStringLiteral("model"), model},
        {QStringLiteral("vendor_id"), device.vendorId()},
        {QStringLiteral("product_id"), device.productId()},
        {QStringLiteral("version"), device.versionNumber()},
        {QStringLiteral("usage_page"), caps.usagePage},
        {QStringLiteral("usage"), caps.usage},
        {QStringLiteral("input_len"), caps.inputReportLength},
        {QStringLiteral("output_len"), caps.outputReportLength},
        {QStringLiteral("feature_len"), caps.featureReportLength},
        {QStringLiteral("input_ids"), idArray(caps.inputReportIds)},
        {QStringLiteral("output_ids"), idArray(caps.outputReportIds)},
        {QStringLiteral("feature_ids"), idArray(caps.featureReportIds)},
        {QStringLiteral("product"), device.productName()},
    };
    // The key appears only on interfaces that carry a warning. JSON repeats it on each such
    // interface, while the table prints it once per node.
    if (!device.descriptorWarning().isEmpty())
        object.insert(QStringLiteral("descriptor_warning"), device.descriptorWarning());
    return object;
}

// A node's interfaces come one after the other; its descriptor warning follows the last.
void printTable(const std::vector<HidDevice*>& devices, ModelMatcher& models, QTextStream& out) {
    for (size_t i = 0; i < devices.size(); ++i) {
        HidDevice* device = devices[i];
        const auto& caps = device->caps();
        out << device->path() << "  model " << models.modelOf(*device) << "\n"
            << "  id " << hex4(device->vendorId()) << ':' << hex4(device->productId())
            << "  version " << hex4(device->versionNumber()) << "  usage " << hex4(caps.usagePage)
            << ':' << hex4(caps.usage) << "  \"" << device->productName() << "\""
            << (device->isAccessible() ? "" : "  (not accessible)") << "\n"
            << "  input " << caps.inputReportLength << " [" << idList(caps.inputReportIds) << "]"
            << "  output " << caps.outputReportLength << " [" << idList(caps.outputReportIds) << "]"
            << "  feature " << caps.featureReportLength << " [" << idList(caps.featureReportIds)
            << "]\n";
        // Relies on the interfaces of one node being adjacent in the list: with nodes A, A, B, A's
        // warning prints after the second A and B's after B.
        const bool lastOfNode =
            i + 1 == devices.size() || devices[i + 1]->nodePath() != device->nodePath();
        if (lastOfNode && !device->descriptorWarning().isEmpty())
            out << device->nodePath() << "  warning: " << device->descriptorWarning() << "\n";
    }
    if (devices.empty())
        out << "no HID devices\n";
}

} // namespace

int runDevices(platform::HidController& controller, bool json, QTextStream& out, QTextStream& err) {
    controller.enumerate();
    const std::vector<HidDevice*> devices = controller.devices();
    // One matcher serves every interface, so its device objects are built once per listing and not
    // once per row.
    ModelMatcher models(controller);
    if (json) {
        QJsonArray array;
        for (HidDevice* device : devices)
            array.append(toJson(*device, models.modelOf(*device)));
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else {
        printTable(devices, models, out);
    }
    // Locked interfaces are still listed in full; the hint goes to err once, and the exit code
    // stays 0.
    const bool anyLocked = std::any_of(devices.begin(), devices.end(),
                                       [](const HidDevice* d) { return !d->isAccessible(); });
    if (anyLocked)
        err << "kovrantctl: some devices are not accessible: " << controller.backend().accessHint()
            << "\n";
    return 0;
}

} // namespace kovrant::cli
