// Every caption of every generated page shows whole in each offered language, drawn by the
// skin engine in the font mapped to that language: not elided, not wrapped past its text
// rectangle, no glyph cut off at its top or bottom, no character that no font draws.

#include "app/language/LanguageFonts.h"
#include "app/language/LanguageTables.h"
#include "app/language/ProgramTexts.h"
#include "macro/AssignmentMenuTree.h"
#include "macro/FunctionCatalogue.h"
#include "skins/CaptionFaults.h"
#include "skins/CaptionText.h"
#include "skins/PageShot.h"
#include "skins/Pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace kovrant::skins {
namespace {

constexpr int kLeft = -1;

// A caption the page code fills at run time from other rows than the page data names: each
// entry of texts is the rows that make one caption, put together by format.
struct RunTimeCaption {
    QString page;
    const char* element;
    std::vector<std::vector<int>> texts;
    const char* format = "%1";
    std::optional<int> alignment = {};
};

std::vector<std::vector<int>> each(std::initializer_list<int> rows) {
    std::vector<std::vector<int>> texts;
    for (const int row : rows)
        texts.push_back({row});
    return texts;
}

// The device-category rows of the models (header and message-box title).
const std::initializer_list<int> kCategories = {126, 127, 235, 332};

// The rows a button of the RV31 page shows: the name of any function of the catalogue
// that a menu entry offers, and the launch entry's caption before a program is chosen.
std::vector<std::vector<int>> functionNames() {
    std::vector<std::vector<int>> texts;
    for (int entry = 0; entry < functions::Entry::FirstPresetMacro; ++entry)
        texts.push_back({functions::CatalogueEntry(entry).textIndex()});
    texts.push_back({functions::MenuNodeOf(functions::MenuEntry::AssignLaunch).captionRow});
    return texts;
}

// The keyboards' folders: the RV62's and the RV84 family's.
const char* const kKeyboardFolders[] = {"RV62", "RV84", "RV84-1", "RV84-2"};

// A keyboard's mode names on the mode box, the key mode and game-mode options the dialog
// set (all of them, one per line), the play time in seconds or stops; the RV84-1 at its
// French layout names its WASD option after ZQSD, in each place that shows it.
std::vector<RunTimeCaption> keyboardCaptions() {
    std::vector<RunTimeCaption> captions;
    for (const char* folder : kKeyboardFolders) {
        const QString lighting = QLatin1String(folder) + QStringLiteral("/skin_lighting.ini");
        const QString button = QLatin1String(folder) + QStringLiteral("/skin_button.ini");
        captions.push_back({lighting, "Mode1 Mode Caption",
                            each({227, 228, 106, 221, 243, 142, 294, 229, 242, 295, 333, 334})});
        captions.push_back({lighting, "Play Time Caption", each({296, 297})});
        captions.push_back({lighting, "Play Time Caption1", each({298, 299})});
        captions.push_back(
            {button, "Keyboard Mode State Caption", {{146, 147}, {146, 148}}, "%1 : %2"});
        captions.push_back({button,
                            "GMode Lock State Caption",
                            {{149, 150, 302, 301, 303}},
                            "%1\n%2\n%3\n%4\n%5"});
    }
    captions.push_back(
        {"RV84-1/skin_button.ini", "Keyboard Option WASD Change Caption", each({329})});
    captions.push_back({"RV84-1/skin_pop_option.ini", "Option Exchange wasd", each({329})});
    captions.push_back({"RV84-1/skin_button.ini",
                        "GMode Lock State Caption",
                        {{149, 329, 302, 301, 303}},
                        "%1\n%2\n%3\n%4\n%5"});
    return captions;
}

std::vector<RunTimeCaption> runTimeCaptions() {
    std::vector<RunTimeCaption> captions = {
        // Main window: page captions of each device page, the device category, and the
        // version line with the firmware warnings.
        {"skin_main.ini", "Page Caption", each({88, 89, 91})},
        {"skin_main.ini", "Device Caption", each(kCategories)},
        {"skin_main.ini", "Device Caption1", each(kCategories)},
        {"skin_main.ini", "SW/FW Version", each({328, 352}), "SW: 0.1.0   FW: 2.00   %1"},
        // Effect drop-downs show the chosen effect.
        {"skin_main_synchronize.ini", "Light Effect Select", each({101, 105})},
        {"RV31/skin_lighting.ini", "Light Effect Select", each({101, 103, 105, 107})},
        {"RV31/skin_button.ini", "Btn1", functionNames()},
        // The colour editor's title stands at the left; its play time counts seconds or
        // stops.
        {"skin_color_choice.ini", "Caption Color Control", each({124}), "%1", kLeft},
        {"skin_colorEx_choice.ini", "Caption Color Control", each({124}), "%1", kLeft},
        {"skin_colorEx_choice.ini", "Play Time Caption", each({297})},
        {"skin_colorEx_choice.ini", "Play Time Caption1", each({299})},
        // Message box: a title at the left (a warning, the reset, a device category) and
        // the messages the program shows.
        {"skin_message.ini", "Caption Title", each({151, 152, 126, 127, 235, 332}), "%1", kLeft},
        {"skin_message.ini", "Caption Message", each({191, 279})},
        {"skin_message.ini", "Caption Message", {{153, 154}, {154, 153}}, "%1\n\n%2"},
    };
    append(captions, keyboardCaptions());
    return captions;
}

// A caption the program fills from its own text table; %1 becomes arg.
struct OwnTextCaption {
    const char* page;
    const char* element;
    ProgramText text;
    const char* arg = "";
    std::optional<int> alignment = {};
};

// The longest model list and model names the program fills in.
constexpr const char* kAllModels = "RV31, RV53, RV62, RV84, RV97, Zaro Monitor";

std::vector<OwnTextCaption> ownTextCaptions() {
    return {
        {"skin_main.ini", "Status Caption", ProgramText::SavedTo, "Zaro Monitor"},
        {"skin_main.ini", "Status Caption", ProgramText::SaveFailed, "RV31, RV62"},
        {"skin_main_empty.ini", "Empty Title", ProgramText::NoDeviceTitle},
        {"skin_main_empty.ini", "Empty Models", ProgramText::SupportedModels, kAllModels},
        {"skin_main_empty.ini", "Empty Hint", ProgramText::NoAccessHint},
        {"skin_question.ini", "Caption Title", ProgramText::UnappliedTitle, "", kLeft},
        {"skin_question.ini", "Caption Message", ProgramText::UnappliedMessage, "Zaro Monitor"},
        {"skin_question.ini", "Caption Message1", ProgramText::UnappliedQuestion},
        {"skin_question.ini", "BUTTON_DISCARD", ProgramText::Discard},
        // The longest stored file name.
        {"skin_message.ini", "Caption Message", ProgramText::StoredFileSetAside,
         "lightSyncData.bin"},
        {"skin_message.ini", "Caption Message", ProgramText::StoredFileLeft, "lightSyncData.bin"},
    };
}

QString rowsText(const std::vector<int>& rows) {
    QStringList numbers;
    for (const int row : rows)
        numbers << QString::number(row);
    return numbers.join(QLatin1String(" + "));
}

class CaptionFitTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        tables_ = new LanguageTables;
        ownTexts_ = new ProgramTexts;
        fonts_ = new LanguageFonts(chooseLanguageFonts(*tables_));
    }
    static void TearDownTestSuite() {
        delete fonts_;
        delete ownTexts_;
        delete tables_;
    }

    const char* code() const { return kLanguages[GetParam()].code; }
    const QStringList& rows() const { return tables_->table(GetParam()); }
    QString family() const { return (*fonts_)[size_t(GetParam())].family; }

    // Sets the caption on the page and reports each fault with all that a fix needs.
    void expectWhole(PageShot& shot, const Page& page, const Element& element, const QString& text,
                     const QString& row, std::optional<int> alignment = {}) const {
        shot.setCaption(element, text, alignment);
        const TSkinButton* button = shot.skin()->FindButton(element.name);
        ASSERT_NE(button, nullptr)
            << page.definition.toStdString() << ": " << element.name.toStdString();
        for (const QString& fault : captionFaults(*button))
            ADD_FAILURE() << qPrintable(QStringLiteral("%1, \"%2\", %3 row %4 \"%5\": %6")
                                            .arg(page.definition, element.name,
                                                 QLatin1String(code()), row,
                                                 QString(text).replace(u'\n', u'/'), fault));
    }

    static const LanguageTables* tables_;
    static const ProgramTexts* ownTexts_;
    static const LanguageFonts* fonts_;
};

const LanguageTables* CaptionFitTest::tables_ = nullptr;
const ProgramTexts* CaptionFitTest::ownTexts_ = nullptr;
const LanguageFonts* CaptionFitTest::fonts_ = nullptr;

const Element* findElement(const Page& page, const QString& name) {
    for (const Element& element : page.elements) {
        if (element.name == name)
            return &element;
    }
    return nullptr;
}

TEST_P(CaptionFitTest, EveryCaptionOfEveryPageShowsWhole) {
    ASSERT_EQ(rows().size(), LanguageTables::kRowCount) << code();
    ASSERT_FALSE(family().isEmpty()) << "no installed font for " << code();
    const std::vector<RunTimeCaption> runTime = runTimeCaptions();
    const std::vector<Page> pages = allPages();
    for (const RunTimeCaption& caption : runTime) {
        EXPECT_TRUE(std::ranges::any_of(
            pages, [&caption](const Page& page) { return page.definition == caption.page; }))
            << "no generated page " << caption.page.toStdString();
    }
    for (const Page& page : pages) {
        PageShot shot(QStringLiteral(KOVRANT_GENERATED_SKINS), page, family());
        ASSERT_NE(shot.skin(), nullptr) << page.definition.toStdString();
        for (const Element& element : page.elements) {
            if (element.caption.empty())
                continue;
            const int row = element.caption.row;
            expectWhole(shot, page, element, captionText(element.caption, rows()),
                        row >= 0 ? QString::number(row) : QStringLiteral("(sample)"));
        }
        for (const RunTimeCaption& caption : runTime) {
            if (page.definition != caption.page)
                continue;
            const Element* element = findElement(page, QLatin1String(caption.element));
            ASSERT_NE(element, nullptr) << caption.page.toStdString() << ": " << caption.element;
            for (const std::vector<int>& texts : caption.texts) {
                QString text = QLatin1String(caption.format);
                for (const int row : texts)
                    text = text.arg(rows().value(row));
                expectWhole(shot, page, *element, text, rowsText(texts), caption.alignment);
            }
        }
        for (const OwnTextCaption& caption : ownTextCaptions()) {
            if (page.definition != QLatin1String(caption.page))
                continue;
            const Element* element = findElement(page, QLatin1String(caption.element));
            ASSERT_NE(element, nullptr) << caption.page << ": " << caption.element;
            QString text = ownTexts_->text(GetParam(), caption.text);
            if (text.contains(QLatin1String("%1")))
                text = text.arg(QLatin1String(caption.arg));
            expectWhole(shot, page, *element, text,
                        QString::fromLatin1(kProgramTextNames[size_t(caption.text)]),
                        caption.alignment);
        }
    }
}

// The program captions a keyboard's keys with their functions and elides what is too long
// (the tool tip shows it whole): every key has room for a short name at the page's caption
// size, in each language's font.
TEST_P(CaptionFitTest, EveryKeyHoldsAShortFunctionName) {
    const QString shortName = QStringLiteral("Mute");
    int keys = 0;
    for (const Page& page : allPages()) {
        PageShot shot(QStringLiteral(KOVRANT_GENERATED_SKINS), page, family());
        for (const Element& element : page.elements) {
            if (element.look != Look::Key || !element.keycap)
                continue;
            ASSERT_NE(shot.skin(), nullptr) << page.definition.toStdString();
            expectWhole(shot, page, element, shortName, QStringLiteral("(sample)"));
            ++keys;
        }
    }
    EXPECT_GT(keys, 8 * 100);
}

std::vector<int> offeredLanguages() {
    std::vector<int> languages;
    for (int language = 0; language < kLanguageCount; ++language) {
        if (isOffered(language))
            languages.push_back(language);
    }
    return languages;
}

INSTANTIATE_TEST_SUITE_P(
    Offered, CaptionFitTest, ::testing::ValuesIn(offeredLanguages()),
    [](const ::testing::TestParamInfo<int>& param) {
        return QString::fromLatin1(kLanguages[param.param].code).replace(u'-', u'_').toStdString();
    });

} // namespace
} // namespace kovrant::skins
