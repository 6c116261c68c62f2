#pragma once

#include "SkinCanvas.h"
#include "TSkinButton.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPainter;

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kovrant {

// A skinned page: one window, device page or dialog drawn from a skin definition file.
//
// Loading: CreatePage(skinsFolder, "RV62/skin_pop_option.ini", form, callback, ...) reads
// the definition (image names relative to the definition's own folder; the scroll-arrow
// images always from skinsFolder) and answers the page, or null when the definition or
// its "Normal" image is missing. The page is the widget that shows the page image: a
// child of form at (left, top), sized to the image. ShowShaped then places form and
// gives it the outline of the "Mask" bitmap.
//
// Buttons are addressed by their [BUTTONPOS] names (case-sensitive; the first of a name
// wins); an unknown name makes an operation do nothing and a query answer false. Every
// click reaches the one callback as callback(page, button), after the button has been
// redrawn; the selection rectangle of keyboard pages reports once with a null button.
// The callback reads the button's state (isChecked, spinValue, sliderValue,
// valueAreaHit). CallbackDepth() tells other code that a callback is running. A callback
// that ends the page's life uses deleteLater (or resets its owner's pointer from a queued
// call): the page is inside its own mouse event while the callback runs.
//
// Drawing: every change is drawn into one off-screen composite; the widget shows it once
// per mouse event or on Refresh.
class TSkin : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(TSkin& page, TSkinButton* button)>;

    static std::unique_ptr<TSkin> CreatePage(const QString& skinsFolder,
                                             const QString& definitionName, QWidget* form,
                                             Callback callback, int left = 0, int top = 0,
                                             int maxWidth = 0, int maxHeight = 0);
    static void DestroyPage(std::unique_ptr<TSkin>& page) { page.reset(); }
    ~TSkin() override;

    // Places the form in the area (centred in it when asked, kept on the screen) unless
    // the area is empty, then gives it the outline of the "Mask" bitmap: every pixel not
    // of keyColour (0x00BBGGRR). Answers whether an outline was applied; an unreadable
    // mask, or one that is all key colour, leaves the window rectangular.
    bool ShowShaped(int left, int top, int right, int bottom, bool centre, uint32_t keyColour);
    // The caption font family (ignored when empty). The character set has no meaning for
    // Qt fonts; a change of it still lays the captions out again, as a family change does.
    void SetFontNameAndCharset(const QString& fontName, uint8_t charset, bool redraw = true);
    static int CallbackDepth();

    const std::vector<std::unique_ptr<TSkinButton>>& Buttons() const { return buttons_; }
    TSkinButton* FindButton(const QString& name) const;
    // The page as drawn (taking the pictures back first when the page is off screen).
    const QImage& Composite();
    // A page holds its decoded pictures and composite only while it is on screen: it
    // takes them when it shows and lets them go once it is hidden (and so when its
    // window is). Pictures are shared with other pages through SkinImageCache.
    void TakePictures();
    void DropPictures();
    bool HoldsPictures() const { return canvas_.holdsPictures(); }

    bool SetCaption(const QString& name, const QString& text);
    // alignment: 0 centred, negative left, positive right. An empty textRect keeps the
    // button's text rectangle. One style for all four states, or one per state (normal,
    // hover, pressed, disabled).
    bool SetCaptionStyle(const QString& name, const QString& text, int alignment,
                         const std::array<TextStyle, 4>& styles, bool wordWrap = false,
                         bool disabled = false, bool hitFollowsCaption = false,
                         const SkinRect& textRect = {});
    bool SetCaptionStyle(const QString& name, const QString& text, int alignment,
                         const TextStyle& style, bool wordWrap = false, bool disabled = false,
                         bool hitFollowsCaption = false, const SkinRect& textRect = {});
    void SetTextColour(const QString& name, uint32_t colour, bool redraw = true);
    void SetHint(const QString& name, const QString& text, bool enabled, bool useCaption = false);
    void SetEnabled(const QString& name, bool enabled);
    void SetEnabled(const QStringList& names, bool enabled);
    void SetVisible(const QString& name, bool visible);
    void SetVisible(const QStringList& names, bool visible);
    // Hides the element without a redraw: what it shows stays on the page, through later
    // redraws of the whole page too, but it takes no part in mouse handling any more.
    void LeaveDrawn(const QString& name);
    // Checking a toggle of a group unchecks the group's other buttons.
    void SetChecked(const QString& name, bool checked);
    void SetChecked(const QStringList& names, bool checked);
    bool IsChecked(const QString& name) const;
    bool IsHot(const QString& name) const;

    // group -1: a free toggle; otherwise one checked button per group (radio buttons).
    void MakeToggle(const QString& name, int group = -1, bool hoverSuppressed = false);
    void MakeToggle(const QStringList& names, int group = -1, bool hoverSuppressed = false);
    // A colour swatch fills its text rectangle with its colour (NoFill: nothing) or, with
    // recolourWhite, recolours the white pixels there.
    void MakeSwatch(const QString& name, bool recolourWhite = false);
    // A tint recolours the dark pixels of its area ("ColorMask"), opacity 0..255.
    void MakeTint(const QString& name, int opacity);
    void SetColour(const QString& name, uint32_t colour, int opacity = -1, bool refresh = true);
    void SetRainbow(const QString& name, bool rainbow);
    void MakeSpin(const QString& name, int minimum, int maximum, int value, bool showValue = true,
                  const QString& text = {});
    void SetSpinValue(const QString& name, int value, const QString& text = {});
    // arrowSide 0 takes the up (horizontal track) or left (vertical track) arrow as thumb,
    // otherwise down or right. A fill size below 1 fills the track up to the thumb.
    void MakeSlider(const QString& name, int minimum, int maximum, int value, bool reversed = false,
                    bool thumbWanted = true, int arrowSide = 0, int fillX = 0, int fillY = 0,
                    int fillWidth = 0, int fillHeight = 0, bool drawWhenDisabled = false);
    void SetSliderValue(const QString& name, int value);
    void MakePercent(const QString& name, int minimum, int maximum, int value, bool showText = true,
                     bool reversed = false, int threshold = 0);
    void SetPercentRange(const QString& name, int minimum, int maximum, int value);
    void SetPercentValue(const QString& name, int value);
    void SetOwnImages(const QString& name, const QString& folder, const QString& normal,
                      const QString& hover, const QString& pressed, const SkinRect& rect);
    // Replaces the button's area of the Normal, Over, Down and Disable page images with
    // the files' pixels (empty name: unchanged; disabled defaults to normal).
    void SetFaces(const QString& name, const QString& folder, const QString& normal,
                  const QString& hover, const QString& pressed, const QString& disabled = {},
                  bool samePlace = false);
    // Puts the page's own pictures back over the button's area, undoing SetFaces.
    void RestoreFaces(const QString& name);
    void LinkButtons(const QString& name, const QString& linkedName, bool linkedVisible,
                     bool linkedAreaHits, bool linkedIgnoresChecked);

    // Redraws one button (empty name: all), laying captions out again when asked.
    void Redraw(const QString& name = {}, bool relayout = false);
    // Shows the composite if it changed, or always with force.
    void Refresh(bool force = false);
    void InvokeClick(const QString& name);
    void BringToFront();
    void ResetHover();
    void SetSelectionMode(bool enabled) { selectionMode_ = enabled; }

    // Keyboard: the buttons that take focus, in Tab order (unknown, hidden and disabled
    // ones are passed over, and so is one on the same spot as the one before). With any,
    // the page takes Tab focus; Tab and Backtab walk the buttons and then the window's
    // other controls, the focused button wears a ring in the accent colour, and Space (or
    // Enter, on a plain button) clicks it as the mouse would.
    void SetFocusOrder(const QStringList& names);
    // The button the keyboard is on; empty while the page has no focus.
    QString FocusedButton() const;
    // Clicks a shown, enabled button as the mouse would; false when there is none such.
    bool ClickByKeyboard(const QString& name);
    void SetDraggable(bool draggable) { draggable_ = draggable; }

signals:
    // The form was dragged to a new place by its background.
    void windowMoved();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    explicit TSkin(QWidget* form);

    void mouseEvent(QMouseEvent* event);
    void handleMouse(MouseInput in, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    bool continueDragOrSelection(const MouseInput& in, Qt::KeyboardModifiers modifiers,
                                 QPoint globalPos);
    void startDragOrSelection(QPoint pos, QPoint globalPos);
    void clickStep(const MouseInput& in);
    void deliver(TSkinButton* button);
    void check(TSkinButton& button, bool checked);
    void handleHint(const TSkinButton& button);
    void updateCursor();
    void hoverTimerTick();
    QRect selectionRect() const;
    bool covered(const TSkinButton& button) const;
    void previewSelection(Qt::KeyboardModifiers modifiers);
    void finishSelection(Qt::KeyboardModifiers modifiers);
    std::vector<TSkinButton*> focusStops() const;
    void focusOn(TSkinButton* button);
    void paintFocusRing(QPainter& painter) const;
    template <typename F>
    void forButton(const QString& name, F&& f);

    SkinCanvas canvas_;
    Callback callback_;
    QTimer hoverTimer_;
    std::vector<std::unique_ptr<TSkinButton>> buttons_;
    TSkinButton* capture_ = nullptr;
    QStringList focusOrder_;
    TSkinButton* focused_ = nullptr;
    QPoint dragLast_;
    QPoint selectionStart_;
    QPoint selectionEnd_;
    // A press on the background waits for the drag distance before the window moves.
    bool dragPending_ = false;
    bool dragging_ = false;
    // The window manager moves the window, not this page.
    bool systemMove_ = false;
    bool selecting_ = false;
    bool selectionMode_ = false;
    bool draggable_ = true;
    bool ignoreNextPress_ = false;
    uint8_t charset_ = 0;
};

} // namespace kovrant
