#include "MainWindowFixture.h"

#include "SimCatalog.h"
#include "TSkin.h"
#include "hid/HidController.h"
#include "hid/simulated/SimulatedHidBackend.h"

#include <QTest>

namespace kovrant::test {

MainWindowFixture::MainWindowFixture(std::vector<DeviceConstructor> models,
                                     const std::vector<std::string>& plugged) {
    qputenv("KOVRANT_CONFIG_DIR", (folder_.path() + "/config/").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
    qputenv("KOVRANT_SKIN_DIR", QByteArray(KOVRANT_GENERATED_SKINS "/"));
    StartupOptions options;
    options.demo = plugged.empty();
    options.hide = true;
    auto bus = std::make_unique<platform::SimulatedHidBackend>();
    for (const std::string& model : plugged)
        bus->addDevice(sim::createSimDevice(model));
    auto controller = std::make_unique<platform::HidController>(std::move(bus));
    window_ = std::make_unique<TForm1>(options, std::move(controller), std::move(models));
    if (window_->constructed()) {
        window_->FinishStartup();
        window_->show();
    }
}

MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::click(const QString& element) {
    const TSkinButton* button = skin().FindButton(element);
    if (!button)
        return;
    const SkinRect r = button->imageRect();
    QTest::mouseClick(&skin(), Qt::LeftButton, {},
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

bool MainWindowFixture::visible(const QString& element) {
    const TSkinButton* button = skin().FindButton(element);
    return button && button->isVisible();
}

bool MainWindowFixture::enabled(const QString& element) {
    const TSkinButton* button = skin().FindButton(element);
    return button && button->isEnabled();
}

QString MainWindowFixture::caption(const QString& element) {
    const TSkinButton* button = skin().FindButton(element);
    return button ? button->caption() : QString();
}

} // namespace kovrant::test
