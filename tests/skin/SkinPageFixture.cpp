/*
 * Builds throwaway skin pages in a temporary directory. A test writes files with writeDefinition,
 * or with writeText and writeStateImages, then calls open, which creates the page on form and
 * keeps it in page. After that, pixel and clicks report what the page drew and which buttons were
 * clicked; pixel needs a successful open first.
 */
#include "SkinPageFixture.h"

#include "TestBitmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace kovrant::test {

SkinPageFixture::SkinPageFixture() {
    // Captures this, so each click lands in this fixture's clicks; a null button is recorded as
    // "<selection>".
    onClick = [this](TSkin&, TSkinButton* button) {
        clicks.push_back(button ? button->name() : QStringLiteral("<selection>"));
    };
}

void SkinPageFixture::writeText(const QString& relative, const QByteArray& text) const {
    // Creates any missing parent folders before the file is opened.
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    // A failed open writes nothing and reports nothing.
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

void SkinPageFixture::writeStateImages(const QString& folder, bool withOver) const {
    QDir().mkpath(path(folder));
    // An empty folder puts the images straight into the skins folder, with no leading slash.
    const QString at = folder.isEmpty() ? QString() : folder + u'/';
    saveSolidBitmap(path(at + "normal.bmp"), PageWidth, PageHeight, NormalColour);
    if (withOver)
        saveSolidBitmap(path(at + "over.bmp"), PageWidth, PageHeight, OverColour);
    saveSolidBitmap(path(at + "down.bmp"), PageWidth, PageHeight, DownColour);
    saveSolidBitmap(path(at + "disable.bmp"), PageWidth, PageHeight, DisableColour);
    saveSolidBitmap(path(at + "hide.bmp"), PageWidth, PageHeight, HideColour);
}

void SkinPageFixture::writeDefinition(const QString& relative, const QByteArray& buttons,
                                      const QByteArray& extraScreen, bool withOver) const {
    // A bare name such as page.ini has the folder ".", which is turned into empty so the images go
    // into the skins folder itself; RV62/page.ini puts them into RV62.
    const QString folder =
        QFileInfo(relative).path() == "." ? QString() : QFileInfo(relative).path();
    writeStateImages(folder, withOver);
    // The [SCREEN] section always names over.bmp, even when withOver has left that file out.
    writeText(relative, "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=down.bmp\n"
                        "Disable=disable.bmp\nHide=hide.bmp\n" +
                            extraScreen + "\n[BUTTONPOS]\n" + buttons);
}

TSkin* SkinPageFixture::open(const QString& definition, int maxWidth, int maxHeight) {
    page = TSkin::CreatePage(skins(), definition, &form, onClick, 0, 0, maxWidth, maxHeight);
    if (!page)
        return nullptr;
    // The form takes the page's size, which may be smaller than the images when open was given a
    // maximum.
    form.resize(page->size());
    form.show();
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    return page.get();
}

uint32_t SkinPageFixture::pixel(int x, int y) const {
    const QColor c = page->Composite().pixelColor(x, y);
    return colorRef(c.red(), c.green(), c.blue());
}

} // namespace kovrant::test
