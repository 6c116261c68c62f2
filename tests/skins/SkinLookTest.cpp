// The look rules of the generated pages, checked on the files as written: every state a
// button can take shows, captions stay legible and fit in English, tints and window
// outlines land where they belong.

#include "SkinFile.h"
#include "skin/theme/Theme.h"
#include "skins/CaptionText.h"
#include "skins/Pages.h"

#include <QHash>
#include <QImageReader>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace kovrant::skins;

namespace {

// Every state except Normal, which is the baseline the tests compare each of these against.
constexpr State kButtonStates[] = {State::Over, State::Down, State::Disable, State::Hide};

// Maps a state to the SCREEN key naming its picture; any unlisted state, Normal included, falls
// back to "Normal".
QString stateKey(State state) {
    switch (state) {
    case State::Over:
        return QStringLiteral("Over");
    case State::Down:
        return QStringLiteral("Down");
    case State::Disable:
        return QStringLiteral("Disable");
    case State::Hide:
        return QStringLiteral("Hide");
    default:
        return QStringLiteral("Normal");
    }
}

// Each 0–255 channel is scaled to 0–1 and linearised: values up to 0.03928 are divided by 12.92,
// the rest go through the 2.4 power curve. The channels are then weighted, green most. White gives
// 1.0 and black 0.0.
double luminance(QColor colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

// Argument order doesn't matter; the result runs from 1 for equal colours to 21 for black against
// white (1.05 / 0.05).
double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of the area: the face a caption is drawn on.
QColor dominantColour(const QImage& image, QRect area) {
    // Alpha is masked off, so pixels that differ only in alpha count as one colour; an empty area
    // counts nothing and yields black.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    }
    QRgb best = 0;
    int most = -1;
    // QHash order is unspecified, so when two colours tie for most pixels either may be returned.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

// The engine's default caption colour: the inverse of the "Normal" pixel at the centre.
QColor defaultCaptionColour(const QImage& normal, QRect rect) {
    // Integer halves: a 30x20 rectangle at (10,10) samples (25,20).
    const QPoint centre(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
    // Every RGB bit is flipped, so a face of 0x202020 gives a caption colour of 0xDFDFDF.
    return QColor(~normal.pixel(centre) & 0xFFFFFF);
}

std::string where(const Page& page, const Element& element) {
    return (page.definition + QStringLiteral(": ") + element.name).toStdString();
}

// Dark means every channel is at most 10, not only exact black.
bool isDark(QRgb pixel) {
    return qRed(pixel) <= 10 && qGreen(pixel) <= 10 && qBlue(pixel) <= 10;
}

// Each generated page with its definition as the engine will read it.
class GeneratedPages : public ::testing::Test {
protected:
    // Pairs what a page was generated to contain with what its definition file actually says.
    struct Loaded {
        Page page;
        SkinFile skin;
    };

    // Runs once before the fixture's tests. A definition that fails to load ends the loop there,
    // leaving later pages out of loaded().
    static void SetUpTestSuite() {
        for (Page& page : allPages()) {
            std::optional<SkinFile> skin = SkinFile::load(KOVRANT_GENERATED_SKINS, page.definition);
            ASSERT_TRUE(skin) << page.definition.toStdString();
            loaded().push_back({std::move(page), std::move(*skin)});
        }
    }

    // Function-local static, so the cache outlives SetUpTestSuite and is shared by every test of
    // the fixture.
    static std::vector<Loaded>& loaded() {
        static std::vector<Loaded> pages;
        return pages;
    }

    // A missing line records a non-fatal failure and returns an empty SkinLine; loops over its
    // null rectangle run zero times, so callers need no null check.
    static const SkinLine& lineOf(const Loaded& loaded, const Element& element) {
        const SkinLine* line = loaded.skin.find(element.name);
        EXPECT_TRUE(line) << where(loaded.page, element);
        static const SkinLine none;
        return line ? *line : none;
    }
};

// The engine cuts a rectangle that reaches the page's last column or row and ignores a
// text rectangle that leaves its button; either would move a caption off the place it
// was measured for. An element the picture lacks starts past its right edge: the engine
// makes it, but with nothing to draw and nowhere to be hit.
TEST_F(GeneratedPages, RectanglesReachTheEngineAsWritten) {
    for (const Loaded& page : loaded()) {
        // The Normal picture must have the size the page was generated for, since every bound
        // below is measured against it.
        const QSize size = page.skin.image("Normal").size();
        ASSERT_EQ(size, page.page.size) << page.page.definition.toStdString();
        for (const Element& element : page.page.elements) {
            const SkinLine& line = lineOf(page, element);
            const std::string name = where(page.page, element);
            EXPECT_FALSE(line.rect.isEmpty()) << name;
            if (element.look == Look::Absent) {
                // Starting at or past the width puts the whole rectangle outside the picture.
                EXPECT_GE(line.rect.x(), size.width()) << name;
                continue;
            }
            // x + width is one past the right column, so strict less-than keeps the last column
            // free: on a 100-wide picture x 90 with width 10 fails, width 9 passes.
            EXPECT_LT(line.rect.x() + line.rect.width(), size.width()) << name;
            EXPECT_LT(line.rect.y() + line.rect.height(), size.height()) << name;
            // The text rectangle may equal the button rectangle but must not leave it.
            EXPECT_TRUE(line.rect.contains(line.textRect)) << name;
        }
    }
}

TEST_F(GeneratedPages, EveryStateAButtonTakesLooksDifferentFromNormal) {
    for (const Loaded& page : loaded()) {
        const QImage normal = page.skin.image("Normal");
        for (const State state : kButtonStates) {
            const QImage image = page.skin.image(stateKey(state));
            ASSERT_EQ(image.size(), normal.size()) << page.page.definition.toStdString();
            for (const Element& element : page.page.elements) {
                // takesState decides which looks must show this state; the others may look like
                // Normal.
                if (!takesState(element.look, state))
                    continue;
                const QRect rect = lineOf(page, element).rect;
                // The same rectangle is cut from both pictures; a single differing pixel is enough
                // to pass.
                EXPECT_NE(image.copy(rect), normal.copy(rect))
                    << where(page.page, element) << " in " << stateKey(state).toStdString();
            }
        }
    }
}

TEST_F(GeneratedPages, CaptionsContrastWithTheirFaceInEveryShownState) {
    for (const Loaded& page : loaded()) {
        const QImage normal = page.skin.image("Normal");
        for (const Element& element : page.page.elements) {
            if (element.caption.empty())
                continue;
            const SkinLine& line = lineOf(page, element);
            // A caption without its own colour is checked in the colour the engine derives from
            // the Normal picture.
            const QColor caption =
                element.caption.colour.value_or(defaultCaptionColour(normal, line.rect));
            // Normal is always checked; Hide is not in the list, and other states count only if
            // the look takes them.
            for (const State state : {State::Normal, State::Over, State::Down, State::Disable}) {
                if (state != State::Normal && !takesState(element.look, state))
                    continue;
                // The face is whichever colour covers most of the text rectangle in that state's
                // picture, so thin caption strokes don't skew it.
                const QColor face = dominantColour(page.skin.image(stateKey(state)), line.textRect);
                EXPECT_GE(contrast(caption, face), 4.5)
                    << where(page.page, element) << " in " << stateKey(state).toStdString() << ": "
                    << caption.name().toStdString() << " on " << face.name().toStdString();
            }
        }
    }
}

TEST_F(GeneratedPages, EnglishCaptionsFitTheirTextRectangles) {
    const QStringList rows = readLanguageRows(KOVRANT_ENGLISH_TABLE);
    // A missing or truncated table fails here once instead of as many empty captions.
    ASSERT_GT(rows.size(), 350);
    for (const Loaded& page : loaded()) {
        for (const Element& element : page.page.elements) {
            if (element.caption.empty())
                continue;
            const QString text = captionText(element.caption, rows);
            // Checked separately so an untranslated caption isn't reported as one that fits.
            EXPECT_FALSE(text.isEmpty()) << where(page.page, element);
            EXPECT_TRUE(captionFits(element.caption, text, lineOf(page, element).textRect))
                << where(page.page, element) << ": \"" << text.toStdString() << '"';
        }
    }
}

TEST_F(GeneratedPages, TintsReachExactlyTheColourWells) {
    for (const Loaded& page : loaded()) {
        std::vector<QRect> wells;
        for (const Element& element : page.page.elements) {
            // Only Swatch elements are wells, and only their text rectangles are meant to take the
            // tint.
            if (element.look == Look::Swatch)
                wells.push_back(lineOf(page, element).textRect);
        }
        // Pages with no wells have no ColorMask to check.
        if (wells.empty())
            continue;
        const QImage mask = page.skin.image("ColorMask");
        ASSERT_EQ(mask.size(), page.skin.image("Normal").size())
            << page.page.definition.toStdString();
        int wellPixels = 0;
        for (const QRect& well : wells) {
            wellPixels += well.width() * well.height();
            for (int y = well.top(); y <= well.bottom(); ++y) {
                for (int x = well.left(); x <= well.right(); ++x)
                    ASSERT_TRUE(isDark(mask.pixel(x, y))) << page.page.definition.toStdString();
            }
        }
        int darkPixels = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x)
                darkPixels += isDark(mask.pixel(x, y)) ? 1 : 0;
        }
        // Every well pixel is already known to be dark, so equal totals mean no dark pixel lies
        // outside the wells; overlapping wells would count twice and fail.
        EXPECT_EQ(darkPixels, wellPixels) << page.page.definition.toStdString();
    }
}

// Tints land on the tops of the keys and the lights (lamps, LEDs) of a lighting skin and
// nowhere else: every pixel the mask darkens shows a key top or a light in the picture and
// lies in an element the program tints, and every key and light on the picture has such
// pixels, a fifth of its place at least. A lighting skin's only areas are its lights.
TEST_F(GeneratedPages, LightingSkinsTintExactlyTheirKeysAndLamps) {
    int skins = 0;
    for (const Loaded& page : loaded()) {
        // Only pages generated with a tint mask are checked; all others are skipped without
        // counting.
        if (!page.page.tintMask)
            continue;
        ++skins;
        const std::string definition = page.page.definition.toStdString();
        const QImage mask = page.skin.image("ColorMask").convertToFormat(QImage::Format_RGB32);
        const QImage normal = page.skin.image("Normal").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(mask.size(), normal.size()) << definition;
        std::vector<QRect> tinted;
        for (const Element& element : page.page.elements) {
            // LitKey and Area elements are the only places tint may reach.
            if (element.look == Look::LitKey || element.look == Look::Area)
                tinted.push_back(lineOf(page, element).rect);
        }
        ASSERT_GE(tinted.size(), 100u) << definition;
        // Key tops are drawn in the theme's face or field colour; alpha is stripped to match the
        // masked pixels.
        const QSet<QRgb> tops = {kovrant::theme::kFace.rgb() & 0xFFFFFF,
                                 kovrant::theme::kField.rgb() & 0xFFFFFF};
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                // Each dark mask pixel must show a key-top colour in Normal and lie in some tinted
                // element; the first stray pixel ends the whole test.
                if (!isDark(mask.pixel(x, y)))
                    continue;
                ASSERT_TRUE(tops.contains(normal.pixel(x, y) & 0xFFFFFF))
                    << definition << " at " << x << "," << y;
                ASSERT_TRUE(
                    std::ranges::any_of(tinted, [x, y](QRect r) { return r.contains(x, y); }))
                    << definition << " at " << x << "," << y;
            }
        }
        for (const Element& element : page.page.elements) {
            const bool light = element.look == Look::Area;
            // Each Area and each LitKey with a keycap must take tint; a LitKey without a keycap is
            // allowed none.
            if (!(element.look == Look::LitKey && element.keycap) && !light)
                continue;
            const QRect rect = lineOf(page, element).rect;
            int dark = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x)
                    dark += isDark(mask.pixel(x, y)) ? 1 : 0;
            }
            // More than a fifth: a 40x40 key (1600 pixels) needs at least 321 dark pixels.
            EXPECT_GT(dark, rect.width() * rect.height() / 5) << where(page.page, element);
        }
    }
    // Guards against the loop silently skipping pages: exactly 18 pages must carry a tint mask.
    EXPECT_EQ(skins, 8 + 10);
}

TEST_F(GeneratedPages, WindowsAreShapedWithRoundedCorners) {
    for (const Loaded& page : loaded()) {
        // A page that is not a window must not name a shape mask at all.
        if (!page.page.window) {
            EXPECT_FALSE(page.skin.hasKey("Mask")) << page.page.definition.toStdString();
            continue;
        }
        const QImage mask = page.skin.image("Mask");
        ASSERT_EQ(mask.size(), page.skin.image("Normal").size())
            << page.page.definition.toStdString();
        const int right = mask.width() - 1;
        const int bottom = mask.height() - 1;
        // The four corner pixels must be white and the top-edge midpoint and centre must not, so
        // the mask cuts the corners but keeps the edge and inside.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            EXPECT_EQ(mask.pixel(corner) & 0xFFFFFF, 0xFFFFFFu)
                << page.page.definition.toStdString();
        EXPECT_NE(mask.pixel(mask.width() / 2, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_NE(mask.pixel(mask.width() / 2, mask.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
    }
}

// The button page shows picture k while label "Btnk" is hovered: each picture must light a
// different button at a glance, and every leader must run on from the page to the mouse.
TEST(MousePictures, EachLightsAVisiblyDifferentButtonAndTheLeadersReachTheMouse) {
    const std::optional<SkinFile> skin =
        SkinFile::load(KOVRANT_GENERATED_SKINS, QStringLiteral("RV31/skin_button.ini"));
    ASSERT_TRUE(skin);
    const SkinLine* area = skin->find(QStringLiteral("Mouse Image Ext Area"));
    ASSERT_NE(area, nullptr);
    std::vector<QImage> pictures;
    // Pictures are numbered from 0 and read until the first one fails to load; each must match the
    // area's size.
    for (int k = 0;; ++k) {
        const QImage picture(
            QStringLiteral(KOVRANT_GENERATED_SKINS "/RV31/MouseImage%1.bmp").arg(k));
        if (picture.isNull())
            break;
        EXPECT_EQ(picture.size(), area->rect.size()) << k;
        pictures.push_back(picture.convertToFormat(QImage::Format_RGB32));
    }
    int labels = 0;
    // Labels Btn1, Btn2, … are counted up to the first gap.
    while (skin->find(QStringLiteral("Btn%1").arg(labels + 1)))
        ++labels;
    ASSERT_GE(labels, 1);
    // One picture per label plus picture 0, which the leader check below uses as the unlit one.
    ASSERT_EQ(int(pictures.size()), labels + 1);

    const auto differingPixels = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y);
                const QColor q = b.pixelColor(x, y);
                // A pixel differs when any channel moves by more than 48, so faint antialiasing
                // changes don't count.
                if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue())}) > 48)
                    ++count;
            }
        }
        return count;
    };
    // Every pair, not only neighbours, must differ in more than 150 pixels.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(differingPixels(pictures[a], pictures[b]), 150)
                << "pictures " << a << " and " << b;

    // Where the page's part of a leader meets the picture, the picture's part goes on.
    const QImage& unlit = pictures[0];
    // The background is the picture's bottom-left pixel.
    const QRgb background = unlit.pixel(0, unlit.height() - 1);
    for (int k = 1; k <= labels; ++k) {
        const SkinLine* dot = skin->find(QStringLiteral("Ext Btn%1").arg(k));
        ASSERT_NE(dot, nullptr) << k;
        // The label's side is decided by its dot's centre relative to the area's centre, which
        // picks the picture edge the leader must enter at.
        const bool left = dot->rect.center().x() < area->rect.center().x();
        // The dot's row converted to the picture's coordinates.
        const int y = dot->rect.center().y() - area->rect.top();
        const int x = left ? 0 : unlit.width() - 1;
        // A column counts as drawn when the pixel on that row or the one above differs from the
        // background, allowing a leader one pixel off.
        const auto drawn = [&](int at) {
            return unlit.pixel(at, y) != background || unlit.pixel(at, y - 1) != background;
        };
        EXPECT_TRUE(drawn(x)) << "label " << k;
        // Also 8 pixels further in, so the leader carries on past the edge rather than stopping
        // there.
        EXPECT_TRUE(drawn(left ? x + 8 : x - 8)) << "label " << k;
    }
}

// The engine samples each arrow's key colour at one edge point and leaves that colour
// out when it draws the thumb; the thumb is shown only when it fits the track.
TEST_F(GeneratedPages, SliderThumbsAreKeyedAndFitEveryTrack) {
    struct Arrow {
        const char* file;
        bool alongX; // thumb of a horizontal track
        // Gives the edge point where the engine samples this picture's key colour.
        QPoint (*keyPoint)(QSize);
    };
    const Arrow arrows[] = {
        {"scroll_arrow_up", true, [](QSize s) { return QPoint(0, s.height() / 2); }},
        {"scroll_arrow_down", true, [](QSize s) { return QPoint(s.width() - 1, s.height() / 2); }},
        {"scroll_arrow_left", false, [](QSize s) { return QPoint(s.width() / 2, 0); }},
        {"scroll_arrow_right", false,
         [](QSize s) { return QPoint(s.width() / 2, s.height() - 1); }},
    };
    for (const Arrow& arrow : arrows) {
        for (const char* suffix : {".bmp", "_dis.bmp"}) {
            const QString file = QStringLiteral(KOVRANT_GENERATED_SKINS "/") + arrow.file + suffix;
            const QImage thumb(file);
            ASSERT_FALSE(thumb.isNull()) << file.toStdString();
            // The centre must not share the key colour, or the engine would leave the thumb's
            // middle undrawn.
            const QRgb key = thumb.pixel(arrow.keyPoint(thumb.size()));
            EXPECT_NE(thumb.pixel(thumb.width() / 2, thumb.height() / 2), key)
                << file.toStdString();
            for (const Loaded& page : loaded()) {
                for (const Element& element : page.page.elements) {
                    if (element.look != Look::Slider)
                        continue;
                    const QRect track = lineOf(page, element).rect;
                    // A track at least as wide as it is high counts as horizontal, squares
                    // included; only tracks matching the arrow's orientation are checked.
                    if ((track.width() >= track.height()) != arrow.alongX)
                        continue;
                    // Both the normal and the disabled thumb must fit within the track in each
                    // dimension.
                    EXPECT_LE(thumb.width(), track.width()) << where(page.page, element);
                    EXPECT_LE(thumb.height(), track.height()) << where(page.page, element);
                }
            }
        }
    }
}

TEST(ProgramIcons, LoadInSeveralSizesAndDiffer) {
    QImage shown[2];
    int index = 0;
    for (const char* name : {"Icon.ico", "IconUnplug.ico"}) {
        QImageReader reader(QStringLiteral(KOVRANT_ICON_FOLDER "/") + name);
        // Each icon file must hold at least three images; read() returns the first.
        EXPECT_GE(reader.imageCount(), 3) << name;
        shown[index] = reader.read();
        ASSERT_FALSE(shown[index].isNull()) << name;
        ++index;
    }
    // The first images of the two icons must differ.
    EXPECT_NE(shown[0], shown[1]);
}

} // namespace
