// Buttons driven through real mouse events on the page widget.
#include "SkinPageFixture.h"
#include "TestBitmap.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using test::SkinPageFixture;
using F = SkinPageFixture;

// Writes a page definition and opens it through the fixture, which records each clicked button's
// name in clicks and lets a test read page pixels to see which face (normal, over, down, disabled,
// hidden) a button shows.
class SkinButtons : public ::testing::Test {
protected:
    // Each definition line gives a key, then a button's name, x, y, width and height; open returns
    // null when the page fails to load, which every test asserts against.
    TSkin* open(const QByteArray& buttons) {
        f.writeDefinition("page.ini", buttons);
        return f.open("page.ini");
    }
    F f;
};

TEST_F(SkinButtons, ClickNeedsPressAndReleaseOverTheButton) {
    TSkin* page = open("a=Btn,10,10,50,20\n");
    ASSERT_TRUE(page);
    page->SetDraggable(false);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(f.clicks, std::vector<QString>{"Btn"});

    // Off and back on before the release: still one click.
    f.clicks.clear();
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(30, 20));
    // While the button is pressed it shows the down face; moving off shows the normal face but
    // keeps the press, so coming back and releasing still clicks, and the button is left showing
    // the over face.
    EXPECT_EQ(f.pixel(30, 20), F::DownColour);
    QTest::mouseMove(page, QPoint(150, 150));
    EXPECT_EQ(f.pixel(30, 20), F::NormalColour);
    QTest::mouseMove(page, QPoint(31, 21));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(31, 21));
    EXPECT_EQ(f.clicks, std::vector<QString>{"Btn"});
    EXPECT_EQ(f.pixel(30, 20), F::OverColour);

    // Released elsewhere: none.
    f.clicks.clear();
    // The press starts on the button, but a release off it gives no click and leaves the button no
    // longer hot.
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseMove(page, QPoint(150, 150));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_TRUE(f.clicks.empty());
    EXPECT_FALSE(page->IsHot("Btn"));
}

TEST_F(SkinButtons, DisabledAndHiddenButtonsGiveNoClick) {
    TSkin* page = open("a=Off,10,10,50,20\nb=Gone,100,10,50,20\n");
    ASSERT_TRUE(page);
    page->SetEnabled("Off", false);
    page->SetVisible("Gone", false);
    // A disabled button draws the disabled face and a hidden one the hide face; neither reports a
    // click.
    EXPECT_EQ(f.pixel(30, 20), F::DisableColour);
    EXPECT_EQ(f.pixel(120, 20), F::HideColour);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(120, 20));
    EXPECT_TRUE(f.clicks.empty());
    // Calls that name no button are ignored.
    page->SetEnabled("Unknown", false); // unknown names do nothing
    EXPECT_FALSE(page->IsChecked("Unknown"));
}

TEST_F(SkinButtons, DraggingTheBackgroundMovesTheWindowAndClicksNothing) {
    TSkin* page = open("a=Btn,10,10,50,20\n");
    ASSERT_TRUE(page);
    int moved = 0;
    QObject::connect(page, &TSkin::windowMoved, [&] { ++moved; });
    const QPoint before = f.form.pos();
    // A press on the background at (100, 100) dragged to (30, 20) moves the window by the
    // pointer's travel, (-70, -80), emits windowMoved once, and the release over the button clicks
    // nothing.
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(page, QPoint(30, 20));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_TRUE(f.clicks.empty());
    EXPECT_EQ(f.form.pos() - before, QPoint(-70, -80));
    EXPECT_EQ(moved, 1);
}

// A click on the background, even one that wobbles a little, is no move: the window
// stays, also under the moves that follow the release, and the button it ends on gets
// no click.
TEST_F(SkinButtons, ThePointerMustTravelTheDragDistanceBeforeTheWindowMoves) {
    TSkin* page = open("a=Btn,10,10,50,20\n");
    ASSERT_TRUE(page);
    const int distance = QApplication::startDragDistance();
    // The button spans x 10 to 59, so a press at x 64 lands on the background.
    const QPoint press(64, 20); // just right of the button
    struct Case {
        const char* name;
        QPoint travel;
        bool moves;
    };
    // Travel one pixel short of the drag distance leaves the window where it is, and travel of
    // exactly the distance moves it, so the distance itself is enough.
    for (const Case& c :
         {Case{"still", {0, 0}, false}, Case{"short of the distance", {-(distance - 1), 0}, false},
          Case{"the distance", {0, distance}, true}, Case{"far", {40, 30}, true}}) {
        SCOPED_TRACE(c.name);
        int moved = 0;
        const auto connection = QObject::connect(page, &TSkin::windowMoved, [&] { ++moved; });
        const QPoint before = f.form.pos();
        QTest::mousePress(page, Qt::LeftButton, {}, press);
        if (!c.travel.isNull())
            QTest::mouseMove(page, press + c.travel);
        QTest::mouseRelease(page, Qt::LeftButton, {}, press + c.travel);
        const QPoint after = f.form.pos();
        EXPECT_EQ(after - before, c.moves ? c.travel : QPoint(0, 0));
        EXPECT_EQ(moved, c.moves ? 1 : 0);
        // Moves after the release, with no button held, must not move the window any further.
        for (const QPoint p : {QPoint(150, 150), QPoint(200, 100)})
            QTest::mouseMove(page, p);
        EXPECT_EQ(f.form.pos(), after);
        EXPECT_EQ(moved, c.moves ? 1 : 0);
        EXPECT_TRUE(f.clicks.empty());
        // Each case connects its own counter and drops it, so counts never carry over from one
        // case to the next.
        QObject::disconnect(connection);
    }
}

TEST_F(SkinButtons, OneShotButtonIsDisabledDuringItsCallback) {
    TSkin* page = open("a=Go,ONCE,10,10,50,20\n");
    ASSERT_TRUE(page);
    bool activeInside = true;
    uint32_t shownInside = 0;
    int depthInside = 0;
    // The page's existing connections are dropped and the page is reopened so that this callback
    // is the one called on a click.
    f.page->disconnect();
    TSkin::Callback callback = [&](TSkin& p, TSkinButton* b) {
        activeInside = b->isActive();
        shownInside = f.pixel(30, 20);
        depthInside = TSkin::CallbackDepth();
        f.clicks.push_back(b->name());
        (void)p;
    };
    f.onClick = callback;
    page = f.open("page.ini");
    ASSERT_TRUE(page);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(30, 20));
    ASSERT_EQ(f.clicks.size(), 1u);
    // Inside the callback a ONCE button is inactive and drawn disabled, at callback depth 1; after
    // the callback returns the depth is 0, the button is active again and drawn with the over
    // face, since the pointer is still on it.
    EXPECT_FALSE(activeInside);
    EXPECT_EQ(shownInside, F::DisableColour);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(TSkin::CallbackDepth(), 0);
    EXPECT_TRUE(page->FindButton("Go")->isActive());
    EXPECT_EQ(f.pixel(30, 20), F::OverColour);
}

TEST_F(SkinButtons, RadioGroupKeepsOneCheckedAndIgnoresTheCheckedOne) {
    TSkin* page = open("a=One,10,10,40,20\nb=Two,60,10,40,20\nc=Free,110,10,40,20\n");
    ASSERT_TRUE(page);
    // One and Two form a group in which only one button can be checked; clicking the one already
    // checked leaves it checked and reports no click, so the three clicks give only One and Two.
    page->MakeToggle(QStringList{"One", "Two"}, 3);
    page->MakeToggle("Free");
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(70, 20));
    EXPECT_FALSE(page->IsChecked("One"));
    EXPECT_TRUE(page->IsChecked("Two"));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(70, 20));
    EXPECT_TRUE(page->IsChecked("Two"));
    EXPECT_EQ(f.clicks, (std::vector<QString>{"One", "Two"}));

    // The pointer is moved off so the sampled pixels show the checked and unchecked faces rather
    // than the over face.
    QTest::mouseMove(page, QPoint(200, 150));
    // Checking a group member from code unchecks the others.
    page->SetChecked("One", true);
    EXPECT_FALSE(page->IsChecked("Two"));
    EXPECT_EQ(f.pixel(20, 20), F::DownColour);
    EXPECT_EQ(f.pixel(70, 20), F::NormalColour);

    // The free toggle turns on and then off, each time with a click, and does not affect the
    // group: four clicks in all.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(120, 20));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(120, 20));
    EXPECT_FALSE(page->IsChecked("Free"));
    EXPECT_TRUE(page->IsChecked("One"));
    EXPECT_EQ(f.clicks.size(), 4u);
}

// Tab walks the named buttons that are shown and enabled, in the given order and round
// again (one stop for buttons on the same spot); Space clicks the focused one as the mouse
// would, so a free toggle toggles, and Enter clicks only a plain one.
TEST_F(SkinButtons, KeyboardWalksTheFocusOrderAndClicksTheFocusedButton) {
    // Twin sits on Free's spot, so the two share one focus stop.
    TSkin* page = open("a=One,10,10,40,20\nb=Gone,60,10,40,20\nc=Off,110,10,40,20\n"
                       "d=Free,160,10,40,20\ne=Twin,160,10,40,20\n");
    ASSERT_TRUE(page);
    page->SetVisible("Gone", false);
    page->SetEnabled("Off", false);
    page->MakeToggle("Free");
    // The order skips Gone (hidden), Off (disabled), Unknown (not on the page) and Twin (same spot
    // as Free), leaving One and Free, with focus starting at One.
    page->SetFocusOrder({"Gone", "One", "Off", "Unknown", "Free", "Twin"});
    page->setFocus(Qt::TabFocusReason);
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(page, key);
        return page->FocusedButton();
    };
    EXPECT_EQ(page->FocusedButton(), "One");
    EXPECT_EQ(press(Qt::Key_Tab), "Free");
    EXPECT_EQ(press(Qt::Key_Tab), "One");
    EXPECT_EQ(press(Qt::Key_Backtab), "Free");

    // Space clicks Free, which checks it. Return on a toggle does nothing, so Free stays checked
    // and no click is reported. Backtab goes back to One, and Return clicks One.
    press(Qt::Key_Space);
    EXPECT_TRUE(page->IsChecked("Free"));
    press(Qt::Key_Return);
    EXPECT_TRUE(page->IsChecked("Free"));
    press(Qt::Key_Backtab);
    press(Qt::Key_Return);
    EXPECT_EQ(f.clicks, (std::vector<QString>{"Free", "One"}));
}

// Saves a 10 x 12 thumb picture before opening the page, then makes the track a slider from 0 to
// 2.
class SkinSlider : public SkinButtons {
protected:
    TSkin* openSlider() {
        test::saveSolidBitmap(f.path("scroll_arrow_up.bmp"), 10, 12, colorRef(0, 0, 0));
        TSkin* page = open("a=Track,20,50,110,20\n");
        if (page) {
            page->MakeSlider("Track", 0, 2, 0);
            f.onClick = {};
        }
        return page;
    }
};

TEST_F(SkinSlider, MapsValuesToThumbPositionsBothWays) {
    TSkin* page = openSlider();
    ASSERT_TRUE(page);
    for (const bool reversed : {false, true}) {
        page->MakeSlider("Track", 0, 2, 0, reversed);
        for (int value = 0; value <= 2; ++value) {
            page->SetSliderValue("Track", value);
            // The thumb's left edge moves over 110 - 10 = 100 pixels, so each step of the range is
            // 50. Value 1 gives 50, and reversed gives 100 - 50 = 50; value 2 gives 100, and
            // reversed gives 0.
            const int expected = reversed ? 100 - 50 * value : 50 * value;
            EXPECT_EQ(page->FindButton("Track")->thumbRect().left - 20, expected)
                << reversed << value;
        }
    }
}

TEST_F(SkinSlider, ClicksAtBothEndsAndDragsDeliverValues) {
    TSkin* page = openSlider();
    ASSERT_TRUE(page);
    std::vector<int> values;
    // The first page is destroyed before reopening, so only the page that records slider values is
    // live.
    f.page.reset();
    f.onClick = [&](TSkin&, TSkinButton* b) { values.push_back(b->sliderValue()); };
    page = f.open("page.ini");
    page->MakeSlider("Track", 0, 2, 1);

    // Clicks at the track's right end (x 129) and left end (x 20) give 2 and then 0.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(129, 60));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 60));
    // The same value again gives no click.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(21, 60));
    EXPECT_EQ(values, (std::vector<int>{2, 0}));
    EXPECT_EQ(page->FindButton("Track")->thumbRect().left, 20);

    values.clear();
    // The press at x 25 lands on the thumb at 20..29. Moving 50 pixels right gives value 1; moving
    // far past the end clamps to 2, with the thumb left edge at 20 + 100 = 120.
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(25, 60));
    QTest::mouseMove(page, QPoint(75, 60));
    QTest::mouseMove(page, QPoint(300, 90));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(300, 90));
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(page->FindButton("Track")->thumbRect().left, 120);
}

// Switched off, a slider shows the disabled face; one that draws when disabled keeps its
// thumb at the value (from the disabled arrow), and tells why when the pointer rests on it.
TEST_F(SkinButtons, ADisabledSliderLooksDisabledAndExplainsItself) {
    constexpr uint32_t Thumb = colorRef(0, 0, 0);
    constexpr uint32_t DisabledThumb = colorRef(255, 255, 0);
    // Arrows with a key-coloured first column, where their key colour is sampled.
    for (const auto& [file, colour] : {std::pair{"scroll_arrow_up.bmp", Thumb},
                                       std::pair{"scroll_arrow_up_dis.bmp", DisabledThumb}}) {
        test::TestBitmap arrow{10, 12};
        // The white first column is where each arrow's key colour is sampled, so only the
        // remaining columns show the thumb colour.
        arrow.pixel = [colour](int x, int) { return x == 0 ? colorRef(255, 255, 255) : colour; };
        arrow.save(f.path(QLatin1String(file)));
    }
    TSkin* page = open("a=Track,20,50,110,20\n");
    ASSERT_TRUE(page);
    // Returns the track pixel at (22, 60) and the pixel at the middle of the thumb.
    const auto pixels = [&] {
        const SkinRect t = page->FindButton("Track")->thumbRect();
        return std::pair{f.pixel(22, 60), f.pixel(t.left + 5, t.top + t.height() / 2)};
    };
    page->MakeSlider("Track", 0, 2, 1);
    EXPECT_EQ(pixels(), std::pair(F::DownColour, Thumb));
    page->SetEnabled("Track", false);
    EXPECT_EQ(pixels(), std::pair(F::DisableColour, F::DisableColour));
    // With the final true the slider still draws its thumb while disabled, taking it from the
    // disabled arrow picture.
    page->MakeSlider("Track", 0, 2, 1, false, true, 0, 0, 0, 0, 0, true);
    EXPECT_EQ(pixels(), std::pair(F::DisableColour, DisabledThumb));

    const QString why = QStringLiteral("Locked by the desktop");
    page->SetHint("Track", why, true);
    // Sends the tooltip help event directly, as a resting pointer would.
    const auto rest = [page](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, page->mapToGlobal(at));
        QApplication::sendEvent(page, &help);
    };
    // Elsewhere on the page there is nothing to explain.
    rest(QPoint(250, 150));
    EXPECT_FALSE(QToolTip::isVisible());
    rest(QPoint(22, 60));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), why);
    QToolTip::hideText();
}

TEST_F(SkinButtons, SpinStepsWithinItsRange) {
    TSkin* page = open("a=Count,10,10,60,20\n");
    ASSERT_TRUE(page);
    // A spin from 1 to 5 starting at 5. It is set again after the reopen because the new page
    // starts from its definition.
    page->MakeSpin("Count", 1, 5, 5);
    std::vector<int> values;
    f.page.reset();
    f.onClick = [&](TSkin&, TSkinButton* b) { values.push_back(b->spinValue()); };
    page = f.open("page.ini");
    page->MakeSpin("Count", 1, 5, 5);
    EXPECT_EQ(page->FindButton("Count")->caption(), "5");

    // The right part of the rectangle holds the arrows: the upper half at y 12 steps up, which at
    // the maximum changes nothing and reports no click; the lower half at y 27 steps down to 4. A
    // click in the value area reports the unchanged value and marks valueAreaHit.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(65, 12)); // increment: at maximum
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(65, 27)); // decrement
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20)); // value area
    EXPECT_EQ(values, (std::vector<int>{4, 4}));
    EXPECT_TRUE(page->FindButton("Count")->valueAreaHit());
    EXPECT_EQ(page->FindButton("Count")->caption(), "4");
}

TEST_F(SkinButtons, PercentBarCoversItsShareFromTheRightImage) {
    TSkin* page = open("a=Bar,10,10,100,20\n");
    ASSERT_TRUE(page);
    // At 33 of 0..100 the filled part covers 33 of the bar's 100 pixels, x 10 to 42, drawn from
    // the down face; x 43 already shows the normal face.
    page->MakePercent("Bar", 0, 100, 33, true, false, 50);
    EXPECT_EQ(page->FindButton("Bar")->caption(), "33%");
    EXPECT_EQ(f.pixel(12, 12), F::DownColour);
    EXPECT_EQ(f.pixel(42, 12), F::DownColour);
    EXPECT_EQ(f.pixel(43, 12), F::NormalColour);
    page->SetPercentValue("Bar", 80);
    // At 80 the filled part is drawn from the over face instead.
    EXPECT_EQ(f.pixel(12, 12), F::OverColour);
    page->SetPercentValue("Bar", -3);
    // A value outside the range shows "?" as the caption. The bar reports no click.
    EXPECT_EQ(page->FindButton("Bar")->caption(), "?");
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(f.clicks.empty());
}

TEST_F(SkinButtons, TintPaintsDarkPixelsByOpacity) {
    f.writeDefinition("page.ini", "a=Tint,10,10,20,20\n");
    test::TestBitmap normal{F::PageWidth, F::PageHeight};
    // Pixels left of x 20 are dark, so in the tint rectangle (x 10..29) only the part at x 10..19
    // is dark.
    normal.pixel = [](int x, int) { return x < 20 ? colorRef(20, 20, 20) : F::NormalColour; };
    normal.save(f.path("normal.bmp"));
    TSkin* page = f.open("page.ini");
    ASSERT_TRUE(page);
    page->MakeTint("Tint", 255);
    // At opacity 255 a dark pixel takes the tint colour fully, a pixel that is not dark keeps the
    // face, and opacity 0 leaves the dark pixel as it is.
    page->SetColour("Tint", colorRef(255, 128, 0), 255);
    EXPECT_EQ(f.pixel(15, 15), colorRef(255, 128, 0));
    EXPECT_EQ(f.pixel(25, 15), F::NormalColour);
    page->SetColour("Tint", colorRef(255, 128, 0), 0);
    EXPECT_EQ(f.pixel(15, 15), colorRef(20, 20, 20));
}

TEST_F(SkinButtons, SwatchFillsItsTextRectangle) {
    TSkin* page = open("a=Swatch,10,10,60,20\n");
    ASSERT_TRUE(page);
    page->MakeSwatch("Swatch");
    page->SetColour("Swatch", colorRef(1, 2, 3));
    // The colour fills the button's text rectangle. Rainbow puts red at its left edge, and NoFill
    // brings back the face underneath.
    EXPECT_EQ(f.pixel(40, 20), colorRef(1, 2, 3));
    page->SetRainbow("Swatch", true);
    EXPECT_EQ(f.pixel(10, 20), colorRef(255, 0, 0));
    page->SetColour("Swatch", TSkinButton::NoFill);
    EXPECT_EQ(f.pixel(40, 20), F::NormalColour);
}

TEST_F(SkinButtons, LongCaptionIsElidedAndShownInABalloon) {
    TSkin* page = open("a=Label,10,10,40,20\n");
    ASSERT_TRUE(page);
    const QString text = QStringLiteral("A caption far too long for forty pixels");
    page->SetCaption("Label", text);
    // Forty pixels cannot hold the caption, so it is drawn shortened and hovering over it shows
    // the whole text as a tooltip.
    EXPECT_FALSE(page->FindButton("Label")->captionFits());
    QTest::mouseMove(page, QPoint(30, 20));
    EXPECT_EQ(QToolTip::text(), text);
    QTest::mouseMove(page, QPoint(200, 150));
    // qWaitFor keeps the event loop running, so the tooltip's hide can happen within two seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(SkinButtons, SelectionRectangleChecksCoveredButtons) {
    TSkin* page = open("a=K1,10,10,20,20\nb=K2,40,10,20,20\nc=K3,200,10,20,20\n");
    ASSERT_TRUE(page);
    page->SetSelectionMode(true);
    page->SetChecked("K3", true);
    // The rectangle from (5, 100) to (70, 5) covers K1 and K2 but not K3. The selection replaces
    // the checked set, so K3 ends up unchecked, and the whole drag reports a single click named
    // "<selection>".
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(5, 100));
    QTest::mouseMove(page, QPoint(70, 5));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(70, 5));
    EXPECT_TRUE(page->IsChecked("K1"));
    EXPECT_TRUE(page->IsChecked("K2"));
    EXPECT_FALSE(page->IsChecked("K3"));
    EXPECT_EQ(f.clicks, std::vector<QString>{"<selection>"});
}

TEST_F(SkinButtons, InvokeClickAndResetHover) {
    TSkin* page = open("a=Btn,10,10,50,20\n");
    ASSERT_TRUE(page);
    // InvokeClick runs the named button's click as a mouse click would; an unknown name is
    // ignored.
    page->InvokeClick("Btn");
    page->InvokeClick("Nobody");
    EXPECT_EQ(f.clicks, std::vector<QString>{"Btn"});
    QTest::mouseMove(page, QPoint(30, 20));
    EXPECT_EQ(f.pixel(30, 20), F::OverColour);
    // ResetHover clears the hot button and redraws it with the normal face while the pointer is
    // still over it.
    page->ResetHover();
    EXPECT_FALSE(page->IsHot("Btn"));
    EXPECT_EQ(f.pixel(30, 20), F::NormalColour);
}

} // namespace
} // namespace kovrant
