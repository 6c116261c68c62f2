#pragma once

#include "app/functions/AssignmentDialogs.h"
#include "app/functions/FunctionAssignment.h"
#include "app/language/LanguageManager.h"
#include "macro/AssignmentRecord.h"
#include "tests/device/StubDevice.h"

#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kovrant::test {

// A device with a few buttons whose records, launch paths and answers a test sets.
class FakeDevice : public StubDevice {
public:
    static constexpr int ButtonCount = 4;
    static constexpr size_t LaunchPathBytes = 1042;

    explicit FakeDevice(DeviceHost& host)
        : StubDevice(host, 0x5678, QStringLiteral("Fake")) {
        for (auto& launch : launchPaths)
            launch.fill(0);
    }

    std::array<std::array<uint8_t, macro::AssignmentRecord::Size>, ButtonCount> buttons{};
    std::array<std::array<uint8_t, LaunchPathBytes>, ButtonCount> launchPaths{};
    std::optional<std::array<uint8_t, 2>> smartKey;
    // Models a device that hands back less than a whole record.
    size_t recordBytes = macro::AssignmentRecord::Size;
    int kind = Mouse;
    bool presetButton = false;

    macro::AssignmentRecord record(int button) const {
        return macro::AssignmentRecord::fromBytes(std::span(buttons.at(size_t(button))));
    }
    void setRecord(int button, const macro::AssignmentRecord& record) {
        record.writeTo(std::span(buttons.at(size_t(button))));
    }
    void setLaunchPath(int button, std::u16string_view path) {
        auto& bytes = launchPaths.at(size_t(button));
        bytes.fill(0);
        for (size_t i = 0; i < path.size() && 2 * i + 1 < bytes.size(); ++i) {
            bytes[2 * i] = uint8_t(path[i]);
            bytes[2 * i + 1] = uint8_t(path[i] >> 8);
        }
    }

    std::span<uint8_t> GetButtonRecord(int button, int) override {
        if (button < 0 || button >= ButtonCount)
            return {};
        return std::span(buttons[size_t(button)]).first(recordBytes);
    }
    std::span<uint8_t> GetLaunchPath(int button, uint8_t* outButton) override {
        if (button < 0 || button >= ButtonCount)
            return {};
        if (outButton)
            *outButton = uint8_t(button);
        return launchPaths[size_t(button)];
    }
    std::span<uint8_t> GetSmartKeyData(int) override {
        return smartKey ? std::span<uint8_t>(*smartKey) : std::span<uint8_t>{};
    }
    bool HasPresetButton() override { return presetButton; }
    int DeviceKind() override { return kind; }
};

// Dialogs that remember how they were opened and answer as told, applying an edit to
// the record and the smart-key value before they do.
class ScriptedDialogs : public functions::AssignmentDialogs {
public:
    struct Call {
        QString skinFile;
        int kind;
        macro::AssignmentRecord record; // as the dialog received it
        uint8_t smartKeyValue;
    };

    int answer = Confirmed;
    uint8_t smartKeyAnswer = 0;
    std::function<void(macro::AssignmentRecord&)> edit;
    std::vector<Call> calls;
    std::u16string text;

    int RunEditor(const QString& skinFile, int kind, macro::AssignmentRecord& record,
                  uint8_t& smartKeyValue) override {
        calls.push_back({skinFile, kind, record, smartKeyValue});
        if (edit)
            edit(record);
        smartKeyValue = smartKeyAnswer;
        return answer;
    }
    QString RecordText(const macro::AssignmentRecord&) override {
        return QString::fromStdU16String(text);
    }
    // The launch-path dialog writes launchPath into the button's slot unless it is empty
    // (cancelled).
    bool ChooseLaunchPath(TClassDevice& device, int button) override {
        launchButtons.push_back(button);
        return !launchPath.isEmpty() &&
               functions::StoreLaunchPath(device.GetLaunchPath(button, nullptr), launchPath);
    }

    QString launchPath;
    std::vector<int> launchButtons;
};

// The English table, as a fresh installation on an English system shows it.
inline std::unique_ptr<LanguageManager> englishLanguage(const QTemporaryDir& dir) {
    auto language = std::make_unique<LanguageManager>(dir.filePath("Config_Main.ini"),
                                                      QStringLiteral("en_US.UTF-8"));
    language->restoreLanguage();
    return language;
}

} // namespace kovrant::test
