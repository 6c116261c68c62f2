#pragma once

#include <QLineEdit>

namespace kovrant {

// A borderless single-line edit box whose text is centred, for the short values and key
// names of the dialogs and device pages. The owning window sets the maximum length,
// filters the keys and clamps the value.
class TTntCenterEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TTntCenterEdit(QWidget* parent = nullptr);

    // Whether entering the box selects its whole text (on by default, as for any edit box;
    // the macro editor turns it off).
    void setAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    bool autoSelect() const { return autoSelect_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool autoSelect_ = true;
};

} // namespace kovrant
