/*
 * Keeps the macro library in memory as a count and 200 slots, loaded from and saved to one
 * checksummed file. The editor works on a separate current record, which StoreCurrent copies into
 * a slot. The list lines are kept apart from the slots: operations on the current record update
 * them through setLine and the line signals, while AddCopy and the merges change only the slots
 * and emit refreshRequested. The merges reload and save under the file lock, whose scopes nest by
 * a shared depth counter.
 */
#include "MacroStore.h"

#include "MacroFile.h"
#include "MacroNames.h"
#include "platform/storage/Checksum16.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileLock.h"
#include "platform/storage/WholeFile.h"

#include <algorithm>
#include <optional>

namespace kovrant::macro {

namespace {

constexpr uint16_t Seed = 0xDBDB;
constexpr size_t RecordsOffset = 2;
// The checksum takes the last two bytes, 59002..59003, and covers everything before them.
constexpr size_t ChecksumOffset = size_t(MacroStore::FileSize) - 2;

// Other processes hold the lock for one read-modify-write of a 59 KB file.
constexpr std::chrono::seconds LockPatience{10};

std::span<uint8_t> bytesOf(QByteArray& data) {
    return {reinterpret_cast<uint8_t*>(data.data()), size_t(data.size())};
}

// Records start after the two count bytes: slot 3 begins at 2 + 3 * 295 = 887.
std::span<uint8_t, AssignmentRecord::Size> recordBytes(std::span<uint8_t> file, int index) {
    return file.subspan(RecordsOffset + size_t(index) * AssignmentRecord::Size)
        .first<AssignmentRecord::Size>();
}

std::span<const uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())};
}

bool isValidStoreFile(const QByteArray& data) {
    const std::span<const uint8_t> file = bytesOf(data);
    // A count above 200 fails the check even when the checksum matches.
    return loadLe16(file) <= MacroStore::MaxMacros &&
           checksum16(Seed, file.first(ChecksumOffset)) == loadLe16(file.subspan(ChecksumOffset));
}

} // namespace

MacroStore::Lock::Lock(MacroStore& store)
    : store_(store) {
    // Only the outermost scope creates the file lock, and only the last one to end releases it, so
    // a ReadWrite Load inside a merge's Lock reuses the same lock file.
    if (store_.lockDepth_++ == 0)
        store_.lock_ = std::make_unique<storage::FileLock>(store_.path_ + QStringLiteral(".lock"),
                                                           LockPatience);
}

MacroStore::Lock::~Lock() {
    if (--store_.lockDepth_ == 0)
        store_.lock_.reset();
}

bool MacroStore::Lock::held() const {
    // Usable only while some Lock of this store lives, since lock_ is reset when the depth returns
    // to 0.
    return store_.lock_->held();
}

QString MacroStore::Lock::problem() const {
    return store_.lock_->problem();
}

MacroStore::MacroStore(QString path, QObject* parent)
    : QObject(parent)
    , path_(std::move(path)) {
    ResetCurrent();
}

MacroStore::~MacroStore() = default;

QString MacroStore::defaultPath() {
    return DataFolders::configFile(QStringLiteral("macro.zel"));
}

bool MacroStore::Load(bool refreshList, storage::StoreAccess access) {
    // A reader takes no lock: the file is only ever replaced whole, and the lock file would
    // be a write.
    std::optional<Lock> lock;
    if (access == storage::StoreAccess::ReadWrite)
        lock.emplace(*this);
    storage::CheckedLoad loaded =
        storage::loadCheckedFile(path_, FileSize, isValidStoreFile, access);
    // Set before the Save below, which refuses to write over a file this load left alone.
    fileLeftAlone_ = loaded.leftAlone();
    if (loaded.bytes) {
        const std::span<uint8_t> file = bytesOf(*loaded.bytes);
        count_ = loadLe16(file);
        // All 200 slots are read, including those past the count, so Save writes their bytes back
        // unchanged.
        for (int i = 0; i < MaxMacros; ++i)
            slots_[size_t(i)] = AssignmentRecord::fromBytes(recordBytes(file, i));
    } else {
        clear();
        if (loaded.replace)
            Save();
    }
    if (loaded.problem && onFileProblem)
        onFileProblem(*loaded.problem);
    if (refreshList)
        rebuildList();
    return loaded.bytes.has_value();
}

bool MacroStore::Save() const {
    if (fileLeftAlone_)
        return false;
    QByteArray data(FileSize, '\0');
    const std::span<uint8_t> file = bytesOf(data);
    storeLe16(file, uint16_t(count_));
    for (int i = 0; i < MaxMacros; ++i)
        slots_[size_t(i)].writeTo(recordBytes(file, i));
    storeLe16(file.subspan(ChecksumOffset), checksum16(Seed, file.first(ChecksumOffset)));
    return storage::writeWhole(path_, data);
}

void MacroStore::ResetCurrent() {
    current_ = AssignmentRecord::newMacro();
}

int MacroStore::FindByName(std::u16string_view name) const {
    for (int i = 0; i < count_; ++i) {
        if (slots_[size_t(i)].name() == name)
            return i;
    }
    return -1;
}

int MacroStore::FindByContent(const FunctionRecord& function, int start) const {
    for (int i = std::max(start, 0); i < count_; ++i) {
        if (slots_[size_t(i)].function().sameItems(function))
            return i;
    }
    return -1;
}

int MacroStore::New(std::u16string_view name) {
    if (isFull())
        return -1;
    ResetCurrent();
    if (!name.empty())
        current_.setName(name);
    // The count rises and the line is appended before StoreCurrent, whose isMacro check needs the
    // index below the count and whose setLine needs the line to exist.
    const int index = count_++;
    lines_.push_back(current_.name());
    emit lineAppended(int(lines_.size()) - 1);
    StoreCurrent(index);
    return index;
}

int MacroStore::AddCopy(std::u16string_view name, const FunctionRecord& function) {
    if (isFull())
        return -1;
    // Writes the slot at the old count; the list and the current record stay untouched.
    AssignmentRecord& added = slots_[size_t(count_)];
    added = AssignmentRecord::newMacro();
    added.setName(name);
    added.function() = function;
    return count_++;
}

bool MacroStore::StoreCurrent(int index) {
    if (!isMacro(index))
        return false;
    slots_[size_t(index)] = current_;
    setLine(index, current_.name());
    return true;
}

bool MacroStore::RenameCurrent(int index, std::u16string_view name) {
    if (name.empty())
        return false;
    current_.setName(name);
    return StoreCurrent(index);
}

bool MacroStore::RenameSlot(int index, std::u16string_view name, bool alsoCurrent) {
    if (name.empty() || !isMacro(index))
        return false;
    AssignmentRecord& renamed = slots_[size_t(index)];
    renamed.setName(name);
    setLine(index, renamed.name());
    if (alsoCurrent)
        current_.copyNameFrom(renamed);
    return true;
}

void MacroStore::SelectIntoCurrent(int index) {
    if (!isMacro(index)) {
        ResetCurrent();
        return;
    }
    AssignmentRecord selected = slots_[size_t(index)];
    // The editor's options are copied onto the slot's copy before it replaces current, so
    // switching macros keeps them.
    selected.copyOptionsFrom(current_);
    current_ = selected;
}

int MacroStore::Delete(int index) {
    if (!isMacro(index))
        return -1;
    if (size_t(index) < lines_.size()) {
        lines_.erase(lines_.begin() + index);
        emit lineRemoved(index);
    }
    // Shifts the later slots down by one: with a count of 5 and index 1, slots 2..4 move to 1..3,
    // slot 4 keeps its old bytes, and the answer is 1.
    std::copy(slots_.begin() + index + 1, slots_.begin() + count_, slots_.begin() + index);
    --count_;
    return count_ == 0 ? -1 : std::min(index, count_ - 1);
}

bool MacroStore::NameUnnamed(bool all, int selected) {
    if (!all && !isMacro(selected))
        return false;
    const int first = all ? 0 : selected;
    const int end = all ? count_ : selected + 1;
    bool renamed = false;
    int n = 0;
    for (int i = first; i < end; ++i) {
        if (!slots_[size_t(i)].name().empty())
            continue;
        std::u16string name;
        do {
            name = newMacroName(++n);
        } while (FindByName(name) != -1 && n < MaxMacros);
        RenameSlot(i, name, i == selected);
        renamed = true;
        // Steps back, so the next unnamed macro starts at the name just given, which FindByName
        // now finds, and moves past it.
        --n;
    }
    return renamed;
}

bool MacroStore::ExportCurrent(const QString& path) const {
    if (current_.name().empty() || current_.function().itemCount() == 0)
        return false;
    return writeMacroFile(path, current_);
}

int MacroStore::ImportFile(const QString& path) {
    const std::optional<AssignmentRecord> imported = readMacroFile(path);
    return imported ? importRecord(*imported) : -1;
}

int MacroStore::importRecord(const AssignmentRecord& imported) {
    if (isFull())
        return -1;
    // Kept because New below resets current_, and its header is copied back onto the imported
    // record.
    const AssignmentRecord previous = current_;
    const std::u16string base = imported.name().substr(0, AssignmentRecord::MaxNameUnits);
    const std::u16string name = base.empty() ? base : uniqueImportName(base);
    // A named file for which every "#n" variant is taken is refused.
    if (!base.empty() && name.empty())
        return -1;
    // An empty slot, with no name and no items, is reused before a new one is appended.
    int target = firstReusableSlot();
    if (target == -1)
        target = New(name);
    current_ = imported;
    current_.copyHeaderFrom(previous);
    // A file without a name still brings its items; NameUnnamed names it below.
    current_.setName(name);
    StoreCurrent(target);
    // Names the import only when its name is empty; because all is true, other unnamed macros in
    // the store get names too.
    NameUnnamed(true, target);
    return target;
}

void MacroStore::MergeFromDevice(AssignmentRecord& record) {
    const FunctionRecord& function = record.function();
    if (function.itemCount() == 0)
        return;
    // Held across the reload, the add and the save.
    const Lock lock(*this);
    Load(false);
    AssignmentRecord header;
    header.setOptions(OptionDelaysOn | OptionRecordAfter);
    header.setFixedDelay(20);
    // The repeat count comes from the repeat byte, or is 1 when that byte is 0. The loop mode is
    // Always when bit 7 is set, else Times for a non-zero repeat byte and Break for zero; a repeat
    // byte of 3 without bit 7 gives count 3 and Times.
    header.setRepeatCount(function.repeatByte() ? function.repeatByte() : 1);
    header.setLoopMode(function.repeatAlways() ? LoopMode::Always
                       : function.repeatByte() ? LoopMode::Times
                                               : LoopMode::Break);
    record.copyHeaderFrom(header);

    const int found = FindByContent(function, 0);
    if (found != -1) {
        record.copyNameFrom(slots_[size_t(found)]);
    } else {
        // Takes the first "[%05d]" name not in use, from [00000] up; when the store is full,
        // AddCopy fails and the record keeps its name.
        for (int j = 0; j < MaxMacros; ++j) {
            const std::u16string name = deviceMacroName(j);
            if (FindByName(name) != -1)
                continue;
            const int added = AddCopy(name, function);
            if (added != -1) {
                record.copyNameFrom(slots_[size_t(added)]);
                Save();
            }
            break;
        }
    }
    emit refreshRequested();
}

void MacroStore::MergeByName(AssignmentRecord& record) {
    if (record.function().itemCount() == 0)
        return;
    const Lock lock(*this);
    Load(false);
    const std::u16string name = record.name();
    const int named = FindByName(name);
    if (named == -1) {
        addFromProfile(record, name);
        return;
    }
    // Searched from the named slot onwards; same == named means the macro under this name already
    // holds these items, so nothing changes.
    const int same = FindByContent(record.function(), named);
    if (same == named)
        return;
    for (int n = 1; n <= MaxMacros; ++n) {
        const std::u16string candidate = suffixedName(name, n);
        const int holder = FindByName(candidate);
        if (holder == -1) {
            addFromProfile(record, candidate);
            return;
        }
        // Suppose "Fire" at slot 3 holds other items and "Fire#1" at slot 7 holds these ones. Then
        // same is 7 and the holder of "Fire#1" is 7, so the loop stops and the record takes the
        // name "Fire#1".
        if (holder == same)
            break;
    }
    if (same != -1)
        record.copyNameFrom(slots_[size_t(same)]);
}

void MacroStore::RefreshShortcutFlags(AssignmentRecord& record) {
    const FunctionRecord& function = record.function();
    // Fewer than four items cannot fill the four modifier slots, so the flags stay as they are.
    if (function.itemCount() < 4)
        return;
    record.setShortcutNone(false);
    for (size_t i = 0; i < 4; ++i)
        record.setShortcutModifier(i, itemCode(function.item(i)) != 0);
}

void MacroStore::setLine(int index, const std::u16string& text) {
    // Slots outside the list, such as those added by AddCopy, have no line to change.
    if (size_t(index) >= lines_.size())
        return;
    lines_[size_t(index)] = text;
    emit lineChanged(index);
}

void MacroStore::rebuildList() {
    lines_.clear();
    for (int i = 0; i < count_; ++i) {
        AssignmentRecord& macro = slots_[size_t(i)];
        // Each name goes through terminateName before its line is taken, so the list shows the
        // name as that call leaves the slot.
        macro.terminateName();
        lines_.push_back(macro.name());
    }
    emit listReset();
}

void MacroStore::clear() {
    count_ = 0;
    slots_.fill(AssignmentRecord());
}

int MacroStore::firstReusableSlot() const {
    for (int i = 0; i < count_; ++i) {
        const AssignmentRecord& macro = slots_[size_t(i)];
        if (macro.name().empty() && macro.function().itemCount() == 0)
            return i;
    }
    return -1;
}

std::u16string MacroStore::uniqueImportName(const std::u16string& base) const {
    for (int n = 0; n <= MaxMacros; ++n) {
        // n = 0 tries the base itself, then base#1 to base#200; the answer is empty when all of
        // them are taken.
        const std::u16string name = n == 0 ? base : suffixedName(base, n);
        if (FindByName(name) == -1)
            return name;
    }
    return {};
}

void MacroStore::addFromProfile(AssignmentRecord& record, std::u16string_view name) {
    const int added = AddCopy(name, record.function());
    if (added == -1)
        return;
    AssignmentRecord& macro = slots_[size_t(added)];
    record.copyNameFrom(macro);
    // The new slot takes the profile record's header, while the record takes the slot's name: the
    // name given, or its "#n" variant.
    macro.copyHeaderFrom(record);
    Save();
    emit refreshRequested();
}

} // namespace kovrant::macro
