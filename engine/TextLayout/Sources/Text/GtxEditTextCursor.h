#pragma once
// Searches over the glyph list of a text by kind, the caret index, and the
// selection (an anchor and a caret over the same searches). Indices are
// glyph-list indices; a start outside the list is moved to its nearest end.
#include <cstdint>
#include <utility>
#include <vector>

#include "GNonCopyable.h"

class GtxEditTextGlyphBase;

using GtxGlyphList = std::vector<GtxEditTextGlyphBase*>;

class GtxEditTextCursor : private GNonCopyable {
public:
    explicit GtxEditTextCursor(const GtxGlyphList& glyphs) : fGlyphs(glyphs) {}

    int32_t CountOfKind(int32_t mask) const;
    // The first index after `from` (before it, backward) of a kind in the
    // mask; -1 when none.
    int32_t Find(int32_t mask, int32_t from, bool forward) const;
    int32_t LastIndex() const { return static_cast<int32_t>(fGlyphs.size()) - 1; }
    int32_t LastVisibleAtOrBefore(int32_t floor, int32_t index) const;
    int32_t FirstNavigable() const;
    int32_t NextNavigable(int32_t from, bool forward) const;
    int32_t NextWordStart(int32_t from, bool forward) const;
    int32_t NextWordEnd(int32_t from, bool forward) const;
    void LineAround(int32_t index, int32_t& first, int32_t& last) const;
    bool AdjacentLine(int32_t index, bool down, int32_t& first, int32_t& last) const;
    // (first, last) of every line the range touches, the range's own ends
    // standing for the first line's first and the last line's last.
    void LinesOfRange(int32_t from, int32_t to, std::vector<std::pair<int32_t, int32_t>>& lines) const;

    int32_t Caret() const { return fCaret; }
    void SetCaret(int32_t caret) { fCaret = caret; }

private:
    int32_t Clamp(int32_t index) const;
    int32_t KindAt(int32_t index) const;
    // The nearest index at or before (after) `index` of a kind in the mask; -1 when none.
    int32_t AtOrBefore(int32_t mask, int32_t index) const;
    int32_t AtOrAfter(int32_t mask, int32_t index) const;
    int32_t NextRunStart(int32_t mask, int32_t from, bool forward) const;

    const GtxGlyphList& fGlyphs;
    int32_t fCaret = -1;
};

struct GtxSelectionValue {
    int32_t anchor = -1;
    int32_t caret = -1;
    uint8_t flag = 0;

    bool IsSet() const { return anchor != -1 || caret != -1; }
};

class GtxEditTextSelection : private GNonCopyable {
public:
    explicit GtxEditTextSelection(const GtxEditTextCursor& cursor) : fCursor(cursor) {}

    // First and last glyph of the value; false when the value is unset.
    bool Range(const GtxSelectionValue& value, int32_t& first, int32_t& last) const;

    const GtxSelectionValue& Value() const { return fValue; }
    void SetValue(const GtxSelectionValue& value) { fValue = value; }

private:
    const GtxEditTextCursor& fCursor;
    GtxSelectionValue fValue;
};
