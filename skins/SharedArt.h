#pragma once

#include <QDir>
#include <QImage>

namespace kovrant::skins {

enum class Arrow { Up, Down, Left, Right };

// Slider thumb pointing in that direction, on the key colour that the engine leaves out.
QImage scrollArrow(Arrow arrow, bool enabled);

// The skinned scroll bar's parts, 16-pixel cells from the top: up arrow, down arrow,
// track, thumb, thumb under the pointer.
QImage scrollBar();

// The program mark, grey and struck through when no device is listed.
QImage programIcon(int size, bool plugged);

// The eight arrow images and "ScrollBar.bmp" in the skins folder.
bool writeScrollArt(const QDir& skinsFolder);
// "Icon.ico" and "IconUnplug.ico", several sizes each.
bool writeIcons(const QDir& folder);

} // namespace kovrant::skins
