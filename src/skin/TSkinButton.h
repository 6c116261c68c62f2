#pragma once

#include "ButtonPosLine.h"
#include "ButtonState.h"
#include "SkinCanvas.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace kovrant {

class SkinPictureProbe;

// How a caption is drawn in one state: font size in points (at 96 dpi), style bits and
// colour (0x00BBGGRR).
struct TextStyle {
    enum Bits { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    int size = 8;
    int style = 0;
    uint32_t colour = 0;
    bool operator==(const TextStyle&) const = default;
};

// One clickable area of a skin page, made from one [BUTTONPOS] line. Page code reaches
// buttons through their page by name (TSkin); the getters here are what a click callback
// reads. Every setter draws the button into the page's composite when its look changes
// and answers whether it did; showing the composite is the page's business.
class TSkinButton {
public:
    enum Kind { Plain, Toggle, Swatch, Tint, Spin, Slider, Percent };
    enum StateImage { Face, Hover, Pressed, Disabled };
    static constexpr uint32_t NoFill = 0x80000000;

    // normal: the page's normal picture, which gives the page's size and the colour the
    // button's caption contrasts with.
    TSkinButton(SkinCanvas& canvas, const SkinPictureProbe& normal, const ButtonPosLine& line,
                int offsetX, int offsetY);

    const QString& name() const { return name_; }
    const QString& caption() const { return caption_; }
    Kind kind() const { return kind_; }
    bool isEnabled() const { return enabled_; }
    bool isVisible() const { return visible_; }
    bool isChecked() const { return checked_; }
    bool isOneShot() const { return oneShot_; }
    // Enabled, and not a one-shot button whose click is being handled.
    bool isActive() const { return enabled_ && (!oneShot_ || armed_); }
    // Visible, active and under the mouse in any way.
    bool isHot() const { return visible_ && isActive() && hit_.hot(); }
    bool captionFits() const { return captionFits_; }
    int group() const { return group_; }
    uint32_t baseColour() const { return baseColour_; }
    uint32_t colour() const { return colour_; }
    int spinValue() const { return spin_.value; }
    bool valueAreaHit() const { return spin_.valueAreaHit; }
    int sliderValue() const { return slider_.value; }
    int percentValue() const { return percent_.value; }
    const StateRect& hitRect() const { return hit_; }
    const SkinRect& imageRect() const { return imageRect_; }
    const SkinRect& textRect() const { return textRect_; }
    const SkinRect& thumbRect() const { return slider_.thumb.rect; }
    TextStyle textStyle(StateImage state) const { return styles_[size_t(state)]; }
    // How the caption is laid out: 0 centred, negative left, positive right; wrapped or
    // on one line; and the font of the current state.
    int alignment() const { return alignment_; }
    bool wordWrap() const { return wordWrap_; }
    QFont captionFont() const { return styledFont(styles_[size_t(textState())]); }
    // The width the caption may take: the text rectangle less the margin kept on the side
    // it is aligned to.
    int captionRoom() const;
    // The balloon text: the caption when the hint is off or follows the caption.
    QString hintText() const;
    bool hintEnabled() const { return hintEnabled_; }

    // Drawing.
    void draw();

    // Mouse. updateMouse answers whether the button's look changed; takeClick runs the
    // kind's click rule for a release over the button and answers whether it clicks.
    bool updateMouse(const MouseInput& in);
    bool held() const { return hit_.held; }
    bool takeClick(const MouseInput& in);
    void clearClicked() { hit_.clicked = false; }
    void setArmed(bool armed);
    // Forgets hover, press and click on the button and its parts.
    void resetMouse();
    // Selection-rectangle preview: shown hovered when covered; a checked button shows
    // unchecked while covered unless keepChecked.
    void previewSelection(bool covered, bool keepChecked);

    // Caption and text.
    bool setCaption(const QString& text);
    bool setCaptionStyle(const QString& text, int alignment, const std::array<TextStyle, 4>& styles,
                         bool wordWrap, bool disabled, bool hitFollowsCaption,
                         const SkinRect& textRect);
    void setTextColour(uint32_t colour);
    void setHint(const QString& text, bool enabled, bool useCaption);
    // Lays the caption out again, after the page's font changed.
    void relayoutCaption() { layoutCaption(caption_); }

    // State.
    bool setEnabled(bool enabled);
    bool setVisible(bool visible);
    // Takes the element out of mouse handling, leaving on the page what it drew last: a
    // whole redraw of the page draws its face again rather than the hidden state's.
    void leaveDrawn() {
        visible_ = false;
        leftDrawn_ = true;
    }
    bool setChecked(bool checked);

    // Kinds.
    void makeToggle(int group, bool hoverSuppressed);
    void makeSwatch(bool recolourWhite);
    void makeTint(int opacity);
    bool setColour(uint32_t colour, int opacity);
    bool setRainbow(bool rainbow);
    void makeSpin(int minimum, int maximum, int value, bool showValue, const QString& text);
    bool setSpinValue(int value, const QString& text);
    void makeSlider(int minimum, int maximum, int value, bool reversed, bool thumbWanted,
                    int arrowSide, int fillX, int fillY, int fillWidth, int fillHeight,
                    bool drawWhenDisabled);
    bool setSliderValue(int value);
    void makePercent(int minimum, int maximum, int value, bool showText, bool reversed,
                     int threshold);
    void setPercentRange(int minimum, int maximum, int value);
    bool setPercentValue(int value);

    // Pictures.
    bool setOwnImages(const QString& folder, const QString& normal, const QString& hover,
                      const QString& pressed, const SkinRect& rect);
    bool setFaces(const QString& folder, const std::array<QString, 4>& files, bool samePlace);
    // The page's pictures came back: the button paints its faces into the state images
    // again and takes its own images; drawWhole then draws it, hidden or not, into the
    // fresh composite.
    void takePictures();
    void drawWhole();
    // The page's pictures went away: the button lets its own images go too.
    void dropPictures();
    void link(TSkinButton* linked, bool linkedAreaHits, bool linkedIgnoresChecked);

private:
    struct SpinState {
        StateRect valueArea;
        StateRect increment;
        StateRect decrement;
        int minimum = 0;
        int maximum = 0;
        int value = 0;
        bool showValue = false;
        bool valueAreaHit = false;
    };
    struct SliderState {
        StateRect track;
        StateRect thumb;
        int minimum = 0;
        int maximum = 0;
        int value = 0;
        bool reversed = false;
        bool vertical = false;
        bool thumbShown = false;
        bool drawWhenDisabled = false;
        int arrow = 0;
        int fillX = 0;
        int fillY = 0;
        int fillWidth = 0;
        int fillHeight = 0;
        bool thumbMoved = false;
    };
    struct PercentState {
        int minimum = 0;
        int maximum = 100;
        int threshold = 0;
        int value = -1;
        bool showText = false;
        bool reversed = false;
    };

    // A face file painted into the state image of its index.
    struct FacePicture {
        QString folder;
        QString file;
        bool samePlace = false;
    };

    const QImage& stateImage(const StateRect& state) const;
    bool paintFace(size_t index);
    bool loadOwnImages();
    StateImage textState() const;
    QFont styledFont(const TextStyle& style) const;
    void drawFace();
    void drawCaption();
    void drawSwatch();
    void drawTint(const SkinRect& area);
    void drawSlider();
    // The part of the track up to the thumb, drawn in the active colour.
    SkinRect sliderFill() const;
    void drawPercent();
    void drawOwnAndLinked();
    void drawText(const SkinRect& rect, const QString& text, const TextStyle& style, int flags,
                  QPoint shift = {});
    bool overHitArea(QPoint p) const;
    bool updateSub(StateRect& sub, const MouseInput& in);
    void layoutCaption(const QString& text);
    void layoutSpin();
    void placeThumb();
    int sliderValueAt(QPoint p) const;
    void followMouse(QPoint p);
    bool storeSliderValue(int value);
    void retextPercent();
    int percentCovered() const;

    SkinCanvas& canvas_;
    QString caption_;
    Kind kind_ = Plain;
    bool enabled_ = true;
    bool visible_ = true;
    bool leftDrawn_ = false;
    bool checked_ = false;
    StateRect* subCapture_ = nullptr;
    QString hint_;
    bool hintEnabled_ = false;
    bool hintUsesCaption_ = false;
    int group_ = -1;
    QString name_;
    uint32_t baseColour_ = 0;
    uint32_t captionColour_ = 0;
    int alignment_ = 0;
    bool wordWrap_ = false;
    std::array<TextStyle, 4> styles_{};
    StateRect hit_;
    uint32_t colour_ = 0;
    bool rainbow_ = false;
    bool recolourWhite_ = false;
    int opacity_ = -1;
    SpinState spin_;
    SliderState slider_;
    PercentState percent_;
    std::array<QImage, 3> ownImages_;
    QString ownFolder_;
    std::array<QString, 3> ownFiles_;
    SkinRect ownRect_;
    SkinRect linkedArea_;
    TSkinButton* linked_ = nullptr;
    bool linkedAreaHits_ = false;
    bool linkedIgnoresChecked_ = false;
    SkinRect imageRect_;
    SkinRect textRect_;
    bool hitFollowsCaption_ = false;
    bool hideRedrawPending_ = false;
    bool oneShot_ = false;
    bool armed_ = true;
    bool hoverSuppressed_ = false;
    bool captionFits_ = true;
    std::array<FacePicture, 4> faces_;
};

} // namespace kovrant
