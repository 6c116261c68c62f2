#pragma once

#include "app/DeviceFactory.h"
#include "app/TForm1.h"

#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovrant::test {

// The real main window with the given device classes, its folders in a temporary
// directory and the generated skins: by default in demo mode on an empty simulated bus,
// with a tray.
class MainWindowFixture {
public:
    struct Options {
        bool demo = true;
        bool tray = true;
        bool show = true; // as a test wants it, whatever start-up chose
        // Emulators plugged in on the simulated bus before start ("RV31").
        std::vector<const char*> plugged = {};
        // Emulators as a --simulate list names them, settings included ("RV62:layout=3").
        std::string simulate = {};
        // Fills the configuration folder before start.
        std::function<void(const QString& configFolder)> prepare = {};
    };

    explicit MainWindowFixture(std::vector<DeviceConstructor> models);
    MainWindowFixture(std::vector<DeviceConstructor> models, Options options);
    ~MainWindowFixture();

    TForm1& window() { return *window_; }
    const QString& configFolder() const { return configFolder_; }
    TSkin& skin() { return *window_->MainSkin(); }
    // A real click at the middle of the main skin's element.
    void click(const QString& element);
    // A real click at the middle of an element of any skin page.
    static void click(TSkin& page, const QString& element);
    // Answers the next skinned message box with a click on its button; what it showed is
    // kept for the test to look at.
    struct Answered {
        int boxes = 0;
        QString title;
        QString message;
        QString message1;
        bool offeredDiscard = false;
    };
    static void answerNextBox(const QString& button, Answered* answered = nullptr);
    // Answers every skinned message box that opens while it lives, those the window opens
    // by itself included (at start, after a device attached), with a click on button.
    class BoxAnswerer {
    public:
        explicit BoxAnswerer(QString button);
        // What each box showed, in order.
        const std::vector<Answered>& boxes() const { return boxes_; }

    private:
        QString button_;
        QTimer timer_;
        std::vector<Answered> boxes_;
    };
    bool visible(const QString& element);
    bool enabled(const QString& element);
    QString caption(const QString& element);

private:
    QTemporaryDir folder_;
    QString configFolder_;
    std::unique_ptr<TForm1> window_;
};

} // namespace kovrant::test
