/*
 * Completes a menu choice for a device button by reading, editing and writing the button's
 * fixed-size assignment record in the shown profile. buttonRecord returns a view onto the bytes
 * the device hands back, trimmed to AssignmentRecord::Size, or an empty span, and every function
 * checks for that before writing. Entries listed in the Dialogs table go through runEditor, which
 * edits a working copy and writes it back only on confirmation. Other entries copy the catalogue's
 * function bytes straight after the record header. Launch paths are kept as zero-ended UTF-16LE,
 * and AssignmentCaption turns a stored record back into label text.
 */
#include "FunctionAssignment.h"

#include "AssignmentDialogs.h"
#include "app/language/LanguageManager.h"
#include "device/TClassDevice.h"
#include "macro/FunctionCatalogue.h"

#include <algorithm>

namespace kovrant::functions {

namespace {

using macro::AssignmentRecord;
using macro::FunctionRecord;

// EditorDialogOf searches this table front to back, so an entry listed twice would be found at its
// first row. Only MacroManagement has a different kind without a record (3 against 4), so it alone
// can open its editor when no button record exists.
constexpr EditorDialog Dialogs[] = {
    {MenuEntry::HotKey, "skin_shortcut.ini", 0, 0, true},
    {MenuEntry::MouseBtnRepeat, "skin_fire_button.ini", 1, 1, false},
    {MenuEntry::KeyboardRepeat, "skin_fire_click.ini", 2, 2, false},
    {MenuEntry::MacroManagement, "skin_macro_manager.ini", 3, 4, true},
    {MenuEntry::MacroSelect, "skin_select_macro.ini", 5, 5, true},
    {MenuEntry::SmartKey, "skin_smartkey_delay.ini", 6, 6, false},
};

// The button's assignment record of the shown profile; empty when there is none or
// when the device hands back less than a whole record.
std::span<uint8_t> buttonRecord(TClassDevice& device, int button) {
    // A negative button means no button, and the device is not asked at all.
    if (button < 0)
        return {};
    const std::span<uint8_t> record = device.GetButtonRecord(button, -1);
    // A shorter span reads as no record, so later fixed-size reads and writes never run past the
    // device's bytes.
    if (record.size() < AssignmentRecord::Size)
        return {};
    // A longer span is cut to exactly Size, which keeps first<Size>() in readRecord and writeTo in
    // range.
    return record.first(AssignmentRecord::Size);
}

bool hasRecord(std::span<uint8_t> record) {
    return !record.empty();
}

// Precondition: the span is non-empty, that is, exactly Size bytes, so callers check hasRecord
// first.
AssignmentRecord readRecord(std::span<uint8_t> record) {
    return AssignmentRecord::fromBytes(record.first<AssignmentRecord::Size>());
}

// Only the low four bits decide, so for example 0x12 counts just as 0x02 does.
bool isDialogMadeType(uint8_t typeByte) {
    switch (typeByte & 0x0F) {
    case 2:
    case 3:
    case 4:
    case 8:
        return true;
    default:
        return false;
    }
}

// Runs the entry's editor on a working copy; only a confirmed edit reaches the button.
bool runEditor(const EditorDialog& dialog, AssignmentDialogs& dialogs, std::span<uint8_t> stored,
               std::span<uint8_t> smartKey, const FunctionRecord& chosen) {
    // Without a button only the macro manager makes sense: it edits the library.
    if (!hasRecord(stored) && dialog.kindWithoutRecord == dialog.kind)
        return false;

    // Without a stored record the editor starts from a default record.
    AssignmentRecord working;
    if (hasRecord(stored)) {
        const AssignmentRecord current = readRecord(stored);
        // Without wholeRecord, only the function part is carried over and the rest of the working
        // record keeps its defaults.
        if (dialog.wholeRecord)
            working = current;
        else
            working.function() = current.function();
    }
    // The chosen function replaces the stored one only when its text index differs, so choosing
    // the entry the button already holds keeps its edited parameters.
    if (chosen.textIndex() != working.function().textIndex())
        working.function() = chosen;

    // Without smart-key data the editor is given 0, and the value it returns is dropped.
    uint8_t smartKeyValue = smartKey.empty() ? 0 : smartKey[0];
    const int kind = hasRecord(stored) ? dialog.kind : dialog.kindWithoutRecord;
    // Any answer other than Confirmed leaves both the record and the smart-key byte untouched.
    if (dialogs.RunEditor(QString::fromLatin1(dialog.skinFile), kind, working, smartKeyValue) !=
        AssignmentDialogs::Confirmed)
        return false;
    // The smart-key byte is written back before the record check, so a confirmed edit updates it
    // even when the function then answers false.
    if (!smartKey.empty())
        smartKey[0] = smartKeyValue;
    // Without a record only the dialog's own effects remain, and no assignment record changed.
    if (!hasRecord(stored))
        return false;
    working.writeTo(stored.first<AssignmentRecord::Size>());
    return true;
}

} // namespace

// Returns null for any entry that opens no editor.
const EditorDialog* EditorDialogOf(MenuEntry entry) {
    const auto found = std::find_if(std::begin(Dialogs), std::end(Dialogs),
                                    [entry](const EditorDialog& d) { return d.entry == entry; });
    return found == std::end(Dialogs) ? nullptr : found;
}

bool AssignFunction(TClassDevice& device, AssignmentDialogs& dialogs, MenuEntry entry, int button,
                    const FunctionRecord& record) {
    const auto stored = buttonRecord(device, button);
    // Smart-key data is requested only for a real button.
    const std::span<uint8_t> smartKey =
        button >= 0 ? device.GetSmartKeyData(button) : std::span<uint8_t>{};

    // This returns before any write, because AssignLaunch does the work for the device page.
    if (entry == MenuEntry::AssignLaunch)
        return false;

    const EditorDialog* dialog = EditorDialogOf(entry);
    // A SmartKey entry on a button without smart-key data skips its editor and falls through to
    // the plain copy below.
    if (dialog && !(entry == MenuEntry::SmartKey && smartKey.empty()))
        return runEditor(*dialog, dialogs, stored, smartKey, record);

    if (!hasRecord(stored))
        return false;
    const auto bytes = record.bytes();
    // Only the bytes after the header are overwritten, so the record's header is kept.
    std::copy(bytes.begin(), bytes.end(), stored.begin() + AssignmentRecord::HeaderSize);
    return true;
}

bool AssignLaunch(TClassDevice& device, AssignmentDialogs& dialogs, int button) {
    const auto stored = buttonRecord(device, button);
    // The path dialog opens only when a record exists, and the function record is changed only
    // after the dialog answers true.
    if (!hasRecord(stored) || !dialogs.ChooseLaunchPath(device, button))
        return false;
    // The record stored is the catalogue entry behind the AssignLaunch menu node, not one passed
    // in by the caller.
    const auto bytes = CatalogueEntry(MenuNodeOf(MenuEntry::AssignLaunch).catalogueIndex).bytes();
    std::copy(bytes.begin(), bytes.end(), stored.begin() + AssignmentRecord::HeaderSize);
    return true;
}

bool StoreLaunchPath(std::span<uint8_t> field, const QString& path) {
    // A path of n units needs (n + 1) * 2 bytes including its end. For example, an 8-byte field
    // takes "abc" (8 bytes) but rejects "abcd" (10 bytes).
    if (path.isEmpty() || size_t(path.size() + 1) * 2 > field.size())
        return false;
    // Zeroing first supplies both the end unit and the padding.
    std::fill(field.begin(), field.end(), uint8_t(0));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        field[size_t(i) * 2] = uint8_t(unit);
        field[size_t(i) * 2 + 1] = uint8_t(unit >> 8);
    }
    return true;
}

QString LaunchPath(std::span<const uint8_t> field) {
    QString text;
    // A trailing odd byte is ignored, and a field with no 0 unit is read to its end.
    for (size_t i = 0; i + 1 < field.size(); i += 2) {
        const char16_t unit = char16_t(field[i] | field[i + 1] << 8);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString LaunchFileName(std::span<const uint8_t> path) {
    const QString text = LaunchPath(path);
    // lastIndexOf gives -1 when a separator is absent, so with neither present cut + 1 is 0 and
    // the whole path is returned. For example, "C:\Games/run.exe" gives "run.exe".
    const qsizetype cut = std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
    return text.mid(cut + 1);
}

std::optional<MenuEntry> AssignedEntry(TClassDevice& device, int button) {
    const auto stored = buttonRecord(device, button);
    if (!hasRecord(stored))
        return std::nullopt;
    return FindMenuEntry(readRecord(stored).function());
}

QString AssignmentCaption(TClassDevice& device, int button, int* outNameRow,
                          const LanguageManager& language, AssignmentDialogs& dialogs) {
    const auto stored = buttonRecord(device, button);
    if (!hasRecord(stored)) {
        if (outNameRow)
            *outNameRow = -1;
        return {};
    }
    const AssignmentRecord record = readRecord(stored);
    const FunctionRecord& function = record.function();
    const int nameRow = function.textIndex();
    if (outNameRow)
        *outNameRow = nameRow;

    // For dialog-made types the editor's text comes first, then a macro's stored name, then the
    // name row.
    if (isDialogMadeType(function.bytes()[0])) {
        QString text = dialogs.RecordText(record);
        if (text.isEmpty() && function.type() == uint8_t(macro::FunctionType::Macro))
            text = QString::fromStdU16String(record.name());
        return text.isEmpty() ? language.Text(nameRow) : text;
    }
    // On a keyboard "Button Off" means the key keeps its own function.
    if (nameRow == ButtonOffNameRow && device.HasPresetButton())
        return language.Text(PresetButtonNameRow);
    if (nameRow == LaunchNameRow) {
        uint8_t reportedButton = 0;
        const QString file = LaunchFileName(device.GetLaunchPath(button, &reportedButton));
        // An empty or unset launch path falls back to the caption row of the AssignLaunch entry.
        return file.isEmpty() ? language.Text(MenuNodeOf(MenuEntry::AssignLaunch).captionRow)
                              : file;
    }
    return language.Text(nameRow);
}

} // namespace kovrant::functions
