/*
 * Gives the centred edit box a validator that refuses any input containing a character above
 * U+00FF, so typed or pasted text stays within Latin-1.
 */
#include "TCenterEdit.h"

#include <QValidator>

namespace kovrant {

namespace {

class Latin1Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (c.unicode() > 0xFF)
                return Invalid;
        return Acceptable;
    }
};

} // namespace

TCenterEdit::TCenterEdit(QWidget* parent)
    : TTntCenterEdit(parent) {
    setValidator(new Latin1Validator(this));
}

} // namespace kovrant
