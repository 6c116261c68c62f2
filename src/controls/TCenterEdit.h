#pragma once

#include "TTntCenterEdit.h"

namespace kovrant {

// The centred edit box for plain text: numbers and names that stay within Latin-1, as
// the records they are written to hold single bytes. Characters beyond that never enter.
class TCenterEdit : public TTntCenterEdit {
    Q_OBJECT
public:
    explicit TCenterEdit(QWidget* parent = nullptr);
};

} // namespace kovrant
