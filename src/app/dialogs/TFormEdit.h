#pragma once

#include "CustomColourFile.h"
#include "DialogHost.h"
#include "controls/FullColourPicker.h"
#include "device/LightingRecord.h"
#include "controls/TCenterEdit.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace kovrant {

class TClassDevice;
class TSkin;
class TSkinButton;

// The colour editor: a modal skinned dialog in which the user picks the colour of a light
// effect (one of the device's 29 palette entries, or any RGB colour), keeps nine favourite
// colours, and sets the effect's speed, brightness, direction and play time where the
// record shows them. Every change is previewed on the device; Cancel shows the device
// the caller's record again.
class TFormEdit : public QDialog {
    Q_OBJECT
public:
    enum Result { Confirmed = 1, Cancelled = 2 };
    enum Channel { Red, Green, Blue };
    using Preview = std::function<void(std::span<const uint8_t>)>;
    using Palette = std::array<uint32_t, LightingRecord::PaletteCount>;
    // Changes from the colour panel reach the device once the panel has been still this
    // long, so a drag does not flood it.
    static constexpr int PreviewDelayMs = 100;

    explicit TFormEdit(DialogHost host);
    ~TFormEdit() override;

    // The palette colours the toggles show (0x00BBGGRR); the device knows them by index.
    static const Palette& DefaultPalette();
    void SetPalette(const Palette& palette) { palette_ = palette; }

    // Modal. skinFile: "skin_colorEx_choice.ini" for a whole effect, "skin_color_choice.ini"
    // for a colour. device only identifies the caller for UpdateFromDevice; preview gets
    // each record the device should show. On Confirmed the record is the edited one and
    // the custom colours are saved; on Cancelled it is untouched. Answers Cancelled without
    // showing anything when the skin cannot be loaded or the editor is already open.
    int RunColourEditor(const QString& skinFile, const void* device, Preview preview,
                        LightingRecord& record,
                        const QString& customColourPath = CustomColourFile::DefaultPath());
    // The same, previewing through the device's ApplyLightingRecord.
    int RunColourEditor(const QString& skinFile, TClassDevice& device, LightingRecord& record,
                        const QString& customColourPath = CustomColourFile::DefaultPath());

    // A device page changed the effect's speed, brightness or direction while the editor
    // is open for it: the fields whose "shown" flag is set in pushed are taken over.
    void UpdateFromDevice(const void* device, const LightingRecord& pushed);

    bool IsOpen() const { return page_ != nullptr; }
    // Whether the last confirmation could write the custom colour file.
    bool CustomColoursSaved() const { return customColoursSaved_; }

    // While open, for those who drive the editor from outside (tests).
    TSkin* Page() const { return page_.get(); }
    TCenterEdit* ColourEdit(Channel channel) const { return channelEdits_[size_t(channel)]; }
    TCenterEdit* PlayTimeEdit() const { return playTimeEdit_; }
    TFullColourPanel* ColourPanel() const { return panel_; }
    TFullColourTrackBar* ColourTrackBar() const { return trackBar_; }
    const LightingRecord& Record() const { return record_; }
    const CustomColourFile& CustomColours() const { return colours_; }

signals:
    // The editor is on screen and waits for the user.
    void shown();
    // Confirmed, but the favourites could not be written to path.
    void customColoursNotSaved(const QString& path);

private:
    // Where a change came from: the display leaves that control as the user set it.
    enum Source { FromProgram, FromPanel, FromAppend, FromPlayTime, FromEdit };

    void createControls(const QString& skinFolder, const QString& skinFile);
    void configure();
    void applyCaptions();
    void display(bool full, Source source = FromProgram);
    void onButton(TSkinButton* button);
    void chooseUserSlot(int slot);
    void appendToUser();
    void onPickerColour(uint32_t colour);
    void onEditChanged(TCenterEdit* edit, bool finished);
    void previewNow();
    void sendPreview(const LightingRecord& record);
    // The label of a channel's spin field.
    QString channelName(int channel) const;
    // In palette mode the colour is the palette entry's, so that every view shows it and
    // confirming keeps it.
    void followPalette();
    // The user made a colour of their own: answers whether the mode changed to free colour.
    bool makeFree();
    int checkedUserSlot() const;
    void checkOnly(const QStringList& group, int index);

    DialogHost host_;
    Palette palette_;
    std::unique_ptr<TSkin> page_;
    std::array<QPointer<TCenterEdit>, 3> channelEdits_{};
    QPointer<TCenterEdit> playTimeEdit_;
    QPointer<TFullColourPanel> panel_;
    QPointer<TFullColourTrackBar> trackBar_;
    QTimer previewTimer_;
    LightingRecord record_;
    CustomColourFile colours_;
    Preview preview_;
    const void* device_ = nullptr;
    TCenterEdit* editing_ = nullptr;
    bool customColoursSaved_ = true;
};

} // namespace kovrant
