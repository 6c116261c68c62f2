// The program on an emulated RV31 started twice, as `kovrant --simulate RV31 [--sim-state
// DIR]` does: a DPI typed on the page and applied in the first run is what the page shows
// in the second only when the mouse keeps its memory in the state folder.
#include "app/DeviceManager.h"
#include "app/StartupOptions.h"
#include "app/TForm1.h"
#include "controls/TCenterEdit.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "devices/mouse/rv31/TClassDevice20XB3Pages.h"
#include "platform/hid/HidBackendFactory.h"
#include "platform/hid/HidController.h"
#include "skin/TSkin.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

constexpr int AttachTimeoutMs = 10000;

class SimStateWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("KOVRANT_CONFIG_DIR", dir_.filePath("config/").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit());
        qputenv("KOVRANT_SKIN_DIR", QByteArray(KOVRANT_GENERATED_SKINS "/"));
        // Profiles carry pointer settings; they must not reach a desktop the tests run on.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"})
            qunsetenv(name);
    }

    // One program run on the emulated RV31, its window shown once the mouse is read.
    void start(const QString& simState) {
        StartupOptions options = StartupOptions::parse(
            simState.isEmpty() ? QStringList{"--simulate", "RV31"}
                               : QStringList{"--simulate", "RV31", "--sim-state=" + simState});
        QString error;
        auto backend = platform::createHidBackend(
            options.simulate, options.simState, [this](const QString& line) { reports_ << line; },
            error);
        ASSERT_TRUE(backend) << error.toStdString();
        window_ = std::make_unique<TForm1>(
            options, std::make_unique<platform::HidController>(std::move(backend)));
        ASSERT_TRUE(window_->constructed());
        window_->FinishStartup();
        window_->showWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                mouse_ = dynamic_cast<TClassDevice20XB3*>(window_->Devices()->currentDevice());
                return mouse_ && mouse_->DataLoaded;
            },
            AttachTimeoutMs));
        ASSERT_TRUE(mouse_->PageObject());
    }
    void stop() {
        mouse_ = nullptr;
        window_.reset();
    }

    TCenterEdit& firstDpiEdit() { return *mouse_->PageObject()->DpiEdit(0); }
    void clickMainSkin(const QString& element) {
        TSkin& skin = *window_->MainSkin();
        const TSkinButton* button = skin.FindButton(element);
        ASSERT_TRUE(button);
        QTest::mouseClick(&skin, Qt::LeftButton, {}, button->imageRect().toQRect().center());
    }

    QTemporaryDir dir_;
    QStringList reports_;
    std::unique_ptr<TForm1> window_;
    TClassDevice20XB3* mouse_ = nullptr;
};

TEST_F(SimStateWindow, ADpiAppliedInOneRunIsOnThePageInTheNextOnlyWithAStateFolder) {
    const QString state = dir_.filePath("state");
    ASSERT_NO_FATAL_FAILURE(start(state));
    window_->ShowDevicePage(1);
    ASSERT_TRUE(firstDpiEdit().isVisible());
    EXPECT_EQ(firstDpiEdit().text(), "800"); // the factory's first level
    firstDpiEdit().clear();
    QTest::keyClicks(&firstDpiEdit(), "3200");
    clickMainSkin("Apply");
    EXPECT_TRUE(QFileInfo::exists(state + "/RV31.bin"));
    stop();

    ASSERT_NO_FATAL_FAILURE(start(state));
    EXPECT_EQ(firstDpiEdit().text(), "3200");
    stop();

    // Without the folder the mouse comes up as it left the factory, and what it reports
    // replaces the stored profile, as a real mouse reset elsewhere would.
    ASSERT_NO_FATAL_FAILURE(start(QString()));
    EXPECT_EQ(firstDpiEdit().text(), "800");
    stop();
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

} // namespace
} // namespace kovrant
