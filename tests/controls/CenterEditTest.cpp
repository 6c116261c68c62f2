/*
 * Checks that both edit boxes, TCenterEdit and TTntCenterEdit, draw their text horizontally
 * centred by rendering them and finding the middle of the dark pixels. The parameterised fixture
 * runs each layout test on both boxes, through edits, a larger font and a move into another
 * window. Further tests check that the narrow box keeps only Latin-1 characters while the Unicode
 * box keeps any, and that entering the box by Tab selects all of its text only when auto-select is
 * on.
 */
#include "controls/TCenterEdit.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kovrant {
namespace {

// Horizontal middle of the dark pixels (the text) the box paints over its light base.
double inkCentre(QWidget& box) {
    // Forcing black text on white makes the gray threshold of 128 separate text from background.
    box.setStyleSheet(QStringLiteral("color: black; background: white;"));
    QImage image(box.size(), QImage::Format_RGB32);
    box.render(&image);
    long long sum = 0;
    long long count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                sum += x;
                ++count;
            }
    // Dark pixels at x 58, 60 and 62 give 60, the middle of the 120-pixel box; with no dark pixel
    // the result is -1, which expectCentred reports as no text drawn.
    return count ? double(sum) / double(count) : -1.0;
}

class CenterEditTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // TCenterEdit is held through a TTntCenterEdit pointer, so every call here goes through
        // the shared base.
        box = GetParam() ? std::make_unique<TTntCenterEdit>() : std::make_unique<TCenterEdit>();
        box->setGeometry(0, 0, 120, 24);
        // A limit of three characters lets the tests type one character too many and see it
        // refused.
        box->setMaxLength(3);
        box->show();
    }

    void expectCentred() {
        const double centre = inkCentre(*box);
        ASSERT_GE(centre, 0.0) << "no text drawn";
        // Six pixels of slack around the box's midpoint.
        EXPECT_NEAR(centre, box->width() / 2.0, 6.0);
    }

    QWidget otherWindow; // outlives the box that may move into it
    std::unique_ptr<TTntCenterEdit> box;
};

TEST_P(CenterEditTest, ShortValueIsDrawnCentredAndStaysCentredWhileEdited) {
    box->setText(QStringLiteral("7"));
    expectCentred();
    box->setFocus();
    // Moves the cursor to the end without selecting, so the typed digits are appended to "7".
    box->end(false);
    QTest::keyClicks(box.get(), QStringLiteral("55"));
    EXPECT_EQ(box->text(), "755");
    expectCentred();
    QTest::keyClicks(box.get(), QStringLiteral("9"));
    EXPECT_EQ(box->text(), "755") << "the window's maximum length holds";
}

TEST_P(CenterEditTest, CentringSurvivesANewFontAndANewNativeWindow) {
    box->setText(QStringLiteral("12"));
    QFont font = box->font();
    font.setPointSize(font.pointSize() + 4);
    box->setFont(font);
    // Moving the box into another window gives it a new native window.
    (void)box->winId();
    box->setParent(&otherWindow);
    box->show();
    otherWindow.show();
    EXPECT_TRUE(box->alignment() & Qt::AlignHCenter);
    expectCentred();
}

INSTANTIATE_TEST_SUITE_P(BothBoxes, CenterEditTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Unicode" : "Narrow"; });

TEST(CenterEditTextTest, NarrowBoxTakesLatin1OnlyAndUnicodeBoxTakesAnyText) {
    TCenterEdit narrow;
    TTntCenterEdit wide;
    // The cast lets one loop feed the same key events to both boxes through their shared base.
    for (TTntCenterEdit* box : {static_cast<TTntCenterEdit*>(&narrow), &wide}) {
        box->show();
        box->setFocus();
        // Typed as a keyboard layout delivers them: key events that carry the text.
        for (const QChar c : QStringLiteral("Aé日")) {
            // A key code of 0 with only text, so the box takes whatever the text holds; é is in
            // Latin-1 and 日 is not.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    EXPECT_EQ(narrow.text(), QStringLiteral("Aé"));
    EXPECT_EQ(wide.text(), QStringLiteral("Aé日"));
}

TEST(CenterEditFocusTest, EnteringSelectsAllUnlessAutoSelectIsOff) {
    for (const bool autoSelect : {true, false}) {
        QWidget window;
        QLineEdit before(&window);
        TTntCenterEdit box(&window);
        box.setAutoSelect(autoSelect);
        box.setText(QStringLiteral("250"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before.setFocus();
        // Tab from the plain edit moves focus into the box, the entry for which auto-select
        // applies.
        QTest::keyClick(&before, Qt::Key_Tab);
        ASSERT_TRUE(box.hasFocus());
        EXPECT_EQ(box.hasSelectedText(), autoSelect);
    }
}

} // namespace
} // namespace kovrant
