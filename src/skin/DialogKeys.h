#pragma once

#include <QObject>
#include <QStringList>

class QDialog;

namespace kovrant {

class TSkin;

// The skin buttons a dialog's keys answer, by name; the first one the page shows wins.
struct DialogButtons {
    QStringList ok;     // Enter
    QStringList cancel; // Escape
    // The buttons that take keyboard focus, in Tab order, before the dialog's other
    // controls; empty: the OK and then the Cancel buttons.
    QStringList focusOrder = {};

    // The OK and Cancel buttons by every name the program's skins give them (older skins
    // spell Cancel "Cancle"); the close button counts as Cancel.
    static DialogButtons OkCancel() {
        return {{"BUTTON_OK1", "BUTTON_OK", "OK", "Ok"},
                {"BUTTON_CANCEL", "BUTTON_EXIT", "Cancel", "Cancle", "Exit"}};
    }
};

// The keyboard of a skinned dialog, the same in every one: Tab walks the page's buttons
// and then the controls laid over it, Enter answers the OK button unless a plain button
// has the focus (that one is clicked), Escape the Cancel button, or rejects the dialog
// when the page shows none. Answering by the skin button runs the dialog's own click
// handling, exactly as the mouse would. Lives as long as the page.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    static void Install(QDialog& dialog, TSkin& page, DialogButtons buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogKeys(QDialog& dialog, TSkin& page, DialogButtons buttons);
    bool clickFirst(const QStringList& names) const;

    QDialog& dialog_;
    TSkin& page_;
    DialogButtons buttons_;
};

} // namespace kovrant
