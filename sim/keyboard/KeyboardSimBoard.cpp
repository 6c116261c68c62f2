/*
 * Builds a board's key list from its matrix drawing: element runs number the names, grid cells and
 * form-only keys become keys with matrix codes and no page, then paged ANSI keys are numbered by
 * code and each slot is copied to every key of that element.
 */
#include "KeyboardSimBoard.h"

#include <algorithm>
#include <array>

namespace kovrant::sim {

namespace {

constexpr size_t Names = size_t(key::K107) + 1;

// Column 2, row 5 gives 2 << 3 | 5 = 0x15.
uint8_t code(int column, int row) {
    return uint8_t(column << 3 | row);
}

} // namespace

std::vector<SimKey> simKeysOf(const SimBoard& board) {
    std::array<uint8_t, Names> element{};
    uint8_t next = 0;
    for (const SimKeyRun& run : board.elements)
        for (int name = run.first; name <= run.last; ++name)
            element[size_t(name)] = next++;

    std::vector<SimKey> keys;
    const int rows = int(board.grid.size()) / board.columns;
    for (int column = 0; column < board.columns; ++column)
        for (int row = 0; row < rows; ++row)
            if (const int name = board.grid[size_t(row * board.columns + column)];
                name != SimBoard::Empty)
                keys.push_back({element[size_t(name)], code(column, row), -1, AllForms});
    for (const SimFormKey& key : board.formKeys)
        keys.push_back({element[key.name], code(key.column, key.row), -1, key.forms});

    const auto hasPage = [&](uint8_t keyElement) {
        return std::none_of(board.withoutPage.begin(), board.withoutPage.end(),
                            [&](key::Name name) { return element[name] == keyElement; });
    };
    std::vector<SimKey*> paged;
    for (SimKey& key : keys)
        if ((key.forms & AnsiForm) && hasPage(key.element))
            paged.push_back(&key);
    // Codes 0x08, 0x00, 0x01 sort to 0x00, 0x01, 0x08 and take slots 0, 1, 2.
    std::sort(paged.begin(), paged.end(),
              [](const SimKey* a, const SimKey* b) { return a->code < b->code; });
    for (size_t slot = 0; slot < paged.size(); ++slot)
        paged[slot]->slot = int16_t(slot);
    // Keys of other forms reach a page through the shared element; a key whose element has no
    // paged ANSI key keeps -1.
    for (SimKey& key : keys)
        for (const SimKey* ansi : paged)
            if (ansi->element == key.element)
                key.slot = ansi->slot;
    return keys;
}

} // namespace kovrant::sim
