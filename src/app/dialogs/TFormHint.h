#pragma once

#include "DialogHost.h"
#include "skin/TSkin.h"

#include <QDialog>

#include <memory>

namespace kovrant {

// The skinned message box: a title and up to two lines of message, closed by OK, or by
// OK or Cancel, whichever buttons the skin defines. A skin with a discard button
// ("skin_question.ini") asks whether to apply, discard, or stay: its OK reads "Apply".
class TFormHint : public QDialog {
    Q_OBJECT
public:
    enum Result { Ok = 1, Cancel = 2, Discard = 3 };

    explicit TFormHint(DialogHost host);
    ~TFormHint() override;

    // Modal. An empty title reads "Warning!" in the active language. Answers Cancel
    // without showing anything when the skin cannot be loaded.
    int ShowMessageBox(const QString& skinFile, const QString& message, const QString& title = {},
                       const QString& message1 = {});

    // The page while the box is open, for those who drive it from outside (tests).
    TSkin* Page() const { return page_.get(); }

signals:
    // The box is on screen and waits for the user.
    void shown();

private:
    void onButton(const TSkinButton* button);
    void applyCaptions(const QString& message, const QString& title, const QString& message1);

    DialogHost host_;
    std::unique_ptr<TSkin> page_;
};

// Shows one message box over the host's main window.
int ShowMessageBox(const DialogHost& host, const QString& skinFile, const QString& message,
                   const QString& title = {}, const QString& message1 = {});

} // namespace kovrant
