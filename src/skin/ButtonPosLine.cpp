/*
 * Parses one [BUTTONPOS] value. The name runs up to the first comma, the option text up to the
 * first ASCII digit, and then a cursor over the same string reads up to eight comma-separated
 * numbers into x through d, in that order.
 */
#include "ButtonPosLine.h"

#include <iterator>

namespace kovrant {

namespace {

class NumberReader {
public:
    NumberReader(const QString& text, qsizetype at)
        : text_(text)
        , at_(at) {}

    // One decimal number: leading blanks and a sign allowed when signed; at least one digit.
    std::optional<int> number(bool allowSign) {
        // Blanks and a sign are accepted only for numbers after the first.
        if (allowSign)
            while (at_ < text_.size() && text_[at_].isSpace())
                ++at_;
        bool negative = false;
        if (allowSign && at_ < text_.size() && (text_[at_] == u'-' || text_[at_] == u'+'))
            negative = text_[at_++] == u'-';
        const qsizetype first = at_;
        qint64 value = 0;
        // Clamping after every digit keeps even a long run of digits within NumberLimit, so
        // "-99999999" gives -16777216.
        while (at_ < text_.size() && isDigit(text_[at_]))
            value = std::min(value * 10 + (text_[at_++].unicode() - u'0'),
                             qint64(ButtonPosLine::NumberLimit));
        if (at_ == first)
            return std::nullopt;
        return int(negative ? -value : value);
    }

    bool comma() {
        if (at_ >= text_.size() || text_[at_] != u',')
            return false;
        ++at_;
        return true;
    }

    // Only ASCII digits count; QChar::isDigit would also take digits of other scripts.
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

private:
    const QString& text_;
    qsizetype at_;
};

} // namespace

std::optional<ButtonPosLine> ButtonPosLine::parse(const QString& value) {
    const qsizetype comma = value.indexOf(u',');
    if (comma <= 0)
        return std::nullopt;
    ButtonPosLine line;
    line.name = value.left(comma);
    qsizetype digit = comma + 1;
    // For "Btn,ONCE,12,34" this gives the option "ONCE," with x 12 and y 34. Without any digit,
    // the option takes the rest and every number keeps its default.
    while (digit < value.size() && !NumberReader::isDigit(value[digit]))
        ++digit;
    line.option = value.mid(comma + 1, digit - comma - 1);

    NumberReader reader(value, digit);
    int* const fields[] = {&line.x, &line.y, &line.w, &line.h, &line.a, &line.b, &line.c, &line.d};
    for (size_t i = 0; i < std::size(fields); ++i) {
        // Blanks may follow a comma but not precede it.
        if (i > 0 && !reader.comma())
            break;
        const auto number = reader.number(i > 0);
        if (!number)
            break;
        *fields[i] = *number;
    }
    return line;
}

} // namespace kovrant
