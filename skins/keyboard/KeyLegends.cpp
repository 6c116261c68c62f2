/*
 * Maps a key element name and a legend set to the text and symbol its cap shows. kUs holds a row
 * for every key that has a legend. Each other set holds only the rows where its caps differ.
 * legendOf looks in the set's own table first and falls back to kUs, so a set inherits every key
 * it does not list. Both lookups are linear scans by element name, and the first matching row
 * wins. Rows keep UTF-8 C strings and become QStrings only when a Legend is built.
 */
#include "KeyLegends.h"

namespace kovrant::skins {

namespace {

using enum KeySymbol;

// One key's legends in one set. Fields left at their defaults mean no shifted or AltGr legend, no
// symbol and no strike. Rows for arrows, media and light keys have empty text and carry only a
// KeySymbol. struck is copied into the Legend unchanged; in these tables only "KEY_WIN_LOCK" sets
// it.
struct LegendRow {
    std::string_view element;
    const char* base; // UTF-8, as are the others
    // An override row replaces the whole US row, so a field it leaves empty stays empty. For
    // example, kGerman's "KEY_Y" row gives "Z" with no shifted legend, not "Z" over the US row's
    // fields.
    const char* shifted = "";
    const char* alt = "";
    KeySymbol symbol = None;
    bool struck = false;
};

// The complete fallback table: a key named in no table gets an empty Legend, so a key that needs a
// legend on every layout must be listed here. "KEY_SPACE" has an empty base, so the space bar
// shows nothing. "KEY_ENTER_EXT", the lower part of the ISO Enter, has no row and gets an empty
// Legend.
constexpr LegendRow kUs[] = {
    {"KEY_ESC", "Esc"},
    {"KEY_F1", "F1"},
    {"KEY_F2", "F2"},
    {"KEY_F3", "F3"},
    {"KEY_F4", "F4"},
    {"KEY_F5", "F5"},
    {"KEY_F6", "F6"},
    {"KEY_F7", "F7"},
    {"KEY_F8", "F8"},
    {"KEY_F9", "F9"},
    {"KEY_F10", "F10"},
    {"KEY_F11", "F11"},
    {"KEY_F12", "F12"},
    {"KEY_PRINTSCREEN", "PrtSc"},
    {"KEY_SCROLLLOCK", "ScrLk"},
    {"KEY_PAUSEBREAK", "Pause"},
    {"KEY_GRAVE_ACCENT", "`", "~"},
    {"KEY_1", "1", "!"},
    {"KEY_2", "2", "@"},
    {"KEY_3", "3", "#"},
    {"KEY_4", "4", "$"},
    {"KEY_5", "5", "%"},
    {"KEY_6", "6", "^"},
    {"KEY_7", "7", "&"},
    {"KEY_8", "8", "*"},
    {"KEY_9", "9", "("},
    {"KEY_0", "0", ")"},
    {"KEY_DASH", "-", "_"},
    {"KEY_EQU", "=", "+"},
    {"KEY_BACKSPACE", "Backspace"},
    {"KEY_INSERT", "Ins"},
    {"KEY_HOME", "Home"},
    {"KEY_PAGEUP", "PgUp"},
    {"KEY_NUMLOCK", "Num"},
    {"KEY_NDIV", "/"},
    {"KEY_NMUL", "*"},
    {"KEY_NSUB", "-"},
    {"KEY_TAB", "Tab"},
    {"KEY_Q", "Q"},
    {"KEY_W", "W"},
    {"KEY_E", "E"},
    {"KEY_R", "R"},
    {"KEY_T", "T"},
    {"KEY_Y", "Y"},
    {"KEY_U", "U"},
    {"KEY_I", "I"},
    {"KEY_O", "O"},
    {"KEY_P", "P"},
    {"KEY_LBRACKETS", "[", "{"},
    {"KEY_RBRACKETS", "]", "}"},
    {"KEY_BACK_OBLIQUELINE", "\\", "|"},
    {"KEY_DELETE", "Del"},
    {"KEY_END", "End"},
    {"KEY_PAGEDOWN", "PgDn"},
    {"KEY_N7", "7"},
    {"KEY_N8", "8"},
    {"KEY_N9", "9"},
    {"KEY_NADD", "+"},
    {"KEY_CAPSLOCK", "Caps Lock"},
    {"KEY_A", "A"},
    {"KEY_S", "S"},
    {"KEY_D", "D"},
    {"KEY_F", "F"},
    {"KEY_G", "G"},
    {"KEY_H", "H"},
    {"KEY_J", "J"},
    {"KEY_K", "K"},
    {"KEY_L", "L"},
    {"KEY_SEMICOLON", ";", ":"},
    {"KEY_QUOTATION_MARK", "'", "\""},
    {"KEY_ENTER", "Enter"},
    {"KEY_N4", "4"},
    {"KEY_N5", "5"},
    {"KEY_N6", "6"},
    {"KEY_LSHIFT", "Shift"},
    {"KEY_Z", "Z"},
    {"KEY_X", "X"},
    {"KEY_C", "C"},
    {"KEY_V", "V"},
    {"KEY_B", "B"},
    {"KEY_N", "N"},
    {"KEY_M", "M"},
    {"KEY_COMMA", ",", "<"},
    {"KEY_DOT", ".", ">"},
    {"KEY_OBLIQUELINE", "/", "?"},
    {"KEY_RSHIFT", "Shift"},
    {"KEY_UP", "", "", "", ArrowUp},
    {"KEY_N1", "1"},
    {"KEY_N2", "2"},
    {"KEY_N3", "3"},
    {"KEY_NENTER", "Enter"},
    {"KEY_LCTRL", "Ctrl"},
    {"KEY_LWIN", "Super"},
    {"KEY_LALT", "Alt"},
    {"KEY_SPACE", ""},
    {"KEY_RALT", "Alt"},
    {"KEY_FN", "Fn"},
    {"KEY_APP", "Menu"},
    {"KEY_RWIN", "Super"},
    {"KEY_RCTRL", "Ctrl"},
    {"KEY_LEFT", "", "", "", ArrowLeft},
    {"KEY_DOWN", "", "", "", ArrowDown},
    {"KEY_RIGHT", "", "", "", ArrowRight},
    {"KEY_N0", "0"},
    {"KEY_NDOT", "."},
    // The two keys ISO adds: left of the left Shift, and left of the Enter's lower part.
    {"KEY_NONUS_BACK_OBLIQUELINE", "\\", "|"},
    {"KEY_BACK_OBLIQUELINE1", "#", "~"},
    {"KEY_WIN_LOCK", "Super", "", "", None, true},
    {"KEY_KEY_LOCK", "", "", "", Padlock},
    {"KEY_MUTE", "", "", "", Mute},
    {"KEY_M1", "M1"},
    {"KEY_M2", "M2"},
    {"KEY_M3", "M3"},
    {"KEY_M4", "M4"},
    {"KEY_M5", "M5"},
    {"KEY_LIGHT_MODE", "", "", "", Light},
    {"KEY_PREV_TRACK", "", "", "", Previous},
    {"KEY_PLAY_PAUSE", "", "", "", PlayPause},
    {"KEY_NEXT_TRACK", "", "", "", Next},
    {"KEY_STOP", "", "", "", Stop},
    {"KEY_LIGHT_MODE_CHG", "", "", "", Cycle},
    {"KEY_LED_ON", "", "", "", Power},
    {"KEY_WEB_HOME", "", "", "", Home},
    {"KEY_DPAD_CHG", "", "", "", Swap},
    {"KEY_MEDIA", "", "", "", Note},
    // The two keys ABNT2 adds: left of the right Shift, and the keypad's lower "+" half.
    {"KEY_K56", "/", "?"},
    {"KEY_K107", "."},
};

// Only six overrides. For example, "KEY_3" becomes "3" over "£" where the US row has "#", and
// "KEY_RALT" is renamed "AltGr". Every other key, letters included, comes from kUs.
constexpr LegendRow kUk[] = {
    {"KEY_GRAVE_ACCENT", "`", "¬", "¦"},
    {"KEY_2", "2", "\""},
    {"KEY_3", "3", "£"},
    {"KEY_4", "4", "$", "€"},
    {"KEY_QUOTATION_MARK", "'", "@"},
    {"KEY_RALT", "AltGr"},
};

// The third field carries the Cyrillic letter as the alt legend. Letter rows keep an empty shifted
// field, so their caps show the Latin and the Cyrillic letter. Digit rows such as "KEY_3" show
// "3", "#" and "№".
constexpr LegendRow kRussia[] = {
    {"KEY_GRAVE_ACCENT", "`", "~", "Ё"},
    {"KEY_2", "2", "@", "\""},
    {"KEY_3", "3", "#", "№"},
    {"KEY_4", "4", "$", ";"},
    {"KEY_6", "6", "^", ":"},
    {"KEY_7", "7", "&", "?"},
    {"KEY_Q", "Q", "", "Й"},
    {"KEY_W", "W", "", "Ц"},
    {"KEY_E", "E", "", "У"},
    {"KEY_R", "R", "", "К"},
    {"KEY_T", "T", "", "Е"},
    {"KEY_Y", "Y", "", "Н"},
    {"KEY_U", "U", "", "Г"},
    {"KEY_I", "I", "", "Ш"},
    {"KEY_O", "O", "", "Щ"},
    {"KEY_P", "P", "", "З"},
    {"KEY_LBRACKETS", "[", "{", "Х"},
    {"KEY_RBRACKETS", "]", "}", "Ъ"},
    {"KEY_BACK_OBLIQUELINE", "\\", "|", "/"},
    {"KEY_A", "A", "", "Ф"},
    {"KEY_S", "S", "", "Ы"},
    {"KEY_D", "D", "", "В"},
    {"KEY_F", "F", "", "А"},
    {"KEY_G", "G", "", "П"},
    {"KEY_H", "H", "", "Р"},
    {"KEY_J", "J", "", "О"},
    {"KEY_K", "K", "", "Л"},
    {"KEY_L", "L", "", "Д"},
    {"KEY_SEMICOLON", ";", ":", "Ж"},
    {"KEY_QUOTATION_MARK", "'", "\"", "Э"},
    {"KEY_Z", "Z", "", "Я"},
    {"KEY_X", "X", "", "Ч"},
    {"KEY_C", "C", "", "С"},
    {"KEY_V", "V", "", "М"},
    {"KEY_B", "B", "", "И"},
    {"KEY_N", "N", "", "Т"},
    {"KEY_M", "M", "", "Ь"},
    {"KEY_COMMA", ",", "<", "Б"},
    {"KEY_DOT", ".", ">", "Ю"},
    {"KEY_OBLIQUELINE", "/", "?", "."},
};

// Two-set Hangul; the keys right of the space bar switch script and convert to Hanja.
constexpr LegendRow kKorean[] = {
    {"KEY_Q", "Q", "", "ㅂ"}, {"KEY_W", "W", "", "ㅈ"}, {"KEY_E", "E", "", "ㄷ"},
    {"KEY_R", "R", "", "ㄱ"}, {"KEY_T", "T", "", "ㅅ"}, {"KEY_Y", "Y", "", "ㅛ"},
    {"KEY_U", "U", "", "ㅕ"}, {"KEY_I", "I", "", "ㅑ"}, {"KEY_O", "O", "", "ㅐ"},
    {"KEY_P", "P", "", "ㅔ"}, {"KEY_A", "A", "", "ㅁ"}, {"KEY_S", "S", "", "ㄴ"},
    {"KEY_D", "D", "", "ㅇ"}, {"KEY_F", "F", "", "ㄹ"}, {"KEY_G", "G", "", "ㅎ"},
    {"KEY_H", "H", "", "ㅗ"}, {"KEY_J", "J", "", "ㅓ"}, {"KEY_K", "K", "", "ㅏ"},
    {"KEY_L", "L", "", "ㅣ"}, {"KEY_Z", "Z", "", "ㅋ"}, {"KEY_X", "X", "", "ㅌ"},
    {"KEY_C", "C", "", "ㅊ"}, {"KEY_V", "V", "", "ㅍ"}, {"KEY_B", "B", "", "ㅠ"},
    {"KEY_N", "N", "", "ㅜ"}, {"KEY_M", "M", "", "ㅡ"}, {"KEY_RALT", "한/영"},
    {"KEY_RCTRL", "한자"},
};

// Lists the ABNT2 keys itself: "KEY_K56" with an alt "°", and "KEY_NDOT" as ",". "KEY_K107" is not
// listed, so it falls back to the US ".". "KEY_SEMICOLON" gives "Ç" with no shifted legend.
constexpr LegendRow kBrazil[] = {
    {"KEY_GRAVE_ACCENT", "'", "\""},
    {"KEY_1", "1", "!", "¹"},
    {"KEY_2", "2", "@", "²"},
    {"KEY_3", "3", "#", "³"},
    {"KEY_4", "4", "$", "£"},
    {"KEY_5", "5", "%", "¢"},
    {"KEY_6", "6", "¨", "¬"},
    {"KEY_EQU", "=", "+", "§"},
    {"KEY_Q", "Q", "", "/"},
    {"KEY_W", "W", "", "?"},
    {"KEY_E", "E", "", "°"},
    {"KEY_LBRACKETS", "´", "`"},
    {"KEY_RBRACKETS", "[", "{", "ª"},
    {"KEY_SEMICOLON", "Ç"},
    {"KEY_QUOTATION_MARK", "~", "^"},
    {"KEY_BACK_OBLIQUELINE1", "]", "}", "º"},
    {"KEY_OBLIQUELINE", ";", ":"},
    {"KEY_K56", "/", "?", "°"},
    {"KEY_NDOT", ","},
    {"KEY_RALT", "AltGr"},
};

// Keeps the US base and shifted legends on every row it lists and adds only the AltGr legend as
// alt. For example, "KEY_5" shows "5", "%" and "€". "KEY_RALT" is renamed "AltGr".
constexpr LegendRow kUsInternational[] = {
    {"KEY_1", "1", "!", "¡"},
    {"KEY_2", "2", "@", "²"},
    {"KEY_3", "3", "#", "³"},
    {"KEY_4", "4", "$", "¤"},
    {"KEY_5", "5", "%", "€"},
    {"KEY_6", "6", "^", "¼"},
    {"KEY_7", "7", "&", "½"},
    {"KEY_8", "8", "*", "¾"},
    {"KEY_9", "9", "(", "‘"},
    {"KEY_0", "0", ")", "’"},
    {"KEY_DASH", "-", "_", "¥"},
    {"KEY_EQU", "=", "+", "×"},
    {"KEY_Q", "Q", "", "ä"},
    {"KEY_W", "W", "", "å"},
    {"KEY_E", "E", "", "é"},
    {"KEY_R", "R", "", "®"},
    {"KEY_T", "T", "", "þ"},
    {"KEY_Y", "Y", "", "ü"},
    {"KEY_U", "U", "", "ú"},
    {"KEY_I", "I", "", "í"},
    {"KEY_O", "O", "", "ó"},
    {"KEY_P", "P", "", "ö"},
    {"KEY_LBRACKETS", "[", "{", "«"},
    {"KEY_RBRACKETS", "]", "}", "»"},
    {"KEY_BACK_OBLIQUELINE", "\\", "|", "¬"},
    {"KEY_A", "A", "", "á"},
    {"KEY_S", "S", "", "ß"},
    {"KEY_D", "D", "", "ð"},
    {"KEY_L", "L", "", "ø"},
    {"KEY_SEMICOLON", ";", ":", "¶"},
    {"KEY_QUOTATION_MARK", "'", "\"", "´"},
    {"KEY_Z", "Z", "", "æ"},
    {"KEY_C", "C", "", "©"},
    {"KEY_N", "N", "", "ñ"},
    {"KEY_M", "M", "", "µ"},
    {"KEY_COMMA", ",", "<", "ç"},
    {"KEY_OBLIQUELINE", "/", "?", "¿"},
    {"KEY_RALT", "AltGr"},
};

// Turkish Q: the "I" key writes a dotless i, the dotted capital has its own key.
constexpr LegendRow kTurkey[] = {
    {"KEY_GRAVE_ACCENT", "\"", "é"},
    {"KEY_1", "1", "!", ">"},
    {"KEY_2", "2", "'", "£"},
    {"KEY_3", "3", "^", "#"},
    {"KEY_4", "4", "+", "$"},
    {"KEY_5", "5", "%", "½"},
    {"KEY_6", "6", "&"},
    {"KEY_7", "7", "/", "{"},
    {"KEY_8", "8", "(", "["},
    {"KEY_9", "9", ")", "]"},
    {"KEY_0", "0", "=", "}"},
    {"KEY_DASH", "*", "?", "\\"},
    {"KEY_EQU", "-", "_", "|"},
    {"KEY_Q", "Q", "", "@"},
    {"KEY_E", "E", "", "€"},
    {"KEY_I", "I", "", "ı"},
    {"KEY_LBRACKETS", "Ğ", "", "¨"},
    {"KEY_RBRACKETS", "Ü", "", "~"},
    {"KEY_SEMICOLON", "Ş", "", "´"},
    {"KEY_QUOTATION_MARK", "İ"},
    {"KEY_BACK_OBLIQUELINE1", ",", ";", "`"},
    {"KEY_NONUS_BACK_OBLIQUELINE", "<", ">", "|"},
    {"KEY_COMMA", "Ö"},
    {"KEY_DOT", "Ç"},
    {"KEY_OBLIQUELINE", ".", ":"},
    {"KEY_RALT", "AltGr"},
};

// QWERTZ, with the German names of the control keys.
constexpr LegendRow kGerman[] = {
    {"KEY_GRAVE_ACCENT", "^", "°"},
    {"KEY_2", "2", "\"", "²"},
    {"KEY_3", "3", "§", "³"},
    {"KEY_6", "6", "&"},
    {"KEY_7", "7", "/", "{"},
    {"KEY_8", "8", "(", "["},
    {"KEY_9", "9", ")", "]"},
    {"KEY_0", "0", "=", "}"},
    {"KEY_DASH", "ß", "?", "\\"},
    {"KEY_EQU", "´", "`"},
    {"KEY_Q", "Q", "", "@"},
    {"KEY_E", "E", "", "€"},
    {"KEY_Y", "Z"},
    {"KEY_LBRACKETS", "Ü"},
    {"KEY_RBRACKETS", "+", "*", "~"},
    {"KEY_SEMICOLON", "Ö"},
    {"KEY_QUOTATION_MARK", "Ä"},
    {"KEY_BACK_OBLIQUELINE1", "#", "'"},
    {"KEY_NONUS_BACK_OBLIQUELINE", "<", ">", "|"},
    {"KEY_Z", "Y"},
    {"KEY_M", "M", "", "µ"},
    {"KEY_COMMA", ",", ";"},
    {"KEY_DOT", ".", ":"},
    {"KEY_OBLIQUELINE", "-", "_"},
    {"KEY_NDOT", ","},
    {"KEY_RALT", "Alt Gr"},
    {"KEY_LCTRL", "Strg"},
    {"KEY_RCTRL", "Strg"},
    {"KEY_INSERT", "Einfg"},
    {"KEY_DELETE", "Entf"},
    {"KEY_HOME", "Pos1"},
    {"KEY_END", "Ende"},
    {"KEY_PAGEUP", "Bild", "", "", ArrowUp},
    {"KEY_PAGEDOWN", "Bild", "", "", ArrowDown},
    {"KEY_PRINTSCREEN", "Druck"},
    {"KEY_SCROLLLOCK", "Rollen"},
};

// AZERTY: the digits with Shift, the French names of the control keys.
constexpr LegendRow kFrench[] = {
    {"KEY_GRAVE_ACCENT", "²"},
    {"KEY_1", "&", "1"},
    {"KEY_2", "é", "2", "~"},
    {"KEY_3", "\"", "3", "#"},
    {"KEY_4", "'", "4", "{"},
    {"KEY_5", "(", "5", "["},
    {"KEY_6", "-", "6", "|"},
    {"KEY_7", "è", "7", "`"},
    {"KEY_8", "_", "8", "\\"},
    {"KEY_9", "ç", "9", "^"},
    {"KEY_0", "à", "0", "@"},
    {"KEY_DASH", ")", "°", "]"},
    {"KEY_EQU", "=", "+", "}"},
    {"KEY_Q", "A"},
    {"KEY_W", "Z"},
    {"KEY_E", "E", "", "€"},
    {"KEY_LBRACKETS", "^", "¨"},
    {"KEY_RBRACKETS", "$", "£", "¤"},
    {"KEY_A", "Q"},
    {"KEY_SEMICOLON", "M"},
    {"KEY_QUOTATION_MARK", "ù", "%"},
    {"KEY_BACK_OBLIQUELINE1", "*", "µ"},
    {"KEY_NONUS_BACK_OBLIQUELINE", "<", ">"},
    {"KEY_Z", "W"},
    {"KEY_M", ",", "?"},
    {"KEY_COMMA", ";", "."},
    {"KEY_DOT", ":", "/"},
    {"KEY_OBLIQUELINE", "!", "§"},
    {"KEY_RALT", "Alt Gr"},
    {"KEY_CAPSLOCK", "Verr Maj"},
    {"KEY_ENTER", "Entrée"},
    {"KEY_INSERT", "Inser"},
    {"KEY_DELETE", "Suppr"},
    {"KEY_END", "Fin"},
    {"KEY_PRINTSCREEN", "Impr"},
};

// Italian QWERTY: the accented vowels right of the letters.
constexpr LegendRow kItalian[] = {
    {"KEY_GRAVE_ACCENT", "\\", "|"},
    {"KEY_2", "2", "\""},
    {"KEY_3", "3", "£"},
    {"KEY_6", "6", "&"},
    {"KEY_7", "7", "/"},
    {"KEY_8", "8", "("},
    {"KEY_9", "9", ")"},
    {"KEY_0", "0", "="},
    {"KEY_DASH", "'", "?"},
    {"KEY_EQU", "ì", "^"},
    {"KEY_E", "E", "", "€"},
    {"KEY_LBRACKETS", "è", "é", "["},
    {"KEY_RBRACKETS", "+", "*", "]"},
    {"KEY_SEMICOLON", "ò", "ç", "@"},
    {"KEY_QUOTATION_MARK", "à", "°", "#"},
    {"KEY_BACK_OBLIQUELINE1", "ù", "§"},
    {"KEY_NONUS_BACK_OBLIQUELINE", "<", ">"},
    {"KEY_COMMA", ",", ";"},
    {"KEY_DOT", ".", ":"},
    {"KEY_OBLIQUELINE", "-", "_"},
    {"KEY_RALT", "Alt Gr"},
    {"KEY_ENTER", "Invio"},
    {"KEY_DELETE", "Canc"},
    {"KEY_END", "Fine"},
    {"KEY_PRINTSCREEN", "Stamp"},
};

// Spanish QWERTY: "Ñ" right of the L, the inverted marks on the number row.
constexpr LegendRow kSpanish[] = {
    {"KEY_GRAVE_ACCENT", "º", "ª", "\\"},
    {"KEY_1", "1", "!", "|"},
    {"KEY_2", "2", "\"", "@"},
    {"KEY_3", "3", "·", "#"},
    {"KEY_4", "4", "$", "~"},
    {"KEY_5", "5", "%", "€"},
    {"KEY_6", "6", "&", "¬"},
    {"KEY_7", "7", "/"},
    {"KEY_8", "8", "("},
    {"KEY_9", "9", ")"},
    {"KEY_0", "0", "="},
    {"KEY_DASH", "'", "?"},
    {"KEY_EQU", "¡", "¿"},
    {"KEY_E", "E", "", "€"},
    {"KEY_LBRACKETS", "`", "^", "["},
    {"KEY_RBRACKETS", "+", "*", "]"},
    {"KEY_SEMICOLON", "Ñ"},
    {"KEY_QUOTATION_MARK", "´", "¨", "{"},
    {"KEY_BACK_OBLIQUELINE1", "ç", "Ç", "}"},
    {"KEY_NONUS_BACK_OBLIQUELINE", "<", ">"},
    {"KEY_COMMA", ",", ";"},
    {"KEY_DOT", ".", ":"},
    {"KEY_OBLIQUELINE", "-", "_"},
    {"KEY_RALT", "Alt Gr"},
    {"KEY_CAPSLOCK", "Bloq Mayús"},
    {"KEY_ENTER", "Intro"},
    {"KEY_DELETE", "Supr"},
    {"KEY_HOME", "Inicio"},
    {"KEY_END", "Fin"},
    {"KEY_PAUSEBREAK", "Pausa"},
};

// Returns the override table for a set. Us has no overrides, so its empty span sends every lookup
// straight to kUs.
std::span<const LegendRow> ownLegends(LegendSet set) {
    switch (set) {
    case LegendSet::Us:
        return {};
    case LegendSet::Uk:
        return kUk;
    case LegendSet::Russia:
        return kRussia;
    case LegendSet::Korean:
        return kKorean;
    case LegendSet::Brazil:
        return kBrazil;
    case LegendSet::UsInternational:
        return kUsInternational;
    case LegendSet::Turkey:
        return kTurkey;
    case LegendSet::German:
        return kGerman;
    case LegendSet::French:
        return kFrench;
    case LegendSet::Italian:
        return kItalian;
    case LegendSet::Spanish:
        return kSpanish;
    }
    // A value outside the listed enumerators also gets the empty span and therefore shows the US
    // legends.
    return {};
}

// Returns the first row whose element name equals the given one. string_view compares contents, so
// table literals and caller strings match by text. An empty span or a missing name gives nullptr.
const LegendRow* find(std::span<const LegendRow> rows, std::string_view element) {
    for (const LegendRow& row : rows) {
        if (row.element == element)
            return &row;
    }
    return nullptr;
}

} // namespace

// Traced cases: (German, "KEY_Y") finds kGerman's row and returns base "Z" with empty shifted and
// alt, no symbol and not struck. (German, "KEY_A") misses kGerman and returns the US "A". (Us,
// "KEY_ENTER_EXT") misses both tables and returns a default Legend.
Legend legendOf(LegendSet set, std::string_view element) {
    const LegendRow* row = find(ownLegends(set), element);
    // The set's rows shadow the US rows, so a set changes only the keys it lists.
    if (!row)
        row = find(kUs, element);
    // A name in neither table gets a default-constructed Legend.
    if (!row)
        return {};
    // The tables hold UTF-8 text such as "£" or "ㅂ". Decoding each field as UTF-8 keeps these as
    // single characters.
    return {QString::fromUtf8(row->base), QString::fromUtf8(row->shifted),
            QString::fromUtf8(row->alt), row->symbol, row->struck};
}

} // namespace kovrant::skins
