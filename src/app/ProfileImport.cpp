#include "ProfileImport.h"

#include "device/TClassDevice.h"
#include "macro/AssignmentRecord.h"
#include "macro/MacroStore.h"

#include <algorithm>

namespace kovrant {

namespace {

// No model has more buttons or keys than this; the device answers an empty record past
// its last one.
constexpr int MaxButtons = 256;

} // namespace

int mergeImportedMacros(TClassDevice& device, int profile, macro::MacroStore& store) {
    int macros = 0;
    for (int button = 0; button < MaxButtons; ++button) {
        const std::span<uint8_t> bytes = device.GetButtonRecord(button, profile);
        if (bytes.size() != macro::AssignmentRecord::Size)
            break;
        const std::span<uint8_t, macro::AssignmentRecord::Size> fixed(bytes.data(), bytes.size());
        macro::AssignmentRecord record = macro::AssignmentRecord::fromBytes(fixed);
        if (record.function().type() != uint8_t(macro::FunctionType::Macro))
            continue;
        ++macros;
        store.MergeByName(record);
        record.writeTo(fixed);
    }
    return macros;
}

} // namespace kovrant
