#pragma once
// The characters of a text object in order, each as a one-character text,
// with the codes that show it and the string it stands in.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GOTextIterator.h"
#include "GString.h"

class GOTextBase;

class TextCharacterIterator {
public:
    explicit TextCharacterIterator(const GOTextBase& text) : fGlyphs(new GOTextIterator(text)) {}

    // Moves to the next character; false after the last.
    bool Next() { return fGlyphs->Next(); }
    // The character; empty when its code has no text in the font's
    // encoding.
    GString GetCharacter() const {
        GString out;
        fGlyphs->GetText(out);
        return out;
    }
    void GetCodeBytes(GBuffer& out) const { fGlyphs->GetCodeBytes(out); }
    int32_t GetStringIndex() const { return fGlyphs->GetStringIndex(); }

private:
    std::unique_ptr<GOTextIterator> fGlyphs;
};
