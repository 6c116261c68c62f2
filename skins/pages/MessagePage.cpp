// "skin_message.ini": the program's message box.

#include "skin/theme/Theme.h"
#include "skins/Pages.h"

#include <QPainter>

namespace kovrant::skins {

namespace {

constexpr int kWidth = 460;
constexpr int kButtonsY = 272;

// The page code draws these captions in fixed colours (the title red, the rest white).
Caption styled(Caption caption, QColor colour, bool wrap) {
    caption.colour = colour;
    caption.wrap = wrap;
    return caption;
}

void paintWarningBar(QPainter& painter, QSize) {
    // Beside the title, level with one line or two.
    painter.fillRect(QRect(20, 22, 4, 46), theme::kDanger);
    painter.fillRect(QRect(20, kButtonsY - 12, kWidth - 40, 1), theme::kPanelEdge);
}

// The caption elements both boxes share. The title takes two lines and the message four,
// as the longest the program shows ("Reset To Factory Default Settings"; a question under
// a warning) need in the languages that run longest.
std::vector<Element> captions() {
    return {
        label("Caption Title", {28, 12, kWidth - 48, 66},
              styled(row(151, 18, true), Qt::red, true)),
        label("Caption Message", {20, 84, kWidth - 40, 110},
              styled(row(191, 14, true), Qt::white, true)),
        label("Caption Message1", {20, 198, kWidth - 40, 56},
              styled(row(153, 14, true), Qt::white, true)),
    };
}

} // namespace

Page messagePage() {
    Page page{"skin_message.ini", {kWidth, kButtonsY + 48}, true};
    page.backdrop = paintWarningBar;
    page.elements = captions();
    append(page.elements, {
                              // One place for the single button of a notice and the confirming
                              // button of a question: whichever the page code shows, it answers 1.
                              button("BUTTON_OK1", {124, kButtonsY, 100, 32},
                                     styled(row(80, 10, true), Qt::white, false)),
                              button("BUTTON_OK", {124, kButtonsY, 100, 32},
                                     styled(row(80, 10, true), Qt::white, false)),
                              button("BUTTON_CANCEL", {236, kButtonsY, 100, 32},
                                     styled(row(82, 10, true), Qt::white, false)),
                          });
    return page;
}

// A question with a third way out: apply, discard, or stay where the user was.
Page questionPage() {
    Page page{"skin_question.ini", {kWidth, kButtonsY + 48}, true};
    page.backdrop = paintWarningBar;
    page.elements = captions();
    append(page.elements, {
                              button("BUTTON_OK", {68, kButtonsY, 100, 32},
                                     styled(row(81, 10, true), Qt::white, false)),
                              button("BUTTON_DISCARD", {180, kButtonsY, 100, 32},
                                     styled(sample("Discard", 10, true), Qt::white, false)),
                              button("BUTTON_CANCEL", {292, kButtonsY, 100, 32},
                                     styled(row(82, 10, true), Qt::white, false)),
                          });
    return page;
}

} // namespace kovrant::skins
