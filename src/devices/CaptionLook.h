#pragma once

#include <QString>

#include <span>

namespace kovrant {

class TSkin;

// The look of an element that shows text: white, in the size the skin was drawn for,
// centred unless set to the left (beside a mark), on one line unless wrapped.
struct CaptionLook {
    const char* name;
    int size;
    bool bold;
    bool left = false;
    bool wrapped = false;
};

void ApplyCaptionLook(TSkin& page, const QString& name, const CaptionLook& look);
void ApplyCaptionLooks(TSkin& page, std::span<const CaptionLook> looks);

} // namespace kovrant
