// [BUTTONPOS] values: the forms the skins use and the ones a library scanf would get wrong.
#include "skin/ButtonPosLine.h"

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using L = ButtonPosLine;

// Each case lists the name, then x, y, w, h, then a and b (NoSlant when absent) and c and d (-1
// when absent). A numeric field that is never reached reads 0, and a number too large to hold
// reads as NumberLimit.
TEST(ButtonPosLine, ReadsEveryForm) {
    const struct {
        const char* value;
        const char* name;
        int x, y, w, h, a, b, c, d;
        bool oneShot;
    } cases[] = {
        {"Btn,12,34,50,20", "Btn", 12, 34, 50, 20, L::NoSlant, L::NoSlant, -1, -1, false},
        {"Btn, 12,34,50,20", "Btn", 12, 34, 50, 20, L::NoSlant, L::NoSlant, -1, -1, false},
        {"Btn,ONCE,12,34,50,20", "Btn", 12, 34, 50, 20, L::NoSlant, L::NoSlant, -1, -1, true},
        {"Tab,10,10,80,30,6", "Tab", 10, 10, 80, 30, 6, L::NoSlant, -1, -1, false},
        {"Tab,10,10,80,30,6,-4", "Tab", 10, 10, 80, 30, 6, -4, -1, -1, false},
        {"Txt,0,0,100,40,10,5,60,30", "Txt", 0, 0, 100, 40, 10, 5, 60, 30, false},
        // A minus before x belongs to the option text; later numbers take signs and blanks.
        {"Neg,-5,7, -8,9,10", "Neg", 5, 7, -8, 9, 10, L::NoSlant, -1, -1, false},
        // Reading stops at the first missing number.
        {"Cut,1,2,3", "Cut", 1, 2, 3, 0, L::NoSlant, L::NoSlant, -1, -1, false},
        {"Gap,1,2,,4", "Gap", 1, 2, 0, 0, L::NoSlant, L::NoSlant, -1, -1, false},
        {"Words,no digits at all", "Words", 0, 0, 0, 0, L::NoSlant, L::NoSlant, -1, -1, false},
        {"Big,99999999999999,1,2,3", "Big", L::NumberLimit, 1, 2, 3, L::NoSlant, L::NoSlant, -1, -1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A leading "ONCE" after the name is taken as an option, not as a number, and it sets
        // oneShot.
        const auto line = L::parse(QString::fromUtf8(c.value));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->name, QString::fromUtf8(c.name));
        // All eight numbers are compared as one array, so a failure shows every field at once.
        EXPECT_EQ(
            (std::array{line->x, line->y, line->w, line->h, line->a, line->b, line->c, line->d}),
            (std::array{c.x, c.y, c.w, c.h, c.a, c.b, c.c, c.d}));
        EXPECT_EQ(line->oneShot(), c.oneShot);
    }
}

// A value needs a non-empty name followed by a comma; without that parse gives nothing.
TEST(ButtonPosLine, NamesNothingWithoutANameAndComma) {
    EXPECT_FALSE(L::parse(QStringLiteral(",1,2,3,4")));
    EXPECT_FALSE(L::parse(QStringLiteral("JustAName")));
    EXPECT_FALSE(L::parse(QString()));
}

TEST(ButtonPosLine, TellsSlantFromSubRectangle) {
    // A fifth number on its own is a slant; with all four extra numbers present the line has a
    // sub-rectangle instead, and it is not slanted.
    EXPECT_TRUE(L::parse(QStringLiteral("T,1,1,9,9,6"))->slanted());
    EXPECT_FALSE(L::parse(QStringLiteral("T,1,1,9,9,6,2,3,4"))->slanted());
    EXPECT_TRUE(L::parse(QStringLiteral("T,1,1,9,9,6,2,3,4"))->hasSubRect());
    EXPECT_FALSE(L::parse(QStringLiteral("T,1,1,9,9"))->slanted());
}

} // namespace
} // namespace kovrant
