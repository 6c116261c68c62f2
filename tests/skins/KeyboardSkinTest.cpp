// The keyboards' generated skins in the skin engine, set up the way the keyboard pages set
// them up: every layout's skins name every key, a key its layout lacks has an element that
// nothing draws and no click reaches, the two parts of a two-row Enter act and light as one
// key, and a lighting skin lies on the picture of its whole keyboard key for key.

#include "devices/keyboard/KeyboardElements.h"
#include "skin/ColorRef.h"
#include "skin/TSkin.h"
#include "skins/Pages.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kovrant::skins {
namespace {

QString nameOf(std::string_view element) {
    return QString::fromLatin1(element.data(), qsizetype(element.size()));
}

const Page& pageNamed(const QString& definition) {
    static const std::vector<Page> pages = allPages();
    for (const Page& page : pages) {
        if (page.definition == definition)
            return page;
    }
    static const Page none;
    ADD_FAILURE() << "no page " << definition.toStdString();
    return none;
}

// One keyboard skin on screen in its own window, its clicks recorded.
class KeyboardSkin {
public:
    explicit KeyboardSkin(const QString& definition)
        : drawn(pageNamed(definition)) {
        skin = TSkin::CreatePage(QStringLiteral(KOVRANT_GENERATED_SKINS), definition, &form,
                                 [this](TSkin&, TSkinButton* button) {
                                     clicks << (button ? button->name() : QString());
                                 });
        if (!skin)
            return;
        skin->SetDraggable(false);
        skin->LinkButtons(QStringLiteral("KEY_ENTER"), nameOf(keyboard::EnterKeyCompanion), false,
                          true, false);
        form.resize(skin->size());
        form.show();
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
    }

    // As the lighting page makes its keys: tints, hidden extras and lamps.
    void makeLightingKeys(const KeyboardFamily& family) {
        for (const std::string_view key : family.keyElements)
            skin->MakeTint(nameOf(key), 100);
        for (const std::string_view hidden : family.hiddenLightingElements)
            skin->SetVisible(nameOf(hidden), false);
    }

    QRect placeOf(const QString& name) const {
        for (const Element& element : drawn.elements) {
            if (element.name == name)
                return element.rect;
        }
        return {};
    }

    const Page& drawn;
    QWidget form;
    std::unique_ptr<TSkin> skin;
    QStringList clicks;
};

const KeyboardFamily* const kFamilies[] = {&rv62Family(), &rv84Family()};

// Every layout's button and lighting skin, with the family that names its keys.
struct LayoutSkins {
    const KeyboardFamily& family;
    const KeyboardLayout& layout;
};

std::vector<LayoutSkins> everyLayout() {
    std::vector<LayoutSkins> layouts;
    for (const KeyboardFamily* family : kFamilies) {
        for (const KeyboardModelSkins& model : family->models) {
            for (const KeyboardLayout& layout : model.layouts)
                layouts.push_back({*family, layout});
        }
    }
    return layouts;
}

const KeyboardLayout& layoutNamed(const KeyboardFamily& family, const char* folder,
                                  const char* name) {
    for (const KeyboardModelSkins& model : family.models) {
        for (const KeyboardLayout& layout : model.layouts) {
            if (QLatin1String(layout.folder) == QLatin1String(folder) &&
                QLatin1String(layout.name) == QLatin1String(name))
                return layout;
        }
    }
    ADD_FAILURE() << "no layout " << folder << " " << name;
    return family.models.front().layouts.front();
}

// What the engine reads from a layout's skins: an element for each key the family's
// keyboards report and the Enter's lower part, on the picture where the layout's form has
// the key, an empty one past its edge where it has not.
TEST(KeyboardSkin, EveryLayoutsSkinsNameEveryKey) {
    const QString enter = nameOf(keyboard::EnterKeyCompanion);
    for (const auto& [family, layout] : everyLayout()) {
        for (const QString& definition : {layout.buttonSkin(), layout.lightingSkin()}) {
            const std::unique_ptr<TSkin> skin =
                TSkin::CreatePage(QStringLiteral(KOVRANT_GENERATED_SKINS), definition, nullptr, {});
            ASSERT_TRUE(skin) << definition.toStdString();
            QStringList names{enter};
            for (const std::string_view key : family.keyElements)
                names << nameOf(key);
            for (const QString& name : names) {
                const TSkinButton* button = skin->FindButton(name);
                ASSERT_NE(button, nullptr)
                    << definition.toStdString() << ": " << name.toStdString();
                const std::string key = name.toStdString();
                const bool onForm = family.body.keyPlace(key, layout.form) || family.body.led(key);
                EXPECT_EQ(button->hitRect().rect.isEmpty(), !onForm)
                    << definition.toStdString() << ": " << name.toStdString();
            }
        }
    }
}

// The keys each form lacks, of those a family's keyboards report.
constexpr const char* kAbsentOnAnsi[] = {"KEY_NONUS_BACK_OBLIQUELINE", "KEY_BACK_OBLIQUELINE1",
                                         "KEY_ENTER_EXT", "KEY_K56", "KEY_K107"};

TEST(KeyboardSkin, AKeyTheLayoutLacksIsThereForThePageButNeitherDrawnNorHit) {
    for (const KeyboardFamily* family : kFamilies) {
        const KeyboardLayout& us = family->models.front().layouts.front();
        ASSERT_EQ(us.form, KeyboardForm::Ansi);
        QStringList absent;
        for (const char* name : kAbsentOnAnsi) {
            if (name == keyboard::EnterKeyCompanion ||
                std::ranges::find(family->keyElements, std::string_view(name)) !=
                    family->keyElements.end())
                absent << QLatin1String(name);
        }
        for (const QString& definition : {us.buttonSkin(), us.lightingSkin()}) {
            KeyboardSkin keys(definition);
            ASSERT_TRUE(keys.skin) << definition.toStdString();
            const bool lighting = definition == us.lightingSkin();
            if (lighting)
                keys.makeLightingKeys(*family);
            keys.skin->Redraw();
            const QImage before = keys.skin->Composite().copy();
            for (const QString& key : absent) {
                const TSkinButton* button = keys.skin->FindButton(key);
                ASSERT_NE(button, nullptr) << key.toStdString();
                EXPECT_TRUE(button->hitRect().rect.isEmpty()) << key.toStdString();
                // What the pages do to a key: caption, mark, enable, light.
                keys.skin->SetCaption(key, QStringLiteral("Volume +"));
                keys.skin->SetChecked(key, true);
                keys.skin->SetEnabled(key, true);
                keys.skin->SetColour(key, colorRef(255, 0, 0), 100);
            }
            keys.skin->Redraw();
            EXPECT_EQ(keys.skin->Composite(), before) << definition.toStdString();
            // They lie past the right edge: clicks on the picture's last column reach none.
            for (int y = 1; y < keys.skin->height() - 1; y += 4)
                QTest::mouseClick(keys.skin.get(), Qt::LeftButton, {},
                                  QPoint(keys.skin->width() - 1, y));
            for (const QString& key : absent)
                EXPECT_FALSE(keys.clicks.contains(key)) << key.toStdString();
        }
    }
}

TEST(KeyboardSkin, BothPartsOfTheTwoRowEnterClickAndLightAsOneKey) {
    for (const auto& [family, folder, name] :
         {std::tuple{&rv62Family(), "RV62", "UK"}, {&rv84Family(), "RV84-1", "FRENCH"}}) {
        const KeyboardLayout& iso = layoutNamed(*family, folder, name);
        ASSERT_EQ(iso.form, KeyboardForm::Iso);
        {
            KeyboardSkin keys(iso.buttonSkin());
            ASSERT_TRUE(keys.skin);
            for (const QString& part :
                 {QStringLiteral("KEY_ENTER"), QStringLiteral("KEY_ENTER_EXT")}) {
                keys.clicks.clear();
                QTest::mouseClick(keys.skin.get(), Qt::LeftButton, {}, keys.placeOf(part).center());
                EXPECT_EQ(keys.clicks, QStringList{QStringLiteral("KEY_ENTER")})
                    << folder << " " << part.toStdString();
            }
        }
        KeyboardSkin lit(iso.lightingSkin());
        ASSERT_TRUE(lit.skin);
        lit.makeLightingKeys(*family);
        lit.skin->SetColour(QStringLiteral("KEY_ENTER"), colorRef(255, 0, 0), 255);
        // Drawn again from scratch, as when the page comes back on screen.
        lit.skin->DropPictures();
        const QImage& shown = lit.skin->Composite();
        for (const QString& part : {QStringLiteral("KEY_ENTER"), QStringLiteral("KEY_ENTER_EXT")}) {
            const QRect place = lit.placeOf(part);
            int red = 0;
            for (int y = place.top(); y <= place.bottom(); ++y) {
                for (int x = place.left(); x <= place.right(); ++x)
                    red += shown.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
            }
            EXPECT_GT(red, place.width() * place.height() / 4)
                << folder << " " << part.toStdString();
        }
    }
}

// The lighting page lays the picture of the whole keyboard into "Image Area" and the
// layout's lighting skin at "Keyboard Posi" over it: inside the skin's place the page shows
// exactly what the skin shows, so every key of the skin lies on its key of the picture and
// case, plate and light bar run on across the skin's edge.
TEST(KeyboardSkin, TheLightingSkinLiesOnItsKeysInTheWholeKeyboardsPicture) {
    const KeyboardFamily& family = rv84Family();
    for (const KeyboardModelSkins& model : family.models) {
        const QString pageFile = QLatin1String(model.folder) + QStringLiteral("/skin_lighting.ini");
        for (const KeyboardLayout& layout : model.layouts) {
            const std::unique_ptr<TSkin> page =
                TSkin::CreatePage(QStringLiteral(KOVRANT_GENERATED_SKINS), pageFile, nullptr, {});
            KeyboardSkin keys(layout.lightingSkin());
            ASSERT_TRUE(page && keys.skin) << layout.name;
            const TSkinButton* area = page->FindButton(QStringLiteral("Image Area"));
            const TSkinButton* place = page->FindButton(QStringLiteral("Keyboard Posi"));
            ASSERT_TRUE(area && place);
            // As the page shows the pictures: drawn once, then left alone.
            page->Composite();
            page->SetFaces(QStringLiteral("Image Area"), QStringLiteral(KOVRANT_GENERATED_SKINS),
                           layout.lightingPicture("normal"), layout.lightingPicture("over"),
                           layout.lightingPicture("down"));
            page->SetVisible(QStringLiteral("Image Area"), true);
            page->LeaveDrawn(QStringLiteral("Image Area"));
            const QRect skinPlace = place->imageRect().toQRect();
            const QRect picture = area->imageRect().toQRect();
            EXPECT_TRUE(picture.contains(skinPlace.adjusted(-1, -1, 1, 1))) << layout.name;
            EXPECT_EQ(page->Composite().copy(skinPlace), keys.skin->Composite()) << layout.name;
        }
    }
}

} // namespace
} // namespace kovrant::skins
