/*
 * Reports lock-key states from the kernel's LED folder. Every Supports and Read call rescans that
 * folder and keeps the readable brightness of each entry whose name ends in the key's suffix. Read
 * then turns those numbers into a single on/off answer.
 */
#include "KernelLockLeds.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace kovrant::platform {

namespace {

QString LedSuffix(LockKey key) {
    switch (key) {
    case LockKey::NumLock:
        return QStringLiteral("::numlock");
    case LockKey::CapsLock:
        return QStringLiteral("::capslock");
    case LockKey::ScrollLock:
        return QStringLiteral("::scrolllock");
    }
    return {};
}

// The brightness of every readable LED of the key, one entry per keyboard.
std::vector<int> Brightnesses(const QString& folder, LockKey key) {
    std::vector<int> found;
    const QString suffix = LedSuffix(key);
    // The LEDs are links to their devices' folders.
    const QStringList leds = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& led : leds) {
        // An entry named "input3::capslock" matches the CapsLock suffix; only the ending is
        // compared, so any device prefix passes.
        if (!led.endsWith(suffix))
            continue;
        QFile file(folder + QLatin1Char('/') + led + QStringLiteral("/brightness"));
        // An entry whose brightness file cannot be opened, or does not hold a number, is skipped
        // rather than counted as off.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const int brightness = file.readLine(16).trimmed().toInt(&ok);
        if (ok)
            found.push_back(brightness);
    }
    return found;
}

} // namespace

KernelLockLeds::KernelLockLeds(QString ledsFolder)
    : folder_(std::move(ledsFolder)) {}

bool KernelLockLeds::Supports(LockKey key) const {
    return !Brightnesses(folder_, key).empty();
}

std::optional<bool> KernelLockLeds::Read(LockKey key) {
    const std::vector<int> brightnesses = Brightnesses(folder_, key);
    if (brightnesses.empty())
        return std::nullopt;
    // One lit keyboard is enough: brightnesses {0, 1} read as on.
    return std::any_of(brightnesses.begin(), brightnesses.end(),
                       [](int brightness) { return brightness > 0; });
}

} // namespace kovrant::platform
