// The caption check finds each way a caption fails to show whole, on a real generated page,
// and passes one that fits: a check that never fails would let the fit test pass anything.

#include "skins/CaptionFaults.h"

#include "skin/ColorRef.h"
#include "skins/PageShot.h"
#include "skins/Pages.h"

#include <gtest/gtest.h>

namespace kovrant::skins {
namespace {

struct FaultCase {
    const char* element;
    QString text;
    int pointSize;
    bool wrap;
    const char* fault; // how the first fault line starts; empty for none
};

TEST(CaptionFaultsTest, FindsEachWayACaptionIsCutAndPassesOneThatFits) {
    const FaultCase cases[] = {
        {"Apply", QStringLiteral("Apply"), 10, false, ""},
        {"Apply", QStringLiteral("Apply these settings now"), 10, false, "elided"},
        {"RESET DEFAULT String", QStringLiteral("Reset every setting of the mouse. ").repeated(4),
         8, true, "wraps"},
        // One line is never elided for its height; the letters are cut instead.
        {"Device Caption1", QStringLiteral("Gaming Mouse"), 20, false, "glyphs cut off"},
        // U+0378 is unassigned: every font shows a box for it.
        {"Apply", QStringLiteral("Ok") + QChar(0x0378), 10, false, "no installed font"},
        // A Latin font borrows Japanese from another family.
        {"Apply", QStringLiteral("適用"), 10, false, "U+9069"},
    };
    const Page page = mainPage();
    PageShot shot(QStringLiteral(KOVRANT_GENERATED_SKINS), page, QStringLiteral("Noto Sans"));
    ASSERT_NE(shot.skin(), nullptr);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        shot.skin()->SetCaptionStyle(QLatin1String(c.element), c.text, 0,
                                     TextStyle{c.pointSize, 0, colorRef(255, 255, 255)}, c.wrap);
        const QStringList faults = captionFaults(*shot.skin()->FindButton(c.element));
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            continue;
        }
        // A caption wrapped past its rectangle has its lower lines cut off too.
        ASSERT_FALSE(faults.isEmpty());
        EXPECT_TRUE(faults[0].startsWith(QLatin1String(c.fault))) << faults[0].toStdString();
    }
}

} // namespace
} // namespace kovrant::skins
