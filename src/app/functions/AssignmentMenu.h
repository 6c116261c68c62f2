#pragma once

#include "AssignmentDialogs.h"
#include "macro/AssignmentMenuTree.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace kovrant {

class LanguageManager;
class TClassDevice;
class TSkin;
class TSkinButton;

namespace functions {

class MenuItemStyle;

// The popup menu that assigns a function to a button or key of a device page. The tree
// is built once from MenuTree(); captions follow the language, visibility follows the
// current device each time the menu opens.
class AssignmentMenu : public QObject {
    Q_OBJECT
public:
    // The chosen leaf and the catalogue record of its tag.
    using Callback = std::function<void(MenuEntry entry, const macro::FunctionRecord& record)>;
    // The shell's current device; null when there is none.
    using CurrentDevice = std::function<TClassDevice*()>;

    static constexpr int ItemHeight = 19;
    static constexpr int WidthAllowance = 19;
    static constexpr int FontPoints = 10;

    AssignmentMenu(const LanguageManager& language, CurrentDevice currentDevice,
                   QObject* parent = nullptr);
    ~AssignmentMenu() override;

    // Until set, every dialog answers "cancelled". The dialogs are not owned.
    void SetDialogs(AssignmentDialogs* dialogs);
    AssignmentDialogs& Dialogs() const { return *dialogs_; }

    QMenu* Menu() const { return root_.get(); }
    // The action of an entry; for a submenu, its menu action.
    QAction* Action(MenuEntry entry) const { return actions_[size_t(entry)]; }

    // Captions from the active language; runs by itself at each change of language.
    void ApplyLanguage();
    // Visibility and the disabling entry's caption for the device (none: all shown).
    void Prepare(TClassDevice* device);

    // Prepares the menu for the current device and opens it at the clicked element: below
    // it, or to its right when toRight. The callback receives the next choice. The entry
    // of the element's current function, if known, is shown checked, and so are the
    // submenus that lead to it.
    void ShowAssignmentMenu(TSkin& page, const TSkinButton& element, Callback callback,
                            bool toRight, std::optional<MenuEntry> current = std::nullopt);
    // Where the menu opens for an element at this place on screen.
    static QPoint MenuPosition(const QRect& elementOnScreen, bool toRight);

    // For the current device (false without one); see FunctionAssignment.h.
    bool AssignFunction(MenuEntry entry, int button, const macro::FunctionRecord& record);
    QString AssignmentCaption(TClassDevice& device, int button, int* outNameRow) const;

private:
    void build();
    void applyFont();
    void choose(MenuEntry entry);
    void markCurrent(std::optional<MenuEntry> current);

    const LanguageManager& language_;
    CurrentDevice currentDevice_;
    AssignmentDialogs cancelledDialogs_;
    AssignmentDialogs* dialogs_ = &cancelledDialogs_;
    std::unique_ptr<MenuItemStyle> style_; // outlives the menus that use it
    std::unique_ptr<QMenu> root_;
    std::array<QAction*, size_t(MenuEntry::KeyDisabled) + 1> actions_{};
    std::array<QMenu*, size_t(MenuEntry::KeyDisabled) + 1> submenus_{};
    bool presetCaption_ = false;
    Callback callback_;
};

} // namespace functions
} // namespace kovrant
