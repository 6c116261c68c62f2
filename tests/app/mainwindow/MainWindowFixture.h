#pragma once

#include "DeviceFactory.h"
#include "TForm1.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace kovrant::test {

// The real main window with the given device classes, its folders in a temporary directory
// and the generated skins: in demo mode on an empty simulated bus, or, when emulators are
// named ("RV31"), with those plugged in before start and demo mode off.
class MainWindowFixture {
public:
    explicit MainWindowFixture(std::vector<DeviceConstructor> models,
                               const std::vector<std::string>& plugged = {});
    ~MainWindowFixture();

    TForm1& window() { return *window_; }
    TSkin& skin() { return *window_->MainSkin(); }
    // A real click at the middle of the main skin's element.
    void click(const QString& element);
    bool visible(const QString& element);
    bool enabled(const QString& element);
    QString caption(const QString& element);

private:
    QTemporaryDir folder_;
    std::unique_ptr<TForm1> window_;
};

} // namespace kovrant::test
