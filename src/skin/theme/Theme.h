#pragma once

#include <QColor>

// One palette for every page and every Qt widget of the program: near-black surfaces, a
// single azure accent. The skin generator paints the pages from it and the program derives
// its widget palette from it, so both always agree. Faces stay dark so that the engine's
// default caption colour (the inverse of the face) reads as light text.
namespace kovrant::theme {
inline const QColor kWindow{0x0F, 0x11, 0x15};
inline const QColor kHeader{0x15, 0x18, 0x1F};
inline const QColor kPanel{0x18, 0x1B, 0x22};
inline const QColor kPanelEdge{0x2A, 0x2F, 0x3B};
inline const QColor kFace{0x25, 0x2A, 0x36};
inline const QColor kFaceEdge{0x38, 0x3F, 0x50};
inline const QColor kFaceOver{0x2F, 0x36, 0x47};
inline const QColor kFaceDown{0x16, 0x3A, 0x66};
inline const QColor kFaceDisabled{0x1B, 0x1E, 0x25};
inline const QColor kEdgeDisabled{0x26, 0x2A, 0x33};
inline const QColor kAccent{0x3D, 0x9B, 0xFF};
inline const QColor kAccentDim{0x1F, 0x5A, 0x9E};
inline const QColor kGlyph{0xC9, 0xD1, 0xE0};
inline const QColor kGlyphDisabled{0x4A, 0x50, 0x5E};
inline const QColor kField{0x0B, 0x0D, 0x11};
inline const QColor kWell{0xD4, 0xD8, 0xE0};
inline const QColor kTrack{0x30, 0x36, 0x44};
inline const QColor kDanger{0xE5, 0x48, 0x4D};
// Outside a window's outline; the engine's key colour for shaping.
inline const QColor kKey{0xFF, 0xFF, 0xFF};
// Transparent pixels of the slider thumbs.
inline const QColor kThumbKey{0xFF, 0x00, 0xFF};

constexpr int kRadius = 6;
constexpr int kWindowRadius = 14;
} // namespace kovrant::theme
