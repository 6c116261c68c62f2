/*
 * Fills the items, count and repeat byte of a function record for each function type the editor
 * builds, and leaves the type and name bytes alone. The click and key builders share one four-item
 * press pattern. The shortcut builder writes five fixed slots. buildMacro copies a list of items
 * and then applies the assignment's loop mode through applyLoopMode, and its checks come before
 * any write.
 */
#include "FunctionBuilders.h"

#include <algorithm>
#include <array>

namespace kovrant::macro {

namespace {

constexpr int MaxRepeatable = 255;

void setRepeatedPress(FunctionRecord& record, ActionItem press, int speed, int repeat) {
    // One delay item serves both waits, so the press and the release last equally long; a speed of
    // 300 gives a delay of 255 and a speed of -5 gives 0.
    const ActionItem wait = delayItem(std::clamp(speed, 0, MaxRepeatable));
    const std::array items{press, wait, releaseOf(press), wait};
    record.setItems(items);
    record.setRepeatByte(uint8_t(std::clamp(repeat, 0, MaxRepeatable)));
}

} // namespace

bool buildMouseClick(FunctionRecord& record, uint16_t button, int speed, int repeat) {
    if (button != MouseLeft && button != MouseRight && button != MouseMiddle)
        return false;
    setRepeatedPress(record, mousePress(button), speed, repeat);
    return true;
}

bool buildKeyRepeat(FunctionRecord& record, ActionItem key, int speed, int repeat) {
    if (key == 0)
        return false;
    setRepeatedPress(record, key, speed, repeat);
    return true;
}

bool buildShortcut(FunctionRecord& record, const Shortcut& shortcut) {
    if (!shortcut.ctrl && !shortcut.shift && !shortcut.alt && !shortcut.win && shortcut.key == 0)
        return false;
    // The slots are positional: a modifier that is not set becomes a 0 item rather than being left
    // out, so the key always sits in the fifth slot.
    const std::array items{ActionItem(shortcut.ctrl ? CodeCtrl : 0),
                           ActionItem(shortcut.shift ? CodeShift : 0),
                           ActionItem(shortcut.alt ? CodeAlt : 0),
                           ActionItem(shortcut.win ? CodeWin : 0), shortcut.key};
    record.setItems(items);
    record.setRepeatByte(0);
    return true;
}

void applyLoopMode(FunctionRecord& record, LoopMode mode, uint8_t repeatCount) {
    switch (mode) {
    case LoopMode::Times:
        record.setRepeatByte(repeatCount);
        break;
    case LoopMode::Always:
        record.setRepeatAlways(true);
        break;
    case LoopMode::Break:
        record.setRepeatByte(0);
        break;
    }
}

bool buildMacro(AssignmentRecord& record, std::span<const ActionItem> items, uint8_t repeatCount) {
    FunctionRecord& function = record.function();
    if (!function.setItems(items))
        return false;
    // Cleared first so that an earlier Always does not outlive a switch to Times or Break;
    // applyLoopMode sets it again only for Always.
    function.setRepeatAlways(false);
    record.setRepeatCount(repeatCount);
    applyLoopMode(function, record.loopMode(), repeatCount);
    return true;
}

} // namespace kovrant::macro
