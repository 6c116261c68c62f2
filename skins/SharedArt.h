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
// The same mark as an SVG document, for the desktop's scalable icon.
QByteArray programIconSvg();

// The eight arrow images and "ScrollBar.bmp" in the skins folder.
bool writeScrollArt(const QDir& skinsFolder);
// "Icon.ico" and "IconUnplug.ico", several sizes each.
bool writeIcons(const QDir& folder);
// The desktop's icon "kovrant" in a hicolor theme folder: "<N>x<N>/apps/kovrant.png" and
// "scalable/apps/kovrant.svg".
bool writeThemeIcons(const QDir& theme);

} // namespace kovrant::skins
