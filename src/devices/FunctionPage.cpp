/*
 * Copies a page read from the device over the stored page and gives a page whose name row is 0 a
 * normalized function record with a fresh checksum. When the function bytes differ from those
 * after the assignment record's header, it copies them there. The changed assignment then goes to
 * the macro store, which merges a macro or refreshes a shortcut's flags.
 */
#include "FunctionPage.h"

#include "macro/AssignmentMenuTree.h"
#include "macro/AssignmentRecord.h"
#include "macro/MacroStore.h"

#include <algorithm>
#include <cstring>

namespace kovrant {

namespace {
constexpr size_t AssignmentHeaderBytes = 41;
}

void FunctionPage::setFunction(std::span<const uint8_t> function) {
    // Copies at most FunctionBytes bytes, so a shorter span leaves the rest of the record as it
    // was; the checksum is then computed over the full record either way.
    std::memcpy(b_, function.data(), std::min(function.size(), FunctionBytes));
    updateChecksum();
}

bool AdoptDevicePage(FunctionPage read, FunctionPage stored, std::span<uint8_t> assignment,
                     macro::MacroStore* macros) {
    bool writeBack = false;
    std::memcpy(stored.bytes().data(), read.bytes().data(), FunctionPage::Size);
    if (stored.nameRow() == 0) {
        auto function = macro::FunctionRecord::fromBytes(stored.function());
        if (functions::NormalizeFunctionRecord(function)) {
            stored.setFunction(function.bytes());
            writeBack = true;
        }
    }
    const auto assigned = assignment.subspan(AssignmentHeaderBytes, FunctionPage::FunctionBytes);
    if (std::equal(assigned.begin(), assigned.end(), stored.function().begin()))
        return writeBack;
    std::memcpy(assigned.data(), stored.function().data(), FunctionPage::FunctionBytes);
    const std::span<uint8_t, macro::AssignmentRecord::Size> whole(assignment.data(),
                                                                  macro::AssignmentRecord::Size);
    auto record = macro::AssignmentRecord::fromBytes(whole);
    const auto type = macro::FunctionType(record.function().type());
    if (type == macro::FunctionType::Macro && macros)
        macros->MergeFromDevice(record);
    else if (type == macro::FunctionType::Shortcut)
        macro::MacroStore::RefreshShortcutFlags(record);
    record.writeTo(whole);
    return writeBack;
}

} // namespace kovrant
