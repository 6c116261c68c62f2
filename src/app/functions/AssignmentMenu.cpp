/*
 * Builds the function-assignment popup menu from MenuTree, captions it in the active language and
 * pops it up beside a skin element, passing the chosen entry to a callback. build creates an
 * action for every node and a submenu for every submenu node, and stores both by entry in actions_
 * and submenus_. Before each popup, Prepare hides the entries the current device lacks and chooses
 * the preset captions, and markCurrent checks the path to the current entry. AssignFunction and
 * AssignmentCaption hand the current device and the dialogs object to the free functions. A shared
 * proxy style gives every entry except separators the same height.
 */
#include "AssignmentMenu.h"

#include "FunctionAssignment.h"
#include "app/language/LanguageManager.h"
#include "device/TClassDevice.h"
#include "macro/FunctionCatalogue.h"
#include "skin/TSkin.h"
#include "skin/TSkinButton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace kovrant::functions {
namespace {

// Whether the menu shows the entry for the device: some entries need what only some
// devices have.
bool isVisibleFor(const MenuNode& node, TClassDevice& device) {
    switch (node.visibility) {
    case Visibility::Always:
        return true;
    case Visibility::SmartKey:
        return device.HasSmartKey();
    case Visibility::LightEffectKeys:
        return device.HasLightEffectKeys();
    case Visibility::MacroGroups:
        return device.HasMacroGroups();
    case Visibility::DpiShift:
        return device.HasDpiShift();
    case Visibility::MouseOnly:
        return device.DeviceKind() == TClassDevice::Mouse;
    }
    // A visibility value not handled by the switch leaves the entry shown.
    return true;
}

} // namespace

// Every entry of the menu is measured the same: one fixed height, separators excepted,
// so that the skinned entries line up whatever the font reports.
class MenuItemStyle : public QProxyStyle {
public:
    // On the application's style, not the desktop's, so the menu looks like every other.
    MenuItemStyle()
        : QProxyStyle(QApplication::style()->name()) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Only menu items change size, and separators keep the size the base style reports.
        if (type != CT_MenuItem)
            return result;
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
            return result;
        result.setHeight(AssignmentMenu::ItemHeight);
        return result;
    }
};

AssignmentMenu::AssignmentMenu(const LanguageManager& language, CurrentDevice currentDevice,
                               QObject* parent)
    : QObject(parent)
    , language_(language)
    , currentDevice_(std::move(currentDevice))
    , style_(std::make_unique<MenuItemStyle>()) {
    build();
    ApplyLanguage();
    connect(&language_, &LanguageManager::languageChanged, this, &AssignmentMenu::ApplyLanguage);
    connect(&language_, &LanguageManager::fontChanged, this, &AssignmentMenu::applyFont);
}

AssignmentMenu::~AssignmentMenu() {
    root_.reset(); // the submenus are its children; all go before the style
}

void AssignmentMenu::SetDialogs(AssignmentDialogs* dialogs) {
    // A null pointer falls back to the built-in cancelling dialogs, so dialogs_ is never null when
    // AssignFunction and AssignmentCaption use it.
    dialogs_ = dialogs ? dialogs : &cancelledDialogs_;
}

void AssignmentMenu::build() {
    root_ = std::make_unique<QMenu>();
    root_->setObjectName(QStringLiteral("TntPopupMenuButtonConfig"));
    root_->setStyle(style_.get());
    for (const MenuNode& node : MenuTree()) {
        // This relies on MenuTree listing each submenu before its children, so the parent's slot
        // in submenus_ is already filled.
        QMenu* parent = node.parent ? submenus_[size_t(*node.parent)] : root_.get();
        const QString name = QString::fromLatin1(node.name);
        QAction* action = nullptr;
        if (node.isSubmenu()) {
            QMenu* submenu = parent->addMenu(QString());
            submenu->setObjectName(name);
            submenu->setStyle(style_.get());
            submenus_[size_t(node.entry)] = submenu;
            action = submenu->menuAction();
        } else {
            action = parent->addAction(QString());
            action->setData(node.catalogueIndex); // the tag: its catalogue entry
            const MenuEntry entry = node.entry;
            // The entry is captured by value, so each action reports its own entry.
            connect(action, &QAction::triggered, this, [this, entry] { choose(entry); });
        }
        action->setObjectName(name);
        actions_[size_t(node.entry)] = action;
    }
    applyFont();
}

void AssignmentMenu::applyFont() {
    QFont font = language_.font(12);
    // The language font's family is kept, but its size is replaced by FontPoints.
    font.setPointSize(FontPoints);
    font.setStyleStrategy(QFont::PreferAntialias);
    root_->setFont(font);
    for (QMenu* submenu : submenus_)
        if (submenu)
            submenu->setFont(font);
}

void AssignmentMenu::ApplyLanguage() {
    for (const MenuNode& node : MenuTree()) {
        const int row =
            presetCaption_ && node.presetCaptionRow >= 0 ? node.presetCaptionRow : node.captionRow;
        const QString caption = language_.Text(row);
        actions_[size_t(node.entry)]->setText(caption);
        if (QMenu* submenu = submenus_[size_t(node.entry)])
            submenu->setTitle(caption);
    }
}

void AssignmentMenu::Prepare(TClassDevice* device) {
    for (const MenuNode& node : MenuTree())
        actions_[size_t(node.entry)]->setVisible(!device || isVisibleFor(node, *device));
    // The flag is set before ApplyLanguage, so the captions follow it straight away.
    presetCaption_ = device && device->HasPresetButton();
    ApplyLanguage();
}

QPoint AssignmentMenu::MenuPosition(const QRect& element, bool toRight) {
    // Right and bottom edges as the skins count them: one past the last pixel.
    const int right = element.x() + element.width();
    const int bottom = element.y() + element.height();
    // For an element at x 10 with width 20, right is 30: to the right the menu opens at x 31,
    // beside the element's top, and otherwise at x 11, below its bottom edge.
    return toRight ? QPoint(right + 1, element.y()) : QPoint(element.x() + 1, bottom);
}

void AssignmentMenu::markCurrent(std::optional<MenuEntry> current) {
    for (QAction* action : actions_) {
        action->setChecked(false);
        action->setCheckable(false);
    }
    // Only the entries on the way to the current one are checkable, so that no other
    // entry shows an empty check box.
    for (auto entry = current; entry; entry = MenuNodeOf(*entry).parent) {
        QAction* action = actions_[size_t(*entry)];
        action->setCheckable(true);
        action->setChecked(true);
    }
}

void AssignmentMenu::ShowAssignmentMenu(TSkin& page, const TSkinButton& element, Callback callback,
                                        bool toRight, std::optional<MenuEntry> current) {
    // The device is asked at every popup, because the current device can change between popups.
    Prepare(currentDevice_ ? currentDevice_() : nullptr);
    markCurrent(current);
    callback_ = std::move(callback);

    const SkinRect& rect = element.imageRect();
    // The element's rectangle is in page coordinates and is mapped to screen coordinates for the
    // popup.
    const QRect onScreen(page.mapToGlobal(QPoint(rect.left, rect.top)),
                         QSize(rect.width(), rect.height()));
    // The width is made smaller by WidthAllowance and never goes below 0, for example when the
    // element is narrower than the allowance.
    const int minimumWidth = std::max(0, rect.width() - WidthAllowance);
    root_->setMinimumWidth(minimumWidth);
    for (QMenu* submenu : submenus_)
        if (submenu)
            submenu->setMinimumWidth(minimumWidth);

    // The page's hover state is reset before the menu takes the mouse.
    page.ResetHover();
    root_->popup(MenuPosition(onScreen, toRight));
}

void AssignmentMenu::choose(MenuEntry entry) {
    // Nothing happens without a callback. Otherwise the entry is passed together with the
    // catalogue entry of its node.
    if (callback_)
        callback_(entry, CatalogueEntry(MenuNodeOf(entry).catalogueIndex));
}

bool AssignmentMenu::AssignFunction(MenuEntry entry, int button,
                                    const macro::FunctionRecord& record) {
    TClassDevice* device = currentDevice_ ? currentDevice_() : nullptr;
    // Without a current device this answers false and assigns nothing.
    return device && functions::AssignFunction(*device, *dialogs_, entry, button, record);
}

QString AssignmentMenu::AssignmentCaption(TClassDevice& device, int button, int* outNameRow) const {
    return functions::AssignmentCaption(device, button, outNameRow, language_, *dialogs_);
}

} // namespace kovrant::functions
