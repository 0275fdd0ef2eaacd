/*
 * Answers word, line and selection questions by scanning the glyph list for kind bits. No scan
 * result is kept between calls, so answers follow the list as it stands. Find, AtOrBefore and
 * AtOrAfter do the scanning and give -1 for no match, which the navigation methods turn into an
 * end of the text. Lines are not stored either: LineAround derives them from the line break
 * glyphs, and AdjacentLine and LinesOfRange build on it.
 */
#include "GtxEditTextCursor.h"

#include "GtxEditTextGlyph.h"

// In an empty list LastIndex() is -1, so an index of 0 or more gives -1 here and a negative one
// gives 0. The scans test for an empty list before they use the result as an index.
int32_t GtxEditTextCursor::Clamp(int32_t index) const {
    if (index < 0) return 0;
    const int32_t last = LastIndex();
    return index > last ? last : index;
}

int32_t GtxEditTextCursor::KindAt(int32_t index) const { return fGlyphs[static_cast<size_t>(index)]->Kind(); }

int32_t GtxEditTextCursor::CountOfKind(int32_t mask) const {
    int32_t n = 0;
    for (const GtxEditTextGlyphBase* glyph : fGlyphs)
        if (glyph->IsOf(mask)) ++n;
    return n;
}

// The clamped start is never a match itself: -1 becomes 0 and a forward scan begins at 1, while a
// start past the end becomes the last glyph, which a backward scan then skips.
int32_t GtxEditTextCursor::Find(int32_t mask, int32_t from, bool forward) const {
    if (fGlyphs.empty()) return -1;
    const int32_t start = Clamp(from);
    if (forward) {
        for (int32_t i = start + 1; i <= LastIndex(); ++i)
            if (KindAt(i) & mask) return i;
    } else {
        for (int32_t i = start - 1; i >= 0; --i)
            if (KindAt(i) & mask) return i;
    }
    return -1;
}

int32_t GtxEditTextCursor::AtOrBefore(int32_t mask, int32_t index) const {
    // A negative index is not clamped to 0 but means that nothing lies before it, so callers can
    // pass index - 1 unchecked.
    if (index < 0 || fGlyphs.empty()) return -1;
    for (int32_t i = Clamp(index); i >= 0; --i)
        if (KindAt(i) & mask) return i;
    return -1;
}

int32_t GtxEditTextCursor::AtOrAfter(int32_t mask, int32_t index) const {
    if (fGlyphs.empty() || index > LastIndex()) return -1;
    for (int32_t i = Clamp(index); i <= LastIndex(); ++i)
        if (KindAt(i) & mask) return i;
    return -1;
}

int32_t GtxEditTextCursor::LastVisibleAtOrBefore(int32_t floor, int32_t index) const {
    const int32_t found = AtOrBefore(kGtxVisibleMask, Clamp(index));
    return found < floor ? floor : found;
}

int32_t GtxEditTextCursor::FirstNavigable() const {
    // The start glyph's bit (16) is not in the navigable mask (47), so a text of only start and
    // end gives 1, the end glyph.
    const int32_t found = AtOrAfter(kGtxNavigableMask, 0);
    return found < 0 ? LastIndex() : found;
}

int32_t GtxEditTextCursor::NextNavigable(int32_t from, bool forward) const {
    const int32_t found = Find(kGtxNavigableMask, from, forward);
    if (found >= 0) return found;
    return forward ? LastIndex() : FirstNavigable();
}

// The next glyph of the mask's kinds that follows a navigable glyph of
// other kinds (or nothing navigable at all): where a run of those kinds begins.
int32_t GtxEditTextCursor::NextRunStart(int32_t mask, int32_t from, bool forward) const {
    int32_t i = from;
    for (;;) {
        i = Find(mask, i, forward);
        if (i < 0) break;
        // Line breaks are not navigable, so a word split by one stays one run. With start, a, b,
        // space, c, end at 0 to 5, a character search forward from 1 rejects 2, because 1 is a
        // character too, and returns 4; backward from 4 it rejects 2 and returns 1.
        const int32_t before = AtOrBefore(kGtxNavigableMask, i - 1);
        if (before < 0 || !(KindAt(before) & mask)) return i;
    }
    if (!forward && AtOrAfter(kGtxNavigableMask, 0) >= 0) return FirstNavigable();
    return LastIndex();
}

int32_t GtxEditTextCursor::NextWordStart(int32_t from, bool forward) const {
    return NextRunStart(kGtxCharacterGlyph, from, forward);
}

int32_t GtxEditTextCursor::NextWordEnd(int32_t from, bool forward) const {
    return NextRunStart(kGtxBreakLikeMask, from, forward);
}

// With start, a, b, line break, c, end at 0 to 5, index 2 gives 1 to 2 and index 4 gives 4 to 5:
// the break belongs to neither line, the end glyph to the last.
void GtxEditTextCursor::LineAround(int32_t index, int32_t& first, int32_t& last) const {
    const int32_t breakBefore = AtOrBefore(kGtxLineBreakMask, index - 1);
    if (breakBefore < 0) {
        first = FirstNavigable();
    } else {
        const int32_t found = AtOrAfter(kGtxNavigableMask, breakBefore + 1);
        first = found < 0 ? LastIndex() : found;
    }
    const int32_t breakAfter = AtOrAfter(kGtxLineBreakMask, index + 1 < 0 ? 0 : index + 1);
    if (breakAfter < 0) {
        last = LastIndex();
    } else {
        const int32_t found = AtOrBefore(kGtxNavigableMask, breakAfter - 1);
        last = found < 0 ? FirstNavigable() : found;
    }
}

bool GtxEditTextCursor::AdjacentLine(int32_t index, bool down, int32_t& first, int32_t& last) const {
    int32_t ownFirst = 0, ownLast = 0;
    LineAround(index, ownFirst, ownLast);
    // On the outermost line this stays within the same line, so first equals ownFirst and the
    // result is false, with first and last still written.
    const int32_t next = down ? NextNavigable(ownLast, true) : NextNavigable(ownFirst, false);
    LineAround(next, first, last);
    return first != ownFirst;
}

void GtxEditTextCursor::LinesOfRange(int32_t from, int32_t to,
                                     std::vector<std::pair<int32_t, int32_t>>& lines) const {
    lines.clear();
    if (fGlyphs.size() < 3) return;
    // The ends widen outwards to navigable glyphs, so a range from the start glyph begins at the
    // first navigable one.
    int32_t f = AtOrBefore(kGtxNavigableMask, Clamp(from));
    if (f < 0) f = FirstNavigable();
    int32_t g = AtOrAfter(kGtxNavigableMask, Clamp(to));
    if (g < 0) g = LastIndex();
    int32_t fFirst = 0, fLast = 0, gFirst = 0, gLast = 0;
    LineAround(f, fFirst, fLast);
    LineAround(g, gFirst, gLast);
    if (fFirst == gFirst) {
        lines.emplace_back(f, g);
        return;
    }
    lines.emplace_back(f, fLast);
    int32_t first = fFirst, last = fLast;
    // Each step must reach a later line; a text whose breaks give no later
    // line ends the walk rather than repeat a line.
    while (AdjacentLine(last, true, first, last) && last < gFirst) lines.emplace_back(first, last);
    lines.emplace_back(gFirst, g);
}

bool GtxEditTextSelection::Range(const GtxSelectionValue& value, int32_t& first, int32_t& last) const {
    if (value.anchor < value.caret) {
        first = value.anchor;
        // The higher end is exclusive: anchor 1 and caret 4 end at the nearest navigable glyph
        // before 4, which is 2 if 3 is a line break.
        last = fCursor.NextNavigable(value.caret, false);
    } else if (value.caret < value.anchor) {
        first = value.caret;
        last = fCursor.NextNavigable(value.anchor, false);
    } else {
        first = last = value.anchor;
    }
    return value.IsSet();
}
