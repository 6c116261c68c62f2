#pragma once

#include "skin/ColorRef.h"
#include "skin/TSkin.h"

#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

namespace kovrant::test {

// A skins folder in a temporary directory with a 300 x 200 page whose state images are
// each one colour, so a pixel of the composite tells which state a button shows.
class SkinPageFixture {
public:
    static constexpr int PageWidth = 300;
    static constexpr int PageHeight = 200;
    static constexpr uint32_t NormalColour = colorRef(100, 100, 100);
    static constexpr uint32_t OverColour = colorRef(0, 200, 0);
    static constexpr uint32_t DownColour = colorRef(200, 0, 0);
    static constexpr uint32_t DisableColour = colorRef(0, 0, 200);
    static constexpr uint32_t HideColour = colorRef(50, 50, 50);

    SkinPageFixture();

    QString skins() const { return dir_.path(); }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    void writeText(const QString& relative, const QByteArray& text) const;
    // The state images into folder ("" for the skins folder itself); a null colour list
    // entry leaves that image out. Order: Normal, Over, Down, Disable, Hide.
    void writeStateImages(const QString& folder, bool withOver = true) const;
    // A definition in folder with the given [BUTTONPOS] lines and extra [SCREEN] lines.
    void writeDefinition(const QString& relative, const QByteArray& buttons,
                         const QByteArray& extraScreen = {}, bool withOver = true) const;

    // Creates the page on a shown, active form; clicks land in clicks.
    TSkin* open(const QString& definition, int maxWidth = 0, int maxHeight = 0);
    uint32_t pixel(int x, int y) const;

    QWidget form;
    std::unique_ptr<TSkin> page;
    std::vector<QString> clicks;
    TSkin::Callback onClick;

private:
    QTemporaryDir dir_;
};

} // namespace kovrant::test
