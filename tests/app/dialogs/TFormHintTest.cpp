/*
 * Tests the skinned message box by opening it through ShowMessageBox and, once it emits shown,
 * driving it from a callback that clicks skin buttons, presses keys on the focused widget, or
 * reads captions and pixels. The fixture's show helper builds each box for a dialog host made of a
 * bare main window, a language manager set to en_US in a temporary directory, and a skins folder,
 * then returns the box's answer, TFormHint::Ok or TFormHint::Cancel. Custom skins are written
 * through a skin page fixture, and the open-dialog counter is checked on both edges.
 */
#include "app/dialogs/TFormHint.h"

#include "app/dialogs/OpenDialogCounter.h"
#include "app/language/LanguageManager.h"
#include "skin/theme/Theme.h"
#include "tests/skin/SkinPageFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kovrant {
namespace {

class TFormHintTest : public ::testing::Test {
protected:
    // The language manager keeps its settings in a file inside this test's own temporary
    // directory. restoreLanguage runs before any box is built, so the captions checked below come
    // from en_US.
    TFormHintTest()
        : language(config.filePath("Config_Main.ini"), QStringLiteral("en_US")) {
        language.restoreLanguage();
    }

    // Shows the box and, once it waits for the user, runs whileShown on it.
    int show(const QString& skins, const QString& skinFile, const QString& title,
             const std::function<void(TFormHint&)>& whileShown) {
        // Each call builds a new box, so a case's looped iterations share no state.
        TFormHint hint(DialogHost{&mainWindow, language, skins});
        // The connection's context is the box itself, so it ends with the box. The lambda captures
        // locals by reference, which stays valid because ShowMessageBox returns only after the box
        // has closed.
        QObject::connect(&hint, &TFormHint::shown, &hint, [&] {
            whileShown(hint);
            // A box left open would block the test for good.
            if (hint.isVisible())
                hint.reject();
        });
        // The title may be empty, as in the caption test; the two message lines are fixed so that
        // test can compare them.
        return hint.ShowMessageBox(skinFile, QStringLiteral("first line"), title,
                                   QStringLiteral("second line"));
    }

    // Clicks the middle of the button's image rect using integer division: left 100 and right 201
    // give x 150. A failed ASSERT_NE returns from this helper only, with the button name in the
    // message.
    static void click(TFormHint& hint, const QString& name) {
        const TSkinButton* button = hint.Page()->FindButton(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        const SkinRect r = button->imageRect();
        QTest::mouseClick(hint.Page(), Qt::LeftButton, {},
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    // Reads the caption that the shown page holds for the named element.
    static QString caption(TFormHint& hint, const char* name) {
        return hint.Page()->FindButton(QLatin1String(name))->caption();
    }

    // Declared before language, because language's initialiser already needs config.filePath.
    QTemporaryDir config;
    LanguageManager language;
    QWidget mainWindow;
    // The program's own generated skins, which supply skin_message.ini.
    const QString generated = QStringLiteral(KOVRANT_GENERATED_SKINS);
};

TEST_F(TFormHintTest, OkAndCancelOfTheProgramsMessageSkinAnswerOneAndTwo) {
    const struct {
        const char* button;
        int result;
    } cases[] = {{"BUTTON_OK", TFormHint::Ok}, {"BUTTON_CANCEL", TFormHint::Cancel}};
    // Each iteration opens a fresh box, and SCOPED_TRACE names the button in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const int result = show(generated, "skin_message.ini", "Title",
                                [&](TFormHint& hint) { click(hint, QLatin1String(c.button)); });
        EXPECT_EQ(result, c.result);
    }
}

// The keyboard starts on OK: Enter answers it, Escape cancels, Tab and Backtab move the
// focus round the two buttons, and Enter or Space click the focused one.
TEST_F(TFormHintTest, EnterEscapeTabAndSpaceAnswerTheBox) {
    // With two buttons, one Tab moves from OK to Cancel, a second Tab wraps back to OK, and one
    // Backtab from OK also lands on Cancel.
    const struct {
        std::vector<Qt::Key> keys;
        int result;
    } cases[] = {
        {{Qt::Key_Return}, TFormHint::Ok},
        {{Qt::Key_Enter}, TFormHint::Ok},
        {{Qt::Key_Escape}, TFormHint::Cancel},
        {{Qt::Key_Tab, Qt::Key_Return}, TFormHint::Cancel},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, TFormHint::Ok},
        {{Qt::Key_Backtab, Qt::Key_Space}, TFormHint::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        QString startsOn;
        const int result = show(generated, "skin_message.ini", "Title", [&](TFormHint& hint) {
            // Key clicks go to QApplication::focusWidget, so the box must be the active window
            // first.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&hint));
            startsOn = hint.Page()->FocusedButton();
            for (const Qt::Key key : c.keys)
                QTest::keyClick(QApplication::focusWidget(), key);
        });
        EXPECT_EQ(startsOn, "BUTTON_OK1"); // one stop with "BUTTON_OK", on the same spot
        EXPECT_EQ(result, c.result);
    }
}

// The focused button wears a ring in the accent colour just outside it; without focus it
// is gone.
TEST_F(TFormHintTest, TheFocusedButtonShowsARing) {
    QColor withFocus;
    QColor withoutFocus;
    show(generated, "skin_message.ini", "Title", [&](TFormHint& hint) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hint));
        TSkin& page = *hint.Page();
        // The probe sits three pixels left of the hit rect at its vertical middle. With left 100,
        // top 140 and bottom 170, it is (97, 155).
        const SkinRect r = page.FindButton(QStringLiteral("BUTTON_OK"))->hitRect().rect;
        const QPoint onRing(r.left - 3, (r.top + r.bottom) / 2);
        withFocus = page.grab().toImage().pixelColor(onRing);
        // A second grab with focus cleared tells the ring apart from whatever the skin draws at
        // that spot.
        page.clearFocus();
        withoutFocus = page.grab().toImage().pixelColor(onRing);
    });
    EXPECT_EQ(withFocus, theme::kAccent);
    EXPECT_NE(withoutFocus, theme::kAccent);
}

// The title is passed as an empty string, and the box falls back to "Warning!". The button
// captions come from the language, not from the caller.
TEST_F(TFormHintTest, CaptionsAreTheCallersAndAnEmptyTitleWarns) {
    QString title;
    QString message;
    QString message1;
    QString ok;
    QString cancel;
    show(generated, "skin_message.ini", {}, [&](TFormHint& hint) {
        title = caption(hint, "Caption Title");
        message = caption(hint, "Caption Message");
        message1 = caption(hint, "Caption Message1");
        ok = caption(hint, "BUTTON_OK");
        cancel = caption(hint, "BUTTON_CANCEL");
    });
    EXPECT_EQ(title, "Warning!");
    EXPECT_EQ(message, "first line");
    EXPECT_EQ(message1, "second line");
    EXPECT_EQ(ok, "Ok");
    EXPECT_EQ(cancel, "Cancel");
}

TEST_F(TFormHintTest, ASkinWithOnlyTheNoticeButtonCanOnlyBeConfirmed) {
    test::SkinPageFixture skins;
    // This skin has a title, one message line and BUTTON_OK1, but no cancel element.
    skins.writeDefinition("notice.ini", "1=Caption Title,10,10,280,30\n"
                                        "2=Caption Message,10,50,280,30\n"
                                        "3=BUTTON_OK1,100,150,100,30\n");
    bool cancelPresent = true;
    const int result = show(skins.skins(), "notice.ini", "Title", [&](TFormHint& hint) {
        cancelPresent = hint.Page()->FindButton(QStringLiteral("BUTTON_CANCEL")) != nullptr;
        click(hint, QStringLiteral("BUTTON_OK1"));
    });
    EXPECT_FALSE(cancelPresent);
    EXPECT_EQ(result, TFormHint::Ok);
}

TEST_F(TFormHintTest, OtherButtonsLeaveTheBoxOpen) {
    test::SkinPageFixture skins;
    // Neither "Ok" nor "Cancle" is a name the box answers to as OK. Clicking the message caption
    // must leave the box visible, while clicking "Cancle" closes it with Cancel.
    skins.writeDefinition("question.ini", "1=Caption Message,10,50,280,30\n"
                                          "2=Ok,20,150,100,30\n"
                                          "3=Cancle,180,150,100,30\n");
    const int result = show(skins.skins(), "question.ini", "Title", [&](TFormHint& hint) {
        click(hint, QStringLiteral("Caption Message"));
        EXPECT_TRUE(hint.isVisible());
        click(hint, QStringLiteral("Cancle"));
    });
    EXPECT_EQ(result, TFormHint::Cancel);
}

TEST_F(TFormHintTest, AMissingSkinAnswersCancelWithoutShowing) {
    bool shown = false;
    const int result =
        show(generated, "no_such_skin.ini", "Title", [&](TFormHint&) { shown = true; });
    // Lets queued events run, so a late shown signal or counter change would be seen before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(result, TFormHint::Cancel);
    EXPECT_FALSE(shown);
    EXPECT_EQ(OpenDialogCounter::instance().count(), 0);
}

// Devices may record macros only while a dialog is open: the shell must hear both edges.
TEST_F(TFormHintTest, TheOpenBoxCountsAsAnOpenDialog) {
    // Records every anyOpenChanged emission. Exactly two are expected: true on opening and false
    // on closing.
    QSignalSpy edges(&OpenDialogCounter::instance(), &OpenDialogCounter::anyOpenChanged);
    int countWhileShown = 0;
    show(generated, "skin_message.ini", "Title", [&](TFormHint& hint) {
        countWhileShown = OpenDialogCounter::instance().count();
        click(hint, QStringLiteral("BUTTON_OK"));
    });
    EXPECT_EQ(countWhileShown, 1);
    ASSERT_EQ(edges.size(), 2);
    EXPECT_TRUE(edges[0][0].toBool());
    EXPECT_FALSE(edges[1][0].toBool());
}

} // namespace
} // namespace kovrant
