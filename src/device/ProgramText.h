#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kovrant {

// Texts the program shows beyond the numbered rows of the language tables: one file per
// language, "data/lang/program/<CODE>.txt", with one "name=text" a line. The numbered
// tables stay as every device and skin expects them; these come and go with the program's
// own features.
enum class ProgramText {
    UnappliedTitle,
    UnappliedMessage, // %1: the model
    UnappliedQuestion,
    Discard,
    SavedTo,    // %1: the model
    SaveFailed, // %1: the model
    NoDeviceTitle,
    SupportedModels, // %1: the models, separated by commas
    NoAccessHint,
    DesktopSettingLocked,
    ColourRed,
    ColourGreen,
    ColourBlue,
    UserGuideMissing,
    StoredFileSetAside, // %1: the file's name; what the kept copy adds to it follows
    StoredFileLeft,     // %1: the file's name
    StartAtLogin,
    StartAtLoginFailed, // %1: the autostart entry's file
    Count
};

inline constexpr std::array<std::string_view, std::size_t(ProgramText::Count)> kProgramTextNames{
    "unapplied-title",
    "unapplied-message",
    "unapplied-question",
    "discard",
    "saved-to",
    "save-failed",
    "no-device-title",
    "supported-models",
    "no-access-hint",
    "desktop-setting-locked",
    "colour-red",
    "colour-green",
    "colour-blue",
    "user-guide-missing",
    "stored-file-set-aside",
    "stored-file-left",
    "start-at-login",
    "start-at-login-failed",
};

} // namespace kovrant
