#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace kovrant {

class LanguageManager;
class TSkin;

// What the main window shows at "Page Pos" while no device is listed: that none is
// connected, the models Kovrant supports, and, when a supported device is plugged in but
// its node cannot be opened, how to get access. Without a tray the window is all the user
// sees of the program, so it must say why it is empty.
class EmptyStatePage {
public:
    EmptyStatePage(const LanguageManager& language, QStringList models);
    ~EmptyStatePage();

    bool Build(const QString& skinFolder, QWidget* owner, int x, int y);
    // Shown over the device pages, or hidden; accessProblem adds the access hint.
    void Show(bool shown, bool accessProblem);
    void ApplyLanguage();
    void SetPageFont(const QString& family);
    bool IsShown() const;
    TSkin* Page() const { return page_.get(); }

private:
    const LanguageManager& language_;
    QStringList models_;
    std::unique_ptr<TSkin> page_;
    bool accessProblem_ = false;
};

} // namespace kovrant
