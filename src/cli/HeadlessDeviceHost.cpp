/*
 * Implements the device host for the windowless program. The macro store and the system-settings
 * session are both created on first use, and file problems from the store go to onFileProblem when
 * a handler is set. Pointer and key-repeat writes go to the session. Outcomes worth telling are
 * collected as distinct phrases in sessionProblems_ instead of failing the caller, and only
 * setKeyRepeat also reports failure through its return value.
 */
#include "HeadlessDeviceHost.h"

#include "device/DevicePointerSettings.h"
#include "macro/MacroStore.h"
#include "platform/settings/SystemSettings.h"
#include "platform/storage/DataFolders.h"

namespace kovrant::cli {

HeadlessDeviceHost::HeadlessDeviceHost(platform::HidController& controller)
    : controller_(controller) {}

HeadlessDeviceHost::~HeadlessDeviceHost() = default;

QString HeadlessDeviceHost::configFolder() const {
    return DataFolders::configFolder();
}

macro::MacroStore* HeadlessDeviceHost::macroStore() {
    if (!macros_) {
        // Hooking the store's report here sends damaged macro files to the same onFileProblem as
        // the device's own files.
        macros_ = std::make_unique<macro::MacroStore>(macro::MacroStore::defaultPath());
        macros_->onFileProblem = [this](const storage::StoredFileProblem& problem) {
            storedFileProblem(problem);
        };
    }
    return macros_.get();
}

void HeadlessDeviceHost::storedFileProblem(const storage::StoredFileProblem& problem) {
    // With no handler set, the problem is dropped without a word.
    if (onFileProblem)
        onFileProblem(problem);
}

platform::SystemSettings& HeadlessDeviceHost::session() {
    if (!session_)
        session_ = platform::CreateSystemSettings();
    return *session_;
}

void HeadlessDeviceHost::noteProblem(const QString& problem) {
    // Every apply puts the same values; one word of each is enough.
    if (!sessionProblems_.contains(problem))
        sessionProblems_ << problem;
}

void HeadlessDeviceHost::applyPointerSettings(const DevicePointerSettings& settings) {
    const platform::PointerProfile profile{settings.precision, settings.speed,
                                           settings.doubleClickMs, settings.wheelLines,
                                           settings.wheelOnePage};
    // session() runs before session_ is dereferenced in the loop below, so session_ is never null
    // there.
    const platform::PointerApplyReport report = platform::ApplyPointerSettings(session(), profile);
    // Values a session cannot take are no news on a machine without a desktop; only a
    // write that went wrong is.
    const std::pair<const char*, platform::ApplyOutcome> outcomes[] = {
        {"pointer acceleration", report.acceleration},
        {"pointer speed", report.speed},
        {"double-click time", report.doubleClick},
        {"wheel lines", report.wheel},
    };
    // Only Failed is noted; every other outcome of a pointer value passes silently.
    for (const auto& [name, outcome] : outcomes)
        if (outcome == platform::ApplyOutcome::Failed)
            noteProblem(
                QStringLiteral("%1 not written to %2").arg(QLatin1String(name), session_->Name()));
}

KeyRepeatSupport HeadlessDeviceHost::keyRepeatSupport() {
    // Each Supports call goes through session(), so even this query creates the session when none
    // exists yet.
    return {session().Supports(platform::KeyboardSetting::RepeatDelay),
            session().Supports(platform::KeyboardSetting::RepeatRate)};
}

std::optional<KeyRepeat> HeadlessDeviceHost::currentKeyRepeat() {
    const auto codes = platform::ReadKeyRepeat(session());
    // Copies the platform delay and rate codes into the host's own type; nullopt when the session
    // cannot read them.
    return codes ? std::optional<KeyRepeat>({codes->delay, codes->rate}) : std::nullopt;
}

bool HeadlessDeviceHost::setKeyRepeat(const KeyRepeat& repeat) {
    const platform::KeyRepeatApplyReport report =
        platform::ApplyKeyRepeat(session(), {repeat.delay, repeat.rate});
    // A keyboard profile's repeat is part of what the user applies: a session that
    // cannot take it is said, though it is no failure.
    const std::pair<platform::KeyboardSetting, platform::ApplyOutcome> outcomes[] = {
        {platform::KeyboardSetting::RepeatDelay, report.delay},
        {platform::KeyboardSetting::RepeatRate, report.rate},
    };
    // Unsupported becomes a "not supported" phrase, and Failed or OutOfRange a "not written"
    // phrase. The return value depends only on report.AnyFailed(), not on these phrases.
    for (const auto& [setting, outcome] : outcomes) {
        const QLatin1String name(platform::KeyboardSettingName(setting));
        if (outcome == platform::ApplyOutcome::Unsupported)
            noteProblem(QStringLiteral("%1: not supported by this session").arg(name));
        else if (outcome == platform::ApplyOutcome::Failed ||
                 outcome == platform::ApplyOutcome::OutOfRange)
            noteProblem(QStringLiteral("%1 not written to %2").arg(name, session_->Name()));
    }
    return !report.AnyFailed();
}

std::optional<LockKeyStates> HeadlessDeviceHost::lockKeyStates() {
    const auto keys = platform::ReadLockKeys(session());
    // Copies the num, caps and scroll lock states; nullopt when the session cannot read them.
    return keys ? std::optional<LockKeyStates>({keys->numLock, keys->capsLock, keys->scrollLock})
                : std::nullopt;
}

} // namespace kovrant::cli
