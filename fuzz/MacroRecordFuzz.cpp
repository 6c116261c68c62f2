// Reads arbitrary bytes as the macro library ("macro.zel") and as an exported macro
// (".macro"): once as they stand (size and checksum must hold) and once laid over a file
// with its checksum stamped, so that reading goes past the checksum. Then it works the
// library as the editor and the profile import do. Besides the sanitizers, it checks what
// callers rely on: the list matches the macros, names end within their field, an exported
// macro imports again, and a saved library reads back the same.
#include "FuzzFolder.h"
#include "FuzzRequire.h"
#include "macro/MacroFile.h"
#include "macro/MacroStore.h"
#include "platform/storage/Checksum16.h"

#include <algorithm>
#include <vector>

namespace {

using kovrant::fuzz::FuzzFolder;
using kovrant::fuzz::require;
using kovrant::macro::AssignmentRecord;
using kovrant::macro::MacroStore;

// The input laid over a file of size bytes whose last two hold the checksum.
std::vector<uint8_t> stamped(std::span<const uint8_t> input, size_t size, uint16_t seed) {
    std::vector<uint8_t> file(size, 0);
    std::copy_n(input.begin(), std::min(input.size(), size - 2), file.begin());
    kovrant::storeLe16(std::span(file).subspan(size - 2),
                       kovrant::checksum16(seed, std::span(file).first(size - 2)));
    return file;
}

void checkList(const MacroStore& store) {
    require(store.lines().size() == size_t(store.count()));
    for (int i = 0; i < store.count(); ++i) {
        const std::u16string& name = store.lines()[size_t(i)];
        require(name.size() <= AssignmentRecord::MaxNameUnits);
        require(name == store.slot(i).name());
    }
}

void work(MacroStore& store) {
    checkList(store);
    if (store.NameUnnamed(true, -1))
        for (int i = 0; i < store.count(); ++i)
            require(!store.slot(i).name().empty());
    const QString exported = FuzzFolder::instance().path(QStringLiteral("exported.macro"));
    for (int i = 0; i < std::min(store.count(), 3); ++i) {
        store.SelectIntoCurrent(i);
        if (store.ExportCurrent(exported)) {
            require(kovrant::macro::readMacroFile(exported).has_value());
            require(store.ImportFile(exported) != -1 || store.isFull());
        }
    }
    checkList(store);
    require(store.Save());
    MacroStore reread(store.path());
    require(reread.Load(true));
    require(reread.count() == store.count());
    for (int i = 0; i < MacroStore::MaxMacros; ++i)
        require(reread.slot(i) == store.slot(i));
}

void importMacro(MacroStore& store, std::span<const uint8_t> file, bool mustRead) {
    const QString path = FuzzFolder::instance().write(QStringLiteral("input.macro"), file);
    auto record = kovrant::macro::readMacroFile(path);
    require(record.has_value() || !mustRead);
    if (!record)
        return;
    const int imported = store.ImportFile(path);
    require(imported != -1 || store.isFull());
    if (imported != -1)
        require(store.slot(imported).function() == record->function());
    // A merge saves what it adds and leaves the list to a refresh, as a window does.
    store.MergeByName(*record);
    require(store.Load(true));
    checkList(store);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    const FuzzFolder& folder = FuzzFolder::instance();
    MacroStore store(folder.path(QStringLiteral("macro.zel")));

    folder.write(QStringLiteral("macro.zel"), input);
    store.Load(true);
    checkList(store);

    const std::vector<uint8_t> library = stamped(input, size_t(MacroStore::FileSize), 0xDBDB);
    folder.write(QStringLiteral("macro.zel"), library);
    if (store.Load(true))
        work(store);

    importMacro(store, input, false);
    importMacro(store, stamped(input, size_t(kovrant::macro::MacroFileSize), 0x9999), true);
    return 0;
}
