#pragma once

#include "KeyboardSimModel.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kovrant::sim {

// Every key element the family's key tables name, by its skin name without "KEY_".
// "KEY_ESC" to "KEY_MUTE" come first, in the order every model's tables keep them.
namespace key {
// clang-format off
enum Name : uint8_t {
    Esc, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, PrintScreen, ScrollLock, PauseBreak,
    Grave, K1, K2, K3, K4, K5, K6, K7, K8, K9, K0, Dash, Equ, Backspace, Insert, Home, PageUp,
    NumLock, NDiv, NMul, NSub, Tab, Q, W, E, R, T, Y, U, I, O, P, LBrackets, RBrackets,
    BackObliqueline, Delete, End, PageDown, N7, N8, N9, NAdd, CapsLock, A, S, D, F, G, H, J, K, L,
    Semicolon, Quotation, Enter, N4, N5, N6, LShift, Z, X, C, V, B, N, M, Comma, Dot, Obliqueline,
    RShift, Up, N1, N2, N3, NEnter, LCtrl, LWin, LAlt, Space, RAlt, Fn, App, RWin, RCtrl, Left,
    Down, Right, N0, NDot, NonUsBackObliqueline, BackObliqueline1, WinLock, KeyLock, Mute,
    M1, M2, M3, M4, M5, LightMode, PrevTrack, PlayPause, NextTrack, Stop, LightModeChg, LedOn,
    WebHome, DpadChg, Media, LedLogo1, LedLogo2, K56, K107,
};
// clang-format on
} // namespace key

// A run of names, first to last in the order above.
struct SimKeyRun {
    key::Name first;
    key::Name last;
};

// A key that sits where only some forms have a key.
struct SimFormKey {
    key::Name name;
    uint8_t column;
    uint8_t row;
    uint8_t forms;
};

// A board drawn as its key matrix.
struct SimBoard {
    static constexpr int Empty = -1;

    // Rows x columns cells, row by row: the cell in row r, column c holds the name of the
    // key with matrix code c << 3 | r in every form, or Empty.
    std::span<const int> grid;
    int columns = 0;
    std::span<const SimFormKey> formKeys;
    // The model's key elements: entry j of its key tables is the j-th name of these runs.
    std::span<const SimKeyRun> elements;
    // Keys without a key page.
    std::span<const key::Name> withoutPage;
};

// The board's keys. Key pages go to the keys of the ANSI board (but those without one)
// in the order of their matrix codes; a key that sits elsewhere in another form keeps
// its page, and a key only other forms have gets none.
std::vector<SimKey> simKeysOf(const SimBoard& board);

} // namespace kovrant::sim
