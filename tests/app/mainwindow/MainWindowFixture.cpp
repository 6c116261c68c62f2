/*
 * Builds the real main window in isolation. Environment variables point its config, runtime and
 * skin folders at a temporary directory and the generated skins. A simulated HID backend is filled
 * with the emulators the options name, and the window is constructed and started on it. Clicks are
 * real mouse presses at the centre of a skin element's image rectangle. Box answering finds the
 * active modal TFormHint, records its captions and clicks one of its buttons. Element queries
 * treat a missing element as invisible, disabled or captionless.
 */
#include "MainWindowFixture.h"

#include "app/dialogs/TFormHint.h"
#include "platform/hid/HidController.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/SimCatalog.h"
#include "skin/TSkin.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

namespace kovrant::test {

MainWindowFixture::MainWindowFixture(std::vector<DeviceConstructor> models)
    : MainWindowFixture(std::move(models), Options{}) {}

// configFolder_ is built from folder_, which works because folder_ is declared first and so is
// constructed first.
MainWindowFixture::MainWindowFixture(std::vector<DeviceConstructor> models, Options options)
    : configFolder_(folder_.path() + "/config/") {
    // The variables are set before the window exists, so its construction reads these folders and
    // no others.
    qputenv("KOVRANT_CONFIG_DIR", configFolder_.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
    qputenv("KOVRANT_SKIN_DIR", QByteArray(KOVRANT_GENERATED_SKINS "/"));
    // prepare runs before start-up reads the folder. The folder is created first because the fresh
    // temporary directory has no config subfolder.
    if (options.prepare) {
        QDir().mkpath(configFolder_);
        options.prepare(configFolder_);
    }
    StartupOptions words;
    words.demo = options.demo;
    // The window always starts hidden; options.show alone decides whether it appears.
    words.hide = true;
    auto backend = std::make_unique<platform::SimulatedHidBackend>();
    for (const char* model : options.plugged)
        backend->addDevice(sim::createSimDevice(model));
    std::string error;
    // The ternary needs both arms to be optional vectors. With no simulate list, or when parsing
    // yields no value, value_or gives an empty list and no extra emulator is plugged.
    const auto plugs = options.simulate.empty()
                           ? std::optional<std::vector<sim::SimPlug>>()
                           : sim::parseSimList(options.simulate, error);
    for (const sim::SimPlug& plug : plugs.value_or(std::vector<sim::SimPlug>{}))
        backend->addDevice(sim::createSimDevice(plug.model, plug.settings));
    auto controller = std::make_unique<platform::HidController>(std::move(backend));
    window_ = std::make_unique<TForm1>(words, std::move(controller), std::move(models),
                                       [tray = options.tray] { return tray; });
    // FinishStartup and show run only on a window that finished construction; otherwise the
    // fixture holds it as constructed.
    if (window_->constructed()) {
        window_->FinishStartup();
        if (options.show)
            window_->show();
    }
}

MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::click(const QString& element) {
    click(skin(), element);
}

// A missing element means no click at all. A rectangle with left 40, right 100, top 30 and bottom
// 50 is clicked at (70, 40).
void MainWindowFixture::click(TSkin& page, const QString& element) {
    const TSkinButton* button = page.FindButton(element);
    if (!button)
        return;
    const SkinRect r = button->imageRect();
    QTest::mouseClick(&page, Qt::LeftButton, {},
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

namespace {

// Clicks button on the skinned message box that is open, if one is; answers whether it did
// and what the box showed.
bool answerOpenBox(const QString& button, MainWindowFixture::Answered* answered) {
    // Only the current modal widget is considered, and only when it is a TFormHint with a skin
    // page.
    auto* box = qobject_cast<TFormHint*>(QApplication::activeModalWidget());
    if (!box || !box->Page())
        return false;
    if (answered) {
        ++answered->boxes;
        // The four caption elements are dereferenced without a check, so any box answered with a
        // record must have all of them.
        answered->title = box->Page()->FindButton("Caption Title")->caption();
        answered->message = box->Page()->FindButton("Caption Message")->caption();
        answered->message1 = box->Page()->FindButton("Caption Message1")->caption();
        answered->offeredDiscard = box->Page()->FindButton("BUTTON_DISCARD") != nullptr;
    }
    MainWindowFixture::click(*box->Page(), button);
    return true;
}

} // namespace

void MainWindowFixture::answerNextBox(const QString& button, Answered* answered) {
    // The answer runs on the next event-loop pass. While the click's modal box is open, that pass
    // happens inside the box's own loop. If no box is open then, nothing is answered. button is
    // copied in, but answered must outlive the box.
    QTimer::singleShot(0, [button, answered] { answerOpenBox(button, answered); });
}

MainWindowFixture::BoxAnswerer::BoxAnswerer(QString button)
    : button_(std::move(button)) {
    // Polls every 10 ms for as long as the answerer lives. The timer is a member, so it stops with
    // the object whose this the lambda uses.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        Answered answered;
        if (answerOpenBox(button_, &answered))
            boxes_.push_back(answered);
    });
    timer_.start();
}

// These queries look only at the main skin; a missing element reads as false or as an empty
// caption.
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
