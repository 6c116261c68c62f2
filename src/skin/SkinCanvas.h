#pragma once

#include "SkinDefinition.h"
#include "SkinRect.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

namespace kovrant {

// What a page draws with: its state images, the scroll-arrow images with their key
// colours, and the off-screen composite every button is drawn into. All images are
// 24-bit RGB; a missing image is a null QImage.
//
// The state images and the composite are held only while the page is on screen: the
// files they come from are kept, so a page gives its pictures back when it leaves the
// screen and takes them again when it returns. While they are away every drawing
// operation does nothing (the composite is null); the buttons keep their state and draw
// it all again once the pictures are back.
struct SkinCanvas {
    enum Arrow { ArrowUp, ArrowDown, ArrowLeft, ArrowRight, ArrowCount };

    // The picture files (the definition without its buttons) and the size limit.
    SkinDefinition files;
    QSize maxSize;

    QImage normal;
    QImage over;
    QImage down;
    QImage disable;
    QImage hide;
    QImage colorMask;
    // [arrow][0 enabled, 1 disabled]
    std::array<std::array<QImage, 2>, ArrowCount> arrows;
    std::array<std::array<uint32_t, 2>, ArrowCount> arrowKeys{};

    QImage composite;
    QFont font;
    bool changed = false;

    SkinRect bounds() const { return {0, 0, composite.width(), composite.height()}; }
    bool holdsPictures() const { return !composite.isNull(); }

    // Takes the state images from their files (shared with other pages) and starts the
    // composite as a copy of the normal image.
    void takePictures();
    // Lets the state images and the composite go.
    void dropPictures();

    // Loads the eight arrow images from the skins folder and samples their key colours.
    void loadArrows(const QString& skinsFolder);

    // Copies rect of source into the composite at the same place, row by row between the
    // slanted edges when there are slants. Clipped to both images.
    void copyFrom(const QImage& source, const SkinRect& rect, int leftSlant = 0,
                  int rightSlant = 0);
    // Copies source's top-left part into the composite at rect, leaving out pixels of
    // the key colour (0x00BBGGRR) when keyed.
    void blit(const QImage& source, const SkinRect& rect, bool keyed = false, uint32_t key = 0);
};

// The x range of row y of a slanted rectangle: the top edge is shifted by the slants
// against the bottom edge, linearly in between.
std::pair<int, int> slantedRow(const SkinRect& rect, int leftSlant, int rightSlant, int y);

// The colour of an RGB888 pixel as 0x00BBGGRR.
uint32_t pixelColour(const QImage& image, int x, int y);

} // namespace kovrant
