#pragma once

#include "AssignmentRecord.h"
#include "platform/storage/CheckedFile.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovrant::storage {
class FileLock;
}

namespace kovrant::macro {

// The user's library of up to 200 named macros, kept in "macro.zel" (59004 bytes:
// count, 200 assignment records, checksum with seed 0xDBDB), with the editor's working
// copy (the current record) and the macro list: one line per macro, its name, which
// windows mirror through the line signals. Indices are 0-based; -1 means none.
//
// The list follows the slots only through the operations that say so: a merge adds
// macros without touching it and asks for a refresh instead, which rebuilds it with
// Load(true).
class MacroStore : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxMacros = 200;
    static constexpr qint64 FileSize = 2 + MaxMacros * qint64(AssignmentRecord::Size) + 2;

    // Holds the store's lock file ("macro.zel.lock" beside it) while it lives, so that a
    // read-modify-write of the file in another process waits for this one's. Scopes of one
    // store nest; held() is false when the lock could not be taken.
    class [[nodiscard]] Lock {
    public:
        explicit Lock(MacroStore& store);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool held() const;
        // Why it is not held.
        QString problem() const;

    private:
        MacroStore& store_;
    };

    explicit MacroStore(QString path, QObject* parent = nullptr);
    ~MacroStore() override;
    // "macro.zel" in the configuration folder.
    static QString defaultPath();

    const QString& path() const { return path_; }
    int count() const { return count_; }
    bool isFull() const { return count_ >= MaxMacros; }
    // Any of the 200 slots; those at count and above hold whatever was left there.
    const AssignmentRecord& slot(int index) const { return slots_.at(size_t(index)); }
    const AssignmentRecord& current() const { return current_; }
    AssignmentRecord& current() { return current_; }
    const std::vector<std::u16string>& lines() const { return lines_; }

    // Reads the file; a missing or damaged one is replaced by an empty store, written at
    // once, after the damaged one was set aside. Read-only, nothing is written and a damaged
    // file stays. Damage, and a file that cannot be read (never replaced), go to
    // onFileProblem. With refreshList the list is rebuilt from the names. True when the file
    // was valid.
    bool Load(bool refreshList, storage::StoreAccess access = storage::StoreAccess::ReadWrite);
    // Writes the whole file; false, writing nothing, over a file the last load could not
    // read and left alone.
    bool Save() const;
    void ResetCurrent();

    int FindByName(std::u16string_view name) const;
    // The first macro from max(start, 0) with the same items as function.
    int FindByContent(const FunctionRecord& function, int start) const;

    // A new macro from the defaults, named (cut to 15 units) unless name is empty; it
    // becomes the current record too.
    int New(std::u16string_view name);
    // A new macro with default header, the given name and function, outside the list.
    int AddCopy(std::u16string_view name, const FunctionRecord& function);
    bool StoreCurrent(int index);
    bool RenameCurrent(int index, std::u16string_view name);
    bool RenameSlot(int index, std::u16string_view name, bool alsoCurrent);
    // The slot's name and function into the current record; the editor's options
    // (bytes 32..40) stay. No valid index resets the current record.
    void SelectIntoCurrent(int index);
    // Removes the macro; the slot past the new end keeps its bytes. Answers the index to
    // select next, -1 when the store is empty or index was not a macro.
    int Delete(int index);
    // Gives every unnamed macro in range (all, or only selected) a free "New-%05d"
    // name. True when any macro was renamed.
    bool NameUnnamed(bool all, int selected);

    // Writes the current record as a ".macro" file; refused for an unnamed or empty one.
    bool ExportCurrent(const QString& path) const;
    // Imports a ".macro" file under a free name: the file's items and function record,
    // the current record's options. Answers the new macro's index, -1 when the file is
    // not a macro file or the store is full.
    int ImportFile(const QString& path);
    int importRecord(const AssignmentRecord& imported);

    // Names a type-8 record read from a device after a stored macro with the same items,
    // or stores it as a new "[%05d]" macro. Rebuilds the record's header from its
    // function record.
    void MergeFromDevice(AssignmentRecord& record);
    // Lets an imported profile's macro join the store under its name, or under a
    // "#n" variant when that name holds other items.
    void MergeByName(AssignmentRecord& record);
    // A shortcut's editor flags from its first four items.
    static void RefreshShortcutFlags(AssignmentRecord& record);

    // Hears of a damaged or unreadable store file at every load.
    storage::StoredFileReport onFileProblem;

signals:
    void listReset();
    void lineAppended(int index);
    void lineChanged(int index);
    void lineRemoved(int index);
    // A merge added a macro; a window showing the store should reload it.
    void refreshRequested();

private:
    bool isMacro(int index) const { return index >= 0 && index < count_; }
    void setLine(int index, const std::u16string& text);
    void rebuildList();
    void clear();
    int firstReusableSlot() const;
    std::u16string uniqueImportName(const std::u16string& base) const;
    void addFromProfile(AssignmentRecord& record, std::u16string_view name);

    QString path_;
    std::unique_ptr<storage::FileLock> lock_;
    int lockDepth_ = 0;
    int count_ = 0;
    // The last load could not read the file and left it alone: no save goes over it.
    bool fileLeftAlone_ = false;
    std::array<AssignmentRecord, MaxMacros> slots_{};
    AssignmentRecord current_;
    std::vector<std::u16string> lines_;
};

} // namespace kovrant::macro
