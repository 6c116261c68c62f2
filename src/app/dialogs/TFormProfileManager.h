#pragma once

#include "DialogHost.h"
#include "ProfileBlock.h"
#include "skin/TSkin.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>

class QLineEdit;

namespace kovrant {

// What the profile manager asks of the main window while it is open. Every member may
// be empty: the dialog then leaves that step out.
struct ProfileManagerHooks {
    // Commit the block now (the dialog's own Apply, and after an import).
    std::function<void(const ProfileBlock&)> apply;
    // Export / import the given profile through the main window's file dialogs; import
    // answers whether a profile was imported.
    std::function<void(int profile)> exportProfile;
    std::function<bool(int profile)> importProfile;
    // The block rebuilt from the device (after an import).
    std::function<ProfileBlock()> reloadBlock;
    // Asks for a program file, starting at the given path; empty when cancelled. Left
    // empty, a file dialog that takes any existing file is shown.
    std::function<QString(const QString& start)> chooseProgram;
    // The foreground-application watch is switched off (false) while the dialog is open
    // and back (true) after.
    std::function<void(bool on)> foregroundWatch;
};

// The profile manager window ("skin_profile_manager.ini"): names and linked programs of
// the five profiles of the current device.
class TFormProfileManager : public QDialog {
    Q_OBJECT
public:
    enum Result { Confirmed = 1, Closed = 2 };

    TFormProfileManager(DialogHost host, ProfileManagerHooks hooks);
    ~TFormProfileManager() override;

    // Modal. An empty area centres the window on the main window. The block is written
    // back only on Confirmed (and by the dialog's own Apply and import, which commit it).
    int RunProfileManager(const QString& skinFile, ProfileBlock& block, QRect area = {});

    // While open, for those who drive it from outside (tests).
    TSkin* Page() const { return page_.get(); }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QLineEdit* PathEdit() const { return pathEdit_; }
    const ProfileBlock& Block() const { return block_; }

signals:
    // The window is on screen and waits for the user.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onButton(TSkinButton* button);
    void applyCaptions();
    void showProfile(int profile);
    void storeName();
    void storePath();
    void restoreField(QLineEdit* edit);
    void browse();
    void applyNow();
    void import();
    void placeEdit(QLineEdit* edit, const char* element);

    DialogHost host_;
    ProfileManagerHooks hooks_;
    std::unique_ptr<TSkin> page_;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* pathEdit_ = nullptr;
    ProfileBlock block_;
    ProfileBlock* caller_ = nullptr;
};

} // namespace kovrant
