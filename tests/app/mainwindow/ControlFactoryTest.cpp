/*
 * Checks ControlFactory from the outside: each kind of control (menu, edit, number edit, timer) is
 * handed out up to MaxPerKind times and then refused with nullptr. Number edits accept digits only
 * and call their change callback for each accepted character. PlaceControl fits a control to a
 * named skin element and hides it when the page has no such element.
 */
#include "app/ControlFactory.h"

#include "controls/TCenterEdit.h"
#include "tests/skin/SkinPageFixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

// The loop makes one of each kind per round. The limit is therefore counted per kind, and every
// kind must still succeed in round MaxPerKind.
TEST(ControlFactoryTest, EachKindStopsAt256) {
    QWidget owner;
    ControlFactory factory(owner);
    for (int i = 0; i < ControlFactory::MaxPerKind; ++i) {
        ASSERT_NE(factory.CreateMenu(), nullptr);
        ASSERT_NE(factory.CreateEdit(false, 10), nullptr);
        ASSERT_NE(factory.CreateNumberEdit(3), nullptr);
        ASSERT_NE(factory.CreateTimer(100, false, {}), nullptr);
    }
    EXPECT_EQ(factory.CreateMenu(), nullptr);
    EXPECT_EQ(factory.CreateEdit(false, 10), nullptr);
    EXPECT_EQ(factory.CreateNumberEdit(3), nullptr);
    EXPECT_EQ(factory.CreateTimer(100, false, {}), nullptr);
}

TEST(ControlFactoryTest, NumberEditsTakeDigitsOnlyAndReportChanges) {
    QWidget owner;
    ControlFactory factory(owner);
    int changes = 0;
    TCenterEdit* edit = factory.CreateNumberEdit(3, [&] { ++changes; });
    edit->show();
    edit->setFocus();
    // With a length of 3, "a" and "b" are rejected and "4" no longer fits, so the text is "123"
    // and the callback fires once per accepted digit: 3 times.
    QTest::keyClicks(edit, QStringLiteral("1a2b34"));
    EXPECT_EQ(edit->text(), "123");
    EXPECT_EQ(changes, 3);
}

TEST(ControlFactoryTest, PlacedOnAnElementOrHiddenWithoutOne) {
    test::SkinPageFixture skins;
    // The element "Value" lies at x 40, y 30, width 60, height 20, the same QRect the placed edit
    // is expected to take.
    skins.writeDefinition("page.ini", "1=Value,40,30,60,20\n");
    TSkin* page = skins.open("page.ini");
    ASSERT_NE(page, nullptr);
    ControlFactory factory(skins.form);
    QLineEdit* edit = factory.CreateEdit(false, 5);
    ASSERT_TRUE(ControlFactory::PlaceControl(*page, "Value", *edit));
    EXPECT_EQ(edit->geometry(), QRect(40, 30, 60, 20));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->palette().color(QPalette::Base).rgb(),
              QColor(100, 100, 100).rgb()); // the page image under it
    // A failed placement returns false and also hides the edit that the earlier placement showed.
    EXPECT_FALSE(ControlFactory::PlaceControl(*page, "Missing", *edit));
    EXPECT_FALSE(edit->isVisible());
}

} // namespace
} // namespace kovrant
