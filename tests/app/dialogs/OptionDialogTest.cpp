/*
 * Drives the option dialog through its real mouse handling. Each run opens it on a small skin
 * written by the fixture, clicks named buttons from the shown signal, and records three things:
 * which buttons reach the caller's callback, how often the page setup runs and what the foreground
 * watch is told. The cases check that the standard buttons close with fixed results, that the
 * caller can override Ok, and that a skin without its close buttons is never shown. The
 * open-dialog counter must read one while the dialog is shown and zero after the runs.
 */
#include "app/dialogs/OpenDialogCounter.h"
#include "app/dialogs/TFormOption.h"
#include "app/language/LanguageManager.h"
#include "tests/skin/SkinPageFixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

class OptionDialogTest : public ::testing::Test {
protected:
    // config is declared before language, so its directory exists when its path is used here. The
    // skin gives Option A and the three standard buttons, each as a name and a rectangle.
    OptionDialogTest()
        : language(config.filePath("Config_Main.ini"), QStringLiteral("en_US")) {
        language.restoreLanguage();
        skins.writeDefinition("option.ini", "1=Option A,10,10,120,30\n"
                                            "2=BUTTON_OK,10,150,80,30\n"
                                            "3=BUTTON_CANCEL,100,150,80,30\n"
                                            "4=BUTTON_EXIT,200,150,80,30\n");
    }

    // Clicks the centre of the button's image rectangle. The ASSERT only leaves this helper, so a
    // missing button ends this click, not the whole test.
    static void click(TFormOption& dialog, const char* name) {
        const TSkinButton* button = dialog.Page()->FindButton(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        const SkinRect r = button->imageRect();
        QTest::mouseClick(dialog.Page(), Qt::LeftButton, {},
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    // Opens the dialog, clicks the buttons in order, and answers the result.
    int run(const char* skin, const std::vector<const char*>& clicks,
            const TFormOption::ButtonCallback& onButton = {}) {
        TFormOption dialog(DialogHost{&mainWindow, language, skins.skins()});
        // Everything happens from shown, while RunOptionDialog waits. A click that closes the
        // dialog skips the remaining clicks, and the final reject keeps a dialog that no click
        // closed from blocking the test.
        QObject::connect(&dialog, &TFormOption::shown, &dialog, [&] {
            countWhileShown = OpenDialogCounter::instance().count();
            for (const char* name : clicks)
                if (dialog.isVisible())
                    click(dialog, name);
            if (dialog.isVisible())
                dialog.reject();
        });
        // The setup callback turns Option A into a toggle and counts shows, and the last callback
        // collects each foreground watch value.
        return dialog.RunOptionDialog(
            QLatin1String(skin),
            [&](TFormOption& d, TSkin& page, TSkinButton* button) {
                seen.push_back(button->name());
                if (onButton)
                    onButton(d, page, button);
            },
            [&](TSkin& page) {
                ++shows;
                page.MakeToggle(QStringLiteral("Option A"));
            },
            {}, [&](bool on) { watch.push_back(on); });
    }

    QTemporaryDir config;
    LanguageManager language;
    QWidget mainWindow;
    test::SkinPageFixture skins;
    std::vector<QString> seen;
    std::vector<bool> watch;
    int shows = 0;
    int countWhileShown = 0;
};

TEST_F(OptionDialogTest, StandardButtonsCloseAndTheRestGoToTheCaller) {
    const struct {
        std::vector<const char*> clicks;
        int result;
        std::vector<QString> seen;
    } cases[] = {
        {{"Option A", "BUTTON_OK"}, TFormOption::Ok, {"Option A", "BUTTON_OK"}},
        {{"Option A", "BUTTON_CANCEL"}, TFormOption::Cancel, {"Option A"}},
        {{"BUTTON_EXIT"}, TFormOption::Cancel, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks.back());
        seen.clear();
        watch.clear();
        EXPECT_EQ(run("option.ini", c.clicks), c.result);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(countWhileShown, 1);
        // Each run tells the watch false and then true, once each.
        EXPECT_EQ(watch, (std::vector<bool>{false, true}));
    }
    EXPECT_EQ(OpenDialogCounter::instance().count(), 0);
}

TEST_F(OptionDialogTest, TheCallerMayCloseOkWithItsOwnResult) {
    const int result = run("option.ini", {"BUTTON_OK"}, [](TFormOption& d, TSkin&, TSkinButton* b) {
        if (b->name() == QLatin1String("BUTTON_OK"))
            d.Close(TFormOption::Cancel);
    });
    EXPECT_EQ(result, TFormOption::Cancel);
}

TEST_F(OptionDialogTest, ASkinThatCannotBeClosedIsNotShown) {
    skins.writeDefinition("trap.ini", "1=Option A,10,10,120,30\n"
                                      "2=Ok,10,150,80,30\n");
    // trap.ini names its button Ok rather than BUTTON_OK, and missing.ini does not exist. Either
    // way the setup callback never runs and the watch is never called.
    for (const char* skin : {"trap.ini", "missing.ini"}) {
        SCOPED_TRACE(skin);
        EXPECT_EQ(run(skin, {}), TFormOption::Cancel);
        EXPECT_EQ(shows, 0);
        EXPECT_TRUE(watch.empty());
    }
    EXPECT_EQ(OpenDialogCounter::instance().count(), 0);
}

} // namespace
} // namespace kovrant
