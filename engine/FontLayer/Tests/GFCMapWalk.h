#pragma once
// The look-ups of a ToUnicode map done by walking every entry, as the map
// answered before it was indexed: the oracle of the map's tests and the
// peer of its benchmark.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "GFCMapCID.h"

namespace gfcmapwalk {

// One "bfchar" or "bfrange" entry: its codes and the text of its first.
struct Entry {
    int32_t length;
    uint32_t low;
    uint32_t high;
    std::vector<uint16_t> text;
};

// The latest entry that holds a code gives its text, its last unit counted
// up from the entry's first code.
inline bool Unicode(const std::vector<Entry>& entries, const GFCMapCID::Code& code, std::vector<uint16_t>& out) {
    out.clear();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (e->length != code.length || code.value < e->low || code.value > e->high) continue;
        out = e->text;
        if (out.empty()) return false;
        out.back() = static_cast<uint16_t>(out.back() + (code.value - e->low));
        return true;
    }
    return false;
}

// The smallest code (shorter first) that an entry counts up to the text
// from its first text and whose text is that.
inline bool Inverse(const std::vector<Entry>& entries, const std::vector<uint16_t>& text, GFCMapCID::Code& out) {
    bool found = false;
    std::vector<uint16_t> check;
    for (const Entry& e : entries) {
        if (text.empty() || e.text.size() != text.size()) continue;
        if (!std::equal(text.begin(), text.end() - 1, e.text.begin())) continue;
        if (text.back() < e.text.back() || static_cast<uint32_t>(text.back() - e.text.back()) > e.high - e.low) continue;
        const GFCMapCID::Code code{e.low + static_cast<uint32_t>(text.back() - e.text.back()), e.length};
        if (found && (code.length > out.length || (code.length == out.length && code.value >= out.value))) continue;
        if (!Unicode(entries, code, check) || check != text) continue;
        out = code;
        found = true;
    }
    return found;
}

}  // namespace gfcmapwalk
