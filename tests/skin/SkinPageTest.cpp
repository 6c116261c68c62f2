// Building pages from definition files: button geometry, missing images, folders, outline.
#include "SkinPageFixture.h"
#include "TestBitmap.h"
#include "skin/SkinImageCache.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using test::SkinPageFixture;
using F = SkinPageFixture;

TEST(SkinPage, BuildsButtonsFromEveryLineForm) {
    F f;
    // Nine lines, but the one with an empty name (f) and the one with zero height (g) make no
    // button, which leaves seven.
    f.writeDefinition("page.ini", "a=Plain,12,34,50,20\n"
                                  "a=Spaced, 12,34,50,20\n"
                                  "b=Once,ONCE,12,34,50,20\n"
                                  "c=Tab,10,10,80,30,6\n"
                                  "d=Text,100,100,100,40,110,105,60,30\n"
                                  "e=Wide,280,150,50,100\n"
                                  "f=,1,1,10,10\n"
                                  "g=Flat,1,1,10,0\n"
                                  "h=Plain,0,0,5,5\n");
    TSkin* page = f.open("page.ini");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), QSize(F::PageWidth, F::PageHeight));
    // Repeated keys all count; empty names and empty sizes make no button.
    ASSERT_EQ(page->Buttons().size(), 7u);

    for (const char* name : {"Plain", "Spaced", "Once"}) {
        const TSkinButton* b = page->FindButton(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        // The right edge is x + width (12 + 50 = 62) and the bottom is y + height (34 + 20 = 54),
        // whether or not there are spaces or a ONCE word.
        EXPECT_EQ(b->imageRect(), (SkinRect{12, 34, 62, 54})) << name;
        EXPECT_EQ(b->isOneShot(), QLatin1String(name) == QLatin1String("Once"));
    }
    // The first button of a name wins.
    EXPECT_EQ(page->FindButton("Plain"), page->Buttons()[0].get());
    // Button lookup is case-sensitive.
    EXPECT_FALSE(page->FindButton("plain"));

    const TSkinButton* tab = page->FindButton("Tab");
    EXPECT_EQ(tab->hitRect().leftSlant, 6);
    EXPECT_EQ(tab->hitRect().rightSlant, 6);
    // Only the left edge moves, in by the slant (10 + 6 = 16); the other edges match the image
    // rectangle.
    EXPECT_EQ(tab->textRect(), (SkinRect{16, 10, 90, 40}));
    // The top edge is shifted 6 pixels right at both ends.
    EXPECT_FALSE(tab->hitRect().hit({12, 10}));
    EXPECT_TRUE(tab->hitRect().hit({12, 39}));
    EXPECT_TRUE(tab->hitRect().hit({93, 10}));
    EXPECT_FALSE(tab->hitRect().hit({93, 39}));

    // The last four values give the text rectangle: 110 + 60 = 170 and 105 + 30 = 135.
    EXPECT_EQ(page->FindButton("Text")->textRect(), (SkinRect{110, 105, 170, 135}));
    // 280 + 50 = 330 is cut to 299 and 150 + 100 = 250 is cut to 199, one less than the page size.
    EXPECT_EQ(page->FindButton("Wide")->imageRect(), (SkinRect{280, 150, 299, 199}));

    // Captions contrast with the face: the base colour inverted.
    const TSkinButton* plain = page->FindButton("Plain");
    EXPECT_EQ(plain->baseColour(), F::NormalColour);
    // XOR with 0xFFFFFF inverts each channel: 100 becomes 155.
    EXPECT_EQ(plain->textStyle(TSkinButton::Face).colour, F::NormalColour ^ 0xFFFFFF);
}

TEST(SkinPage, OffsetsMoveButtonsButNotTheirTextRectangles) {
    F f;
    f.writeDefinition("page.ini", "a=Text,100,100,100,40,110,105,60,30\n", "OffsetX=5\nOffsetY=-3");
    TSkin* page = f.open("page.ini");
    ASSERT_TRUE(page);
    // Offsets move the image rectangle: 100 + 5 = 105, 100 - 3 = 97, and the far edges follow by
    // the same amounts.
    EXPECT_EQ(page->FindButton("Text")->imageRect(), (SkinRect{105, 97, 205, 137}));
    EXPECT_EQ(page->FindButton("Text")->textRect(), (SkinRect{110, 105, 170, 135}));
}

TEST(SkinPage, IsNotBuiltWithoutDefinitionOrNormalImage) {
    F f;
    // Neither a missing definition nor a definition whose Normal image is missing builds a page,
    // and no TSkin child is left behind on the form.
    EXPECT_FALSE(TSkin::CreatePage(f.skins(), "none.ini", &f.form, {}));
    f.writeText("broken.ini", "[SCREEN]\nNormal=missing.bmp\n[BUTTONPOS]\na=B,1,1,5,5\n");
    EXPECT_FALSE(TSkin::CreatePage(f.skins(), "broken.ini", &f.form, {}));
    EXPECT_TRUE(f.form.findChildren<TSkin*>().isEmpty());
}

TEST(SkinPage, CutsImagesToTheMaximumSize) {
    F f;
    f.writeDefinition("page.ini", "a=Edge,250,10,80,20\n");
    // A maximum height of 0 leaves the height uncut.
    TSkin* page = f.open("page.ini", 260, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), QSize(260, F::PageHeight));
    // 250 + 80 = 330 is cut to the maximum width less one.
    EXPECT_EQ(page->FindButton("Edge")->imageRect().right, 259);
}

TEST(SkinPage, LoadsImagesBesideTheDefinitionAndArrowsFromTheSkinsFolder) {
    F f;
    f.writeDefinition("RV62/page.ini", "a=Track,10,10,110,20\n");
    test::saveSolidBitmap(f.path("scroll_arrow_up.bmp"), 10, 12, colorRef(255, 0, 255));
    // A page image of the wrong size in the skins folder must not be the one used.
    test::saveSolidBitmap(f.path("normal.bmp"), 20, 20, 0);

    // A backslash separator in the definition name reaches the same RV62 folder.
    TSkin* page = f.open("RV62\\page.ini");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), QSize(F::PageWidth, F::PageHeight));
    page->MakeSlider("Track", 0, 2, 0);
    // The thumb takes the 10 by 12 size of the arrow bitmap from the skins folder, placed at the
    // button's top-left corner.
    EXPECT_EQ(page->FindButton("Track")->thumbRect(), (SkinRect{10, 10, 20, 22}));
}

// A picture name that is absolute or climbs out of the definition's folder is refused as
// a missing picture, even where the file it names exists.
TEST(SkinPage, RefusesPictureNamesThatLeaveTheSkinFolder) {
    F f;
    f.writeStateImages("");
    f.writeStateImages("RV62/art");
    const QByteArray buttons = "\n[BUTTONPOS]\na=Btn,10,10,50,20\n";
    // The names are a backslash climb, a climb through art, and an absolute path; each one makes
    // open return null.
    for (const QByteArray& name : {QByteArray("..\\normal.bmp"), QByteArray("art/../../normal.bmp"),
                                   f.path("normal.bmp").toUtf8()}) {
        f.writeText("RV62/page.ini", "[SCREEN]\nNormal=" + name + buttons);
        EXPECT_FALSE(f.open("RV62/page.ini")) << name.toStdString();
    }
    // Down and back up stays inside and is read; the climbing Over is left out.
    f.writeText("RV62/page.ini",
                "[SCREEN]\nNormal=art/../art/normal.bmp\nOver=../over.bmp\n" + buttons);
    TSkin* page = f.open("RV62/page.ini");
    ASSERT_TRUE(page);
    // The button still turns hot, but the refused Over image leaves the pixel at the normal
    // colour.
    QTest::mouseMove(page, QPoint(40, 25));
    EXPECT_TRUE(page->IsHot("Btn"));
    EXPECT_EQ(f.pixel(40, 25), F::NormalColour);
}

// A page lets its pictures go while off screen and draws the same page when it returns:
// painted faces, hidden buttons, captions and own images included. Pages naming the same
// files share one decode.
TEST(SkinPage, HoldsItsPicturesOnlyOnScreenAndShowsTheSamePageAgain) {
    F f;
    f.writeDefinition("page.ini", "a=Btn,10,10,50,20\n"
                                  "b=Gone,100,10,50,20\n"
                                  "c=Face,10,100,60,40\n"
                                  "d=Own,150,100,40,40\n");
    test::saveSolidBitmap(f.path("face.bmp"), 60, 40, colorRef(1, 2, 3));
    test::saveSolidBitmap(f.path("own.bmp"), 40, 40, colorRef(4, 5, 6));
    TSkin* page = f.open("page.ini");
    ASSERT_TRUE(page);
    page->SetFaces("Face", f.skins(), "face.bmp", {}, {});
    page->SetVisible("Gone", false);
    page->SetCaption("Btn", "Hi");
    page->SetOwnImages("Own", f.skins(), "own.bmp", "own.bmp", "own.bmp", {150, 100, 190, 140});
    // The copy keeps the composite as it was before the hide, for the comparison at the end.
    const QImage before = page->Composite().copy();
    EXPECT_EQ(f.pixel(30, 120), colorRef(1, 2, 3));
    // The hidden button shows the Hide image's colour.
    EXPECT_EQ(f.pixel(120, 20), F::HideColour);
    EXPECT_EQ(f.pixel(170, 120), colorRef(4, 5, 6));

    const int decoded = SkinImageCache::count();
    F other;
    other.writeDefinition("page.ini", "a=Btn,10,10,50,20\n");
    // The second page is created from f's skins folder on another form, so it names the same image
    // files and must add no decode.
    auto twin = TSkin::CreatePage(f.skins(), "page.ini", &other.form, {});
    ASSERT_TRUE(twin);
    EXPECT_EQ(SkinImageCache::count(), decoded);
    twin.reset();

    f.form.hide();
    // Lets the hide event be processed before the check.
    QTest::qWait(10);
    EXPECT_FALSE(page->HoldsPictures());
    f.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
    EXPECT_TRUE(page->HoldsPictures());
    // The rebuilt composite must match pixel for pixel, with faces, hidden button, caption and own
    // images restored.
    EXPECT_EQ(page->Composite(), before);
}

TEST(SkinPage, MissingOverImageDrawsNoHover) {
    F f;
    // over.bmp is not written, although the definition still names it.
    f.writeDefinition("page.ini", "a=Btn,10,10,50,20\n", {}, false);
    TSkin* page = f.open("page.ini");
    ASSERT_TRUE(page);
    QTest::mouseMove(page, QPoint(30, 20));
    EXPECT_TRUE(page->IsHot("Btn"));
    EXPECT_EQ(f.pixel(30, 20), F::NormalColour);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(30, 20));
    // A click is still reported without a hover image.
    EXPECT_EQ(f.clicks, std::vector<QString>{"Btn"});
}

TEST(SkinPage, ShowShapedPlacesAndOutlinesTheWindow) {
    F f;
    test::TestBitmap mask{F::PageWidth, F::PageHeight};
    // Black marks the top-left 100 by 50 and white everywhere else; white is the key colour passed
    // to ShowShaped.
    mask.pixel = [](int x, int y) { return x < 100 && y < 50 ? 0u : colorRef(255, 255, 255); };
    mask.save(f.path("mask.bmp"));
    f.writeDefinition("page.ini", "a=Btn,10,10,50,20\n", "Mask=mask.bmp");
    TSkin* page = f.open("page.ini");
    ASSERT_TRUE(page);

    EXPECT_TRUE(page->ShowShaped(0, 0, 500, 400, true, 0xFFFFFF));
    // The 300 by 200 page is centred in the 500 by 400 area: (500 - 300) / 2 = 100 and (400 - 200)
    // / 2 = 100.
    EXPECT_EQ(f.form.geometry(), QRect(100, 100, F::PageWidth, F::PageHeight));
    // The window mask is exactly the black rectangle.
    EXPECT_TRUE(f.form.mask().xored(QRegion(0, 0, 100, 50)).isEmpty());

    // An empty area leaves the place alone; a mask all of key colour leaves no outline.
    test::saveSolidBitmap(f.path("mask.bmp"), F::PageWidth, F::PageHeight, 0xFFFFFF);
    // Returns false for a zero-sized area.
    EXPECT_FALSE(page->ShowShaped(0, 0, 0, 0, false, 0xFFFFFF));
    EXPECT_EQ(f.form.geometry().topLeft(), QPoint(100, 100));
    EXPECT_TRUE(f.form.mask().isEmpty());
}

TEST(SkinPage, MalformedDefinitionsAreBounded) {
    F f;
    // Covers overflowing numbers, negative sizes, an off-page button, a line without '=', extreme
    // slants, a name that is not valid text, and the extreme offsets in the [SCREEN] lines.
    f.writeDefinition("page.ini",
                      "a=Huge,99999999999,99999999999,99999999999,99999999999\n"
                      "b=Neg,1,-999999999,-5,-5\n"
                      "c=Far,5000,5000,10,10,1,2,3,4\n"
                      "no equals sign here\n"
                      "d=Slant,0,0,20,20,-99999999999,99999999999\n"
                      "e=\xff\xfe,1,1,5,5\n",
                      "OffsetX=-2147483648\nOffsetY=99999999999");
    TSkin* page = f.open("page.ini");
    ASSERT_TRUE(page);
    // Every call that changes a button is made on each button that was built, so none of them may
    // rely on sane geometry.
    for (const auto& button : page->Buttons()) {
        page->SetCaption(button->name(), "Caption");
        page->MakeTint(button->name(), 255);
        page->SetColour(button->name(), 0xFF);
        page->MakeSlider(button->name(), 0, 10, 5);
    }
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(page, QPoint(299, 199));
    // The test passes by reaching this line without a crash.
    SUCCEED();
}

} // namespace
} // namespace kovrant
