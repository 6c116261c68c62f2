// Keyboard handling of a skin page: focus on its buttons, Tab order, the focus ring and
// clicks by key.
#include "TSkin.h"
#include "skin/theme/Theme.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace kovrant {

void TSkin::SetFocusOrder(const QStringList& names) {
    focusOrder_ = names;
    focused_ = nullptr;
    setFocusPolicy(names.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
}

QString TSkin::FocusedButton() const {
    return hasFocus() && focused_ ? focused_->name() : QString();
}

std::vector<TSkinButton*> TSkin::focusStops() const {
    std::vector<TSkinButton*> stops;
    for (const QString& name : focusOrder_) {
        TSkinButton* button = FindButton(name);
        if (!button || !button->isVisible() || !button->isActive() ||
            button->hitRect().rect.isEmpty())
            continue;
        // Skins keep alternatives on one spot (an "OK" and an "OK1"): one stop for both.
        if (!stops.empty() && stops.back()->hitRect().rect == button->hitRect().rect)
            continue;
        stops.push_back(button);
    }
    return stops;
}

void TSkin::focusOn(TSkinButton* button) {
    focused_ = button;
    update();
}

bool TSkin::ClickByKeyboard(const QString& name) {
    TSkinButton* button = FindButton(name);
    if (!button || !button->isVisible() || !button->isActive())
        return false;
    if (button->kind() == TSkinButton::Toggle) {
        // A checked member of a group stays checked, as under the mouse.
        if (button->group() >= 0 && button->isChecked())
            return true;
        check(*button, !button->isChecked());
        button->draw();
        Refresh();
    }
    deliver(button);
    return true;
}

void TSkin::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter belongs to the window's default button unless a plain button has the focus.
    const bool clicks = focused_ && event->modifiers() == Qt::NoModifier &&
                        (key == Qt::Key_Space || (enter && focused_->kind() == TSkinButton::Plain));
    if (clicks && ClickByKeyboard(focused_->name()))
        return;
    event->ignore();
}

void TSkin::focusInEvent(QFocusEvent* event) {
    const auto stops = focusStops();
    if (!stops.empty()) {
        if (event->reason() == Qt::TabFocusReason)
            focusOn(stops.front());
        else if (event->reason() == Qt::BacktabFocusReason)
            focusOn(stops.back());
        else if (std::find(stops.begin(), stops.end(), focused_) == stops.end())
            focusOn(stops.front());
    }
    QWidget::focusInEvent(event);
}

void TSkin::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

bool TSkin::focusNextPrevChild(bool next) {
    const auto stops = focusStops();
    if (!hasFocus() || stops.empty())
        return QWidget::focusNextPrevChild(next);
    const auto at = std::find(stops.begin(), stops.end(), focused_);
    if (at == stops.end()) {
        focusOn(next ? stops.front() : stops.back());
        return true;
    }
    const auto step = (at - stops.begin()) + (next ? 1 : -1);
    if (step >= 0 && step < std::ssize(stops)) {
        focusOn(stops[size_t(step)]);
        return true;
    }
    // Past the page's last stop: on to the window's next control, or round the page again
    // when it is the window's only one.
    QWidget::focusNextPrevChild(next);
    if (hasFocus())
        focusOn(next ? stops.front() : stops.back());
    return true;
}

void TSkin::paintFocusRing(QPainter& painter) const {
    if (!hasFocus() || !focused_ || !focused_->isVisible())
        return;
    // Just outside the button, so that it never reads as the button's own checked edge.
    constexpr int kGap = 3;
    const QRect ring =
        focused_->hitRect().rect.toQRect().adjusted(-kGap, -kGap, kGap - 1, kGap - 1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::kAccent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, theme::kRadius + kGap, theme::kRadius + kGap);
}

} // namespace kovrant
