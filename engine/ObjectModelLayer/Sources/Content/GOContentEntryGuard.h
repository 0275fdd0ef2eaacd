#pragma once
// Guards a walk's entry into content that is parsed from a stream when the
// walk reaches it: forms, soft-mask groups, tiling patterns, Type 3 glyph
// procedures and annotation appearances. A stream whose content is being
// walked already is not entered again (a form that paints itself, directly
// or through other forms, or a soft mask drawn under itself), and entries
// nested deeper than kMaxDepth end with a GOSimpleException, which the
// walk hands to the visitor's exception handler like any other failure.
#include <cstdint>

#include "GAObject.h"

class GOContentEntryGuard {
public:
    static constexpr int32_t kMaxDepth = 64;
    static constexpr int32_t kTooDeepMessage = 1110006;

    // Enters `source` (the stream or dictionary the content comes from)
    // unless it is entered already; throws when the nesting is too deep.
    explicit GOContentEntryGuard(const GAObject& source);
    ~GOContentEntryGuard();
    GOContentEntryGuard(const GOContentEntryGuard&) = delete;
    GOContentEntryGuard& operator=(const GOContentEntryGuard&) = delete;

    // False when the source was entered already: the caller walks nothing.
    bool Entered() const { return fEntered; }
    // Whether the walk is inside the content of `source`.
    static bool IsEntered(const GAObject& source);
    static int32_t Depth();

private:
    bool fEntered = false;
};
