#pragma once

namespace kovrant {
class TClassDevice;
namespace macro {
class MacroStore;
}
} // namespace kovrant

namespace kovrant {

// After a profile import every macro of the imported profile joins the macro store by
// its name (a "#n" variant when the name holds other items there), and the button takes
// the name the store gave it. Answers how many buttons hold a macro.
int mergeImportedMacros(TClassDevice& device, int profile, macro::MacroStore& store);

} // namespace kovrant
