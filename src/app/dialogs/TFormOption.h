#pragma once

#include "DialogHost.h"
#include "skin/TSkin.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>

namespace kovrant {

// The bare skinned dialog that device pages fill with their own buttons (the keyboards'
// "skin_pop_option.ini" pages). The dialog closes itself on its standard buttons; every
// other button is the caller's.
class TFormOption : public QDialog {
    Q_OBJECT
public:
    enum Result { Ok = 1, Cancel = 2 };

    // Every button but "BUTTON_EXIT" and "BUTTON_CANCEL" reaches it, "BUTTON_OK" too, just
    // before the dialog closes with Ok: the caller reads the page's state there, or
    // closes the dialog itself with another result (Close).
    using ButtonCallback =
        std::function<void(TFormOption& dialog, TSkin& page, TSkinButton* button)>;
    // Fills the page (captions, toggles, states) before it is shown.
    using ShowCallback = std::function<void(TSkin& page)>;

    explicit TFormOption(DialogHost host);
    ~TFormOption() override;

    // Modal. Answers Cancel without showing when the skin is missing or has none of
    // "BUTTON_EXIT", "BUTTON_OK" and "BUTTON_CANCEL" (it could never be closed). An
    // empty area centres the window on the main window. foregroundWatch, when given, is
    // switched off while the dialog is open and back on after.
    int RunOptionDialog(const QString& skinFile, ButtonCallback onButton, ShowCallback onShow,
                        QRect area = {}, const std::function<void(bool on)>& foregroundWatch = {});

    void Close(int result) { done(result); }
    TSkin* Page() const { return page_.get(); }

signals:
    void shown();

private:
    void onButton(TSkin& page, TSkinButton* button);

    DialogHost host_;
    std::unique_ptr<TSkin> page_;
    ButtonCallback callback_;
};

} // namespace kovrant
