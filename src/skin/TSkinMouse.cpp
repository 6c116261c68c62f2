// Mouse handling of a skin page: hover, press, click, dragging the window by its
// background, the selection rectangle, balloon hints and the hover timer.
#include "TSkin.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

namespace kovrant {

namespace {

// Callbacks in progress, nested, shared by every page. CallbackScope raises and lowers it, and
// CallbackDepth reports it.
int callbackDepth = 0;

// Raised while a page callback runs, so that other code can tell.
class CallbackScope {
public:
    CallbackScope() { ++callbackDepth; }
    ~CallbackScope() { callbackDepth = std::max(0, callbackDepth - 1); }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

} // namespace

int TSkin::CallbackDepth() {
    return callbackDepth;
}

void TSkin::mousePressEvent(QMouseEvent* event) {
    mouseEvent(event);
}

void TSkin::mouseMoveEvent(QMouseEvent* event) {
    mouseEvent(event);
}

void TSkin::mouseReleaseEvent(QMouseEvent* event) {
    mouseEvent(event);
}

void TSkin::mouseEvent(QMouseEvent* event) {
    // Read after the event, so a release carries down as false and a press carries it as true.
    const bool down = event->buttons() & Qt::LeftButton;
    // A press or release, or a move with the button held since a press on this page,
    // belongs to a window the user is working with even before activation arrives.
    const bool inFront = window()->isActiveWindow() || down || event->type() != QEvent::MouseMove;
    handleMouse({event->position().toPoint(), down, inFront}, event->modifiers(),
                event->globalPosition().toPoint());
}

void TSkin::leaveEvent(QEvent*) {
    // While a button holds the capture, or a drag or selection runs, leaving the widget keeps the
    // hover; these end on release instead.
    if (!capture_ && !dragPending_ && !dragging_ && !selecting_)
        ResetHover();
}

void TSkin::ResetHover() {
    // No position and no button held. If a drag or selection is running, continueDragOrSelection
    // ends it.
    handleMouse({std::nullopt, false, false}, Qt::NoModifier, {});
}

void TSkin::handleMouse(MouseInput in, Qt::KeyboardModifiers modifiers, QPoint globalPos) {
    // After a callback returned with the left button still down, presses read as up until a
    // release is seen.
    if (!in.down)
        ignoreNextPress_ = false;
    else if (ignoreNextPress_)
        in.down = false;

    if (continueDragOrSelection(in, modifiers, globalPos))
        return;

    bool anyChanged = false;
    // A captured button alone gets input until it stops being held. Otherwise every button is
    // updated, and the first held one in order becomes the capture.
    if (capture_) {
        if (capture_->updateMouse(in)) {
            anyChanged = true;
            capture_->draw();
            handleHint(*capture_);
        }
        if (!capture_->held())
            capture_ = nullptr;
    } else {
        std::vector<TSkinButton*> changed;
        for (const auto& button : buttons_) {
            if (button->updateMouse(in)) {
                changed.push_back(button.get());
                if (!button->hitRect().hover)
                    QToolTip::hideText();
            }
            if (!capture_ && button->held())
                capture_ = button.get();
        }
        for (TSkinButton* button : changed) {
            button->draw();
            handleHint(*button);
        }
        anyChanged = !changed.empty();
        // Only a press in front that lands on no held button, with a position, starts a drag or
        // selection.
        if (draggable_ && in.inFront && in.down && !capture_ && in.pos)
            startDragOrSelection(*in.pos, globalPos);
    }
    updateCursor();
    // The page is refreshed before clickStep, so the new look shows before any callback runs. The
    // callback may destroy the page, which alive then reports.
    Refresh();
    const QPointer<TSkin> alive(this);
    clickStep(in);
    // hoverTimerTick later clears hover if the pointer slipped away or the window lost activation
    // without a leave event.
    if (alive && anyChanged)
        hoverTimer_.start();
}

bool TSkin::continueDragOrSelection(const MouseInput& in, Qt::KeyboardModifiers modifiers,
                                    QPoint globalPos) {
    if (!dragPending_ && !dragging_ && !selecting_)
        return false;
    // A release or loss of focus ends everything. A selection ends through finishSelection, which
    // delivers a callback with no button.
    if (!in.down || !in.inFront) {
        if (selecting_)
            finishSelection(modifiers);
        dragPending_ = dragging_ = systemMove_ = selecting_ = false;
        update();
        return true;
    }
    if (selecting_) {
        if (in.pos)
            selectionEnd_ = *in.pos;
        previewSelection(modifiers);
        return true;
    }
    // A press on the background is a click until the pointer travels the desktop's drag
    // distance with the button held; only then does the window move.
    if (dragPending_) {
        // Travel is measured as a Manhattan distance from the press point in global coordinates.
        if ((globalPos - dragLast_).manhattanLength() < QApplication::startDragDistance())
            return true;
        dragPending_ = false;
        dragging_ = true;
        // The window manager moves the window where it can (Wayland allows nothing
        // else); elsewhere the following moves shift it by the cursor's travel.
        QWindow* handle = window()->windowHandle();
        systemMove_ = handle && handle->startSystemMove();
    }
    if (!systemMove_ && globalPos != dragLast_) {
        QWidget* form = window();
        // Each move shifts the window by the global travel since the last move, which keeps
        // dragLast_ current.
        form->move(form->pos() + globalPos - dragLast_);
        dragLast_ = globalPos;
        emit windowMoved();
    }
    return true;
}

void TSkin::startDragOrSelection(QPoint pos, QPoint globalPos) {
    if (selectionMode_) {
        selecting_ = true;
        selectionStart_ = selectionEnd_ = pos;
        return;
    }
    dragPending_ = true;
    dragLast_ = globalPos;
}

void TSkin::clickStep(const MouseInput& in) {
    const QPointer<TSkin> alive(this);
    // Each flag is cleared before acting, so a click is taken once. Non-toggles ask takeClick. An
    // ungrouped toggle flips. A grouped toggle that is already checked does not click; otherwise
    // it goes through check. The loop stops if a callback destroyed the page.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        TSkinButton& button = *buttons_[i];
        if (!button.hitRect().clicked)
            continue;
        button.clearClicked();
        if (!button.isActive())
            continue;
        bool click = true;
        if (button.kind() != TSkinButton::Toggle)
            click = button.takeClick(in);
        else if (button.group() < 0)
            button.setChecked(!button.isChecked());
        else if (button.isChecked())
            click = false;
        else
            check(button, true);
        if (!click) {
            Refresh();
            continue;
        }
        button.draw();
        Refresh();
        deliver(&button);
        if (!alive)
            return;
    }
}

// A null button reports the end of a selection. A one-shot button is disarmed during its callback,
// which makes isActive false so it cannot click again. It is re-armed afterwards only if the page
// still exists.
void TSkin::deliver(TSkinButton* button) {
    if (!callback_)
        return;
    const QPointer<TSkin> alive(this);
    const bool oneShot = button && button->isOneShot();
    if (oneShot) {
        button->setArmed(false);
        Refresh();
    }
    {
        const CallbackScope scope;
        callback_(*this, button);
    }
    if (!alive)
        return;
    if (oneShot) {
        button->setArmed(true);
        Refresh();
    }
    // A modal window opened by the callback may have taken the release of a press that
    // began there; that press must not start anything here.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        ignoreNextPress_ = true;
}

void TSkin::handleHint(const TSkinButton& button) {
    const StateRect& s = button.hitRect();
    // A balloon appears when the hint is on or the caption did not fit. Any press, hold or click,
    // or loss of hover, hides it. An open balloon is not replaced.
    const bool wantsBalloon = button.hintEnabled() || !button.captionFits();
    if (!s.hover || s.pressed || s.held || s.clicked) {
        QToolTip::hideText();
        return;
    }
    const QString text = button.hintText();
    if (!wantsBalloon || text.isEmpty() || QToolTip::isVisible())
        return;
    const SkinRect& r = s.rect;
    QPoint at = mapToGlobal(QPoint(r.left + r.width() / 2, r.top));
    const QScreen* shown = screen();
    // Near the screen's top (within an eighth, 135 pixels on a 1080-pixel screen) the balloon goes
    // under the button instead of above it.
    if (shown && at.y() < shown->geometry().top() + shown->geometry().height() / 8)
        at = mapToGlobal(QPoint(r.left + r.width() / 2, r.bottom));
    QToolTip::showText(at, text, this);
}

bool TSkin::event(QEvent* event) {
    // A disabled button takes no hover, so the hint that tells why it is disabled comes
    // with the desktop's tooltip delay instead.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const auto& button : buttons_) {
            if (!button->isVisible() || button->isActive() || !button->hintEnabled() ||
                !button->hitRect().hit(help->pos()))
                continue;
            // Tied to the button's rectangle, so the tip closes when the pointer leaves it. The
            // first matching button in order wins.
            QToolTip::showText(help->globalPos(), button->hintText(), this,
                               button->hitRect().rect.toQRect());
            return true;
        }
    }
    return QWidget::event(event);
}

void TSkin::updateCursor() {
    const bool hot = std::any_of(buttons_.begin(), buttons_.end(),
                                 [](const auto& button) { return button->isHot(); });
    setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TSkin::hoverTimerTick() {
    const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
    // The timer stops once hover has been reset, and handleMouse starts it again on the next
    // change.
    if ((!leftDown && !underMouse()) || !window()->isActiveWindow()) {
        ResetHover();
        hoverTimer_.stop();
    }
}

QRect TSkin::selectionRect() const {
    // Normalised so that dragging in any direction works, and kept one pixel inside the widget's
    // edges.
    const QRect r = QRect(selectionStart_, selectionEnd_).normalized();
    return r.intersected(QRect(QPoint(1, 1), QPoint(width() - 1, height() - 1)));
}

bool TSkin::covered(const TSkinButton& button) const {
    const SkinRect& r = button.hitRect().rect;
    const QPoint centre(r.left + r.width() / 2, r.top + r.height() / 2);
    const QRect s = selectionRect();
    // Only the centre counts, with inclusive edges. For example, a hit area of 10..30 is covered
    // when the selection reaches 20.
    return s.left() <= centre.x() && s.right() >= centre.x() && s.top() <= centre.y() &&
           s.bottom() >= centre.y();
}

void TSkin::previewSelection(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    // With Ctrl, a checked button stays checked while covered.
    for (const auto& button : buttons_)
        if (button->isActive())
            button->previewSelection(covered(*button), ctrl);
    Refresh(true);
}

void TSkin::finishSelection(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    for (const auto& button : buttons_) {
        if (!button->isActive())
            continue;
        button->resetMouse();
        // Covered buttons become checked, or flip with Ctrl. Uncovered ones are cleared unless
        // Ctrl is held. A single callback with no button follows.
        if (covered(*button))
            button->setChecked(ctrl ? !button->isChecked() : true);
        else if (!ctrl)
            button->setChecked(false);
        button->draw();
    }
    Refresh(true);
    deliver(nullptr);
}

} // namespace kovrant
