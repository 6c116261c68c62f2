// The RV62's generated keyboard skins in the skin engine, set up the way the keyboard pages
// set them up: a key its layout lacks has an element that nothing draws and no click
// reaches, and the two parts of a two-row Enter act and light as one key.

#include "devices/keyboard/KeyboardElements.h"
#include "devices/keyboard/rv62/Rv62KeyElements.h"
#include "skin/ColorRef.h"
#include "skin/TSkin.h"
#include "skins/Pages.h"
#include "skins/keyboard/Rv62Layouts.h"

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
    void makeLightingKeys() {
        for (const std::string_view key : keyboard::Rv62KeyElements)
            skin->MakeTint(nameOf(key), 100);
        for (const std::string_view hidden : keyboard::Rv62HiddenLightingElements)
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

constexpr const char* kAbsentOnAnsi[] = {"KEY_NONUS_BACK_OBLIQUELINE", "KEY_BACK_OBLIQUELINE1",
                                         "KEY_ENTER_EXT", "KEY_K56", "KEY_K107"};

TEST(KeyboardSkin, AKeyTheLayoutLacksIsThereForThePageButNeitherDrawnNorHit) {
    const Rv62Layout& us = rv62Layouts().front();
    for (const QString& definition : {us.buttonSkin(), us.lightingSkin()}) {
        KeyboardSkin keys(definition);
        ASSERT_TRUE(keys.skin) << definition.toStdString();
        const bool lighting = definition == us.lightingSkin();
        if (lighting)
            keys.makeLightingKeys();
        keys.skin->Redraw();
        const QImage before = keys.skin->Composite().copy();
        for (const char* name : kAbsentOnAnsi) {
            const QString key = QLatin1String(name);
            const TSkinButton* button = keys.skin->FindButton(key);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(button->hitRect().rect.isEmpty()) << name;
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
        for (const char* name : kAbsentOnAnsi)
            EXPECT_FALSE(keys.clicks.contains(QLatin1String(name))) << name;
    }
}

TEST(KeyboardSkin, BothPartsOfTheTwoRowEnterClickAndLightAsOneKey) {
    const Rv62Layout& uk = rv62Layouts()[1];
    ASSERT_EQ(uk.form, KeyboardForm::Iso);
    {
        KeyboardSkin keys(uk.buttonSkin());
        ASSERT_TRUE(keys.skin);
        for (const QString& part : {QStringLiteral("KEY_ENTER"), QStringLiteral("KEY_ENTER_EXT")}) {
            keys.clicks.clear();
            QTest::mouseClick(keys.skin.get(), Qt::LeftButton, {}, keys.placeOf(part).center());
            EXPECT_EQ(keys.clicks, QStringList{QStringLiteral("KEY_ENTER")}) << part.toStdString();
        }
    }
    KeyboardSkin lit(uk.lightingSkin());
    ASSERT_TRUE(lit.skin);
    lit.makeLightingKeys();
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
        EXPECT_GT(red, place.width() * place.height() / 4) << part.toStdString();
    }
}

} // namespace
} // namespace kovrant::skins
