#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;
class QMenu;
class QTimer;
class QWidget;

namespace kovrant {

class TFullColourPanel;
class TFullColourTrackBar;
class TCenterEdit;
class TSkin;

// The ordinary controls device pages lay over their skins, created and owned by the main
// window, at most 256 of each kind: a request beyond that creates nothing and answers
// null. Callbacks reach the page that asked for the control.
class ControlFactory {
public:
    static constexpr int MaxPerKind = 256;

    struct ColourPicker {
        TFullColourPanel* panel = nullptr;
        TFullColourTrackBar* bar = nullptr;
        TCenterEdit* red = nullptr;
        TCenterEdit* green = nullptr;
        TCenterEdit* blue = nullptr;
    };

    explicit ControlFactory(QWidget& owner);

    QMenu* CreateMenu();
    // Hidden and borderless until placed.
    QLineEdit* CreateEdit(bool readOnly, int maxLength, std::function<void()> changed = {});
    // Takes digits only (control keys still edit).
    TCenterEdit* CreateNumberEdit(int maxLength, std::function<void()> changed = {});
    QTimer* CreateTimer(int intervalMs, bool enabled, std::function<void()> tick);
    // A colour panel, a colour bar and three number edits of at most three digits.
    bool CreateColourPicker(ColourPicker& out);

    // Lays control onto the page element's rectangle, in the page's colours (the
    // element's caption colour on the page image under it), shows it and brings it to
    // the front; hides it when the page has no such element.
    static bool PlaceControl(TSkin& page, const QString& element, QWidget& control);

private:
    template <typename T>
    bool room(const std::vector<QPointer<T>>& table) const {
        return int(table.size()) < MaxPerKind;
    }

    QWidget& owner_;
    std::vector<QPointer<QMenu>> menus_;
    std::vector<QPointer<QLineEdit>> edits_;
    std::vector<QPointer<TCenterEdit>> numberEdits_;
    std::vector<QPointer<QTimer>> timers_;
    std::vector<QPointer<TFullColourPanel>> pickers_;
};

} // namespace kovrant
