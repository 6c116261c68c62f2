/*
 * Reduces the rig's recorded log to the write or read sequence, dropping input lines and the two
 * "set" lines.
 */
#include "Rv31Rig.h"

namespace kovrant::test {

std::vector<std::string> Rv31Test::sequence() const {
    std::vector<std::string> lines;
    for (const std::string& line : log())
        if (line.rfind("input", 0) != 0 && line != "set 20" && line != "set 3F")
            lines.push_back(line);
    return lines;
}

} // namespace kovrant::test
