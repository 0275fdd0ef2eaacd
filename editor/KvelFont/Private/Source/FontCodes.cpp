// The character codes of a font's text and the text of its codes, the codes
// of the space and the hyphen, and the codes of a composite font that the
// editor's text uses. A simple font converts through its encoding, then its
// ToUnicode CMap; a composite font through the inverse of its ToUnicode CMap
// and the codespace of its CMap. Characters that a font cannot write yet get
// codes through the font's ToUnicode builder.
#include <algorithm>
#include <cmath>

#include "FontImpl.h"
#include "FontManager.h"
#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFEncoding.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOText.h"
#include "GOType0FontResource.h"
#include "GOType3FontResource.h"
#include "Compound.h"
#include "Type3FontOutlineGetter.h"
#include "GSimpleEncoding.h"
#include "GUnicodeEncoding.h"

namespace KvelFont {

namespace {

using KvelSys::Core::uni16string;

// The five letters serve as a marker. Codes split by a CMap have at most four bytes, and equality
// compares lengths first, so the marker cannot equal one of them.
CharacterCode NoSpaceCode() {
    return CharacterCode::OfBytes(reinterpret_cast<const uint8_t*>("space"), 5);
}

// The 16-bit value of a code of the font's tables.
uint16_t Value16(const CharacterCode& code) {
    // The first byte is the high one, so 01 20 gives 288 and the single byte 41 gives 65. Bytes
    // after the second do not count, and an empty code gives 0.
    if (code.length >= 2) return static_cast<uint16_t>(code.bytes[0] * 256 + code.bytes[1]);
    return code.bytes[0];
}

// The high byte comes first, the inverse of Value16 for two-byte codes: 288 becomes 01 20. Bits
// above the lowest sixteen are dropped.
CharacterCode TwoByteCode(uint32_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>((value >> 8) & 0xFF), static_cast<uint8_t>(value & 0xFF)};
    return CharacterCode::OfBytes(bytes, 2);
}

// UTF-16 writes a character above U+FFFF as a unit from D800 to DBFF followed by one from DC00 to
// DFFF; the loops below keep such a pair together.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Decoded data of the dictionary's "ToUnicode" stream; false when there is
// none or it cannot be read.
bool ReadToUnicodeData(const GADict& dict, GBuffer& out) {
    if (!dict.IsValid()) return false;
    GAStream stream;
    if (!gofont::GetStreamOf(dict, "ToUnicode", stream)) return false;
    try {
        stream.GetData(out);
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool ParseToUnicode(const GADict& dict, GFCMapCID& out) {
    GBuffer data;
    if (!ReadToUnicodeData(dict, data)) return false;
    try {
        out = GFCMapCID::Parse(data);
        return out.IsLoaded();
    } catch (const GException&) {
        // Resetting the map makes a failed parse leave an empty one and not whatever the caller
        // held before.
        out = GFCMapCID();
        return false;
    }
}

void AppendUnits(const std::vector<uint16_t>& units, uni16string& out) {
    for (uint16_t unit : units) out.push_back(static_cast<char16_t>(unit));
}

// Whether the simple font's encoding gives the code neither a glyph name
// nor a character.
bool IsCodeUnmapped(GOSimpleFontResource& simple, uint8_t code) {
    // A font without a text encoding counts every code as unmapped. A table encoding is asked
    // directly, and other encodings count a code as mapped when they have a glyph name for it.
    const GEncoding* encoding = simple.GetTextEncoding();
    if (!encoding) return true;
    if (const auto* table = dynamic_cast<const GSimpleEncoding*>(encoding)) return !table->IsCodeDefined(code);
    GBuffer name;
    return !encoding->GlyphNameOf(GCharCode(code, 1), name);
}

// Whether the composite font's program has an outline of at least one
// element for the code.
bool HasCompositeOutline(GOType0FontResource& composite, const CharacterCode& code) {
    std::vector<GFCMapCID::Code> split;
    // The bytes must split into exactly one code; two codes or a remainder would say nothing about
    // a single glyph.
    if (!composite.GetCMap().Decode(GBuffer(code.bytes, code.length), split) || split.size() != 1) return false;
    uint32_t cid = 0;
    if (!composite.GetCID(split[0], cid)) return false;
    const GFEncodingComposite& encoding = composite.GetCompositeEncoding();
    if (encoding.GetFont().IsEmpty()) return false;
    const uint32_t glyph = encoding.GetGlyph(cid);
    // Glyph 0 for a CID other than 0 means that the program lacks the character, so the outline of
    // glyph 0 must not pass for it.
    if (glyph == 0 && cid != 0) return false;
    std::vector<GFPathOp> ops;
    return encoding.GetFont().GetOutline(glyph, ops) && !ops.empty();
}

}  // namespace

// The conversions that need the font's state.
class FontCodes {
public:
    // One converter is made for each public call and holds only pointers; what has to last is in
    // Impl. Without a resource both casts give null, and conversions of non-empty input fail.
    FontCodes(Font& font, Font::Impl& impl) : fFont(font), fImpl(impl), fResource(font.GetFontResource()) {
        fSimple = dynamic_cast<GOSimpleFontResource*>(fResource);
        fComposite = dynamic_cast<GOType0FontResource*>(fResource);
    }

    const GFCMapCID& CompositeUnicode() {
        if (!fImpl.compositeUnicodeLoaded) {
            // The flag is set before parsing, so a missing or broken CMap is tried once and then
            // stays an empty map. ForgetResourceCaches allows another try.
            fImpl.compositeUnicodeLoaded = true;
            if (fComposite) ParseToUnicode(fImpl.fontDictionary, fImpl.compositeUnicode);
        }
        return fImpl.compositeUnicode;
    }

    // The text in the font's own encoding; true when exact.
    bool FromUnicode(const uni16string& text, GBuffer& out) {
        out = GBuffer();
        if (fSimple) {
            const GEncoding* encoding = fSimple->GetTextEncoding();
            if (!encoding) return false;
            const GBuffer units(text.data(), static_cast<int32_t>(text.size() * sizeof(char16_t)));
            // Only an exact conversion counts; an approximate one is refused so that the caller
            // goes on to its other sources.
            return encoding->ConvertFrom(units, GUnicodeEncoding::Instance(), out) == kEncodingExact;
        }
        if (!fComposite) return false;
        const GFCMapCID& unicode = CompositeUnicode();
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < text.size();) {
            // A surrogate pair is looked up as one key of two units; a lone surrogate is looked up
            // by itself.
            std::vector<uint16_t> character(1, text[i]);
            if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                character.push_back(text[i + 1]);
            i += character.size();
            GFCMapCID::Code code{0, 0};
            // One unknown character fails the whole text. The bytes are copied to the output only
            // after the loop, so it is still empty then.
            if (!unicode.LookupInverse(character, code)) return false;
            // The code is written high byte first over its full length: value 288 with length 2
            // gives 01 and then 20, and a leading zero byte is kept.
            for (int32_t k = code.length - 1; k >= 0; --k) bytes.push_back(static_cast<uint8_t>(code.value >> (8 * k)));
        }
        out = GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        return true;
    }

    // Bytes of the font's encoding as text; true when exact.
    bool ToUnicode(const GBuffer& bytes, uni16string& out) {
        // The output is replaced, not extended, and a composite font can fail after some text was
        // added, so callers pass a local string and use it only on success.
        out.clear();
        if (fSimple) {
            const GEncoding* encoding = fSimple->GetTextEncoding();
            GBuffer units;
            if (!encoding || encoding->ToUnicode(bytes, GUnicodeEncoding::Instance(), units) != kEncodingExact)
                return false;
            const auto* data = reinterpret_cast<const char16_t*>(units.Data());
            // The buffer counts bytes and each unit takes two, hence the division.
            out.assign(data, data + units.Length() / 2);
            return true;
        }
        if (!fComposite) return false;
        std::vector<GFCMapCID::Code> codes;
        if (!fComposite->GetCMap().Decode(bytes, codes)) return false;
        std::vector<uint16_t> units;
        for (const auto& code : codes) {
            if (!CompositeUnicode().GetUnicode(code, units)) return false;
            AppendUnits(units, out);
        }
        return true;
    }

    // Appends the codes of the bytes of the font's encoding.
    bool AppendCodes(const GBuffer& bytes, std::vector<CharacterCode>& out) {
        // A composite font's codes can differ in length, so its CMap has to split the bytes; in a
        // simple font every byte is a code.
        if (fComposite) {
            std::vector<GFCMapCID::Code> codes;
            if (!fComposite->GetCMap().Decode(bytes, codes)) return false;
            for (const auto& code : codes) {
                // Four bytes are enough because a CMap code is at most four bytes long. Value 288
                // with length 2 fills 01 and 20.
                uint8_t b[4];
                for (int32_t k = 0; k < code.length; ++k)
                    b[k] = static_cast<uint8_t>(code.value >> (8 * (code.length - 1 - k)));
                out.push_back(CharacterCode::OfBytes(b, code.length));
            }
            return true;
        }
        for (int32_t i = 0; i < bytes.Length(); ++i) out.push_back(CharacterCode::OfByte(bytes[i]));
        return true;
    }

    // A simple font's ToUnicode CMap knows its text better than the glyph
    // names of its encoding: with one, text and codes convert character by
    // character, the CMap first.
    bool Mapped() const { return fSimple && fImpl.toUnicodeMap.IsLoaded(); }

    void LoadToUnicode() {
        if (fImpl.toUnicodeLoaded) return;
        // The checks run only once, so a manager set after the first load is not noticed until the
        // resource caches are forgotten.
        fImpl.toUnicodeLoaded = true;
        if (!fImpl.manager || !fResource || fComposite || !fSimple) return;
        try {
            // A Type 3 font's glyphs are always in the file: its procedures
            // are its program.
            if (!fResource->IsType3() && fResource->GetFont().IsEmpty()) return;
        } catch (const GException&) {
            return;
        }
        ParseToUnicode(fImpl.fontDictionary, fImpl.toUnicodeMap);
    }

    bool GetCodeForCharacter(char16_t character, uint16_t& code) {
        // The builder is made once and kept, so every pair it hands out is remembered by later
        // calls. A ToUnicode entry that cannot be read leaves no builder, and neither does a
        // composite font without the entry; only a simple font without one starts from an empty
        // builder.
        if (!fImpl.builderTried) {
            fImpl.builderTried = true;
            if (fImpl.fontDictionary.IsValid() && fImpl.fontDictionary.Has(GName("ToUnicode"))) {
                GBuffer data;
                if (ReadToUnicodeData(fImpl.fontDictionary, data)) {
                    try {
                        fImpl.builder.reset(new ToUnicodeBuilder(
                            std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()))));
                    } catch (const GException&) {
                        fImpl.builder.reset();
                    } catch (const std::exception&) {
                        fImpl.builder.reset();
                    }
                }
            } else if (fSimple) {
                fImpl.builder.reset(new ToUnicodeBuilder());
            }
        }
        if (!fImpl.builder || fImpl.builder->IsUnusable()) return false;
        uint32_t found = 0;
        // A character already paired gets its old code back. Otherwise a free code is taken and
        // the pair is recorded at once, so the next character cannot receive the same code and
        // ConvertRun can turn it back into text.
        if (!fImpl.builder->FindCode(character, found)) {
            if (!fImpl.builder->GetFreeCode(found)) return false;
            fImpl.builder->AddPair(found, character);
            // The new code joins the used ones so that a composite font's engine resource hears of
            // it at the next flush; for a simple font the call does nothing.
            fFont.AddUsedCode(TwoByteCode(found));
        }
        code = static_cast<uint16_t>(found);
        return true;
    }

    // One character (one unit, or a surrogate pair) that its run's
    // conversion could not take.
    bool CharacterToCode(const uni16string& character, bool adding, std::vector<CharacterCode>& out) {
        GBuffer bytes;
        // Without a loaded map the encoding gets the whole character first. Only when that fails
        // are its units tried singly, which splits a surrogate pair.
        if (!Mapped() && FromUnicode(character, bytes) && AppendCodes(bytes, out)) return true;
        for (char16_t unit : character) {
            // The explicit table goes before the CMap and the encoding, and its codes are written
            // with two bytes.
            auto explicitCode = fImpl.textToCode.find(unit);
            if (explicitCode != fImpl.textToCode.end()) {
                out.push_back(TwoByteCode(explicitCode->second));
                continue;
            }
            GBuffer inverse;
            if (fImpl.toUnicodeMap.IsLoaded() &&
                fImpl.toUnicodeMap.LookupInverse(std::vector<uint16_t>(1, unit), inverse)) {
                if (inverse.Length() == 2) out.push_back(CharacterCode::OfByte(inverse[1]));
                else if (inverse.Length() > 2) out.push_back(CharacterCode::OfByte(inverse[0]));
                continue;
            }
            // A mapped font skipped its encoding above, so the encoding gets its turn here, after
            // the CMap had no answer.
            if (Mapped() && FromUnicode(uni16string(1, unit), bytes) && AppendCodes(bytes, out)) continue;
            uint16_t code = 0;
            // Taking a free code is the last resort and needs the caller's consent. On failure the
            // codes of earlier units stay in the output.
            if (!adding || !GetCodeForCharacter(unit, code)) return false;
            out.push_back(TwoByteCode(code));
        }
        return true;
    }

    bool UnicodeToCodes(const uni16string& text, bool adding, std::vector<CharacterCode>& out) {
        if (text.empty()) return true;
        // Called for its effect: it settles the space code and the no-space flag read below. When
        // GetSpaceCode itself started this conversion, it returns at once with the flag still
        // false, so the space is really converted.
        fFont.GetSpaceCode();
        if (!fSimple && !fComposite) return false;
        for (size_t at = 0; at < text.size();) {
            size_t end = at + 1;
            // Each space is a run of its own and other characters are grouped, so "ab  c" gives
            // "ab", two single spaces and "c". An unusual space thus cannot spoil the conversion
            // of the words around it.
            if (text[at] != u' ')
                while (end < text.size() && text[end] != u' ') ++end;
            const uni16string run = text.substr(at, end - at);
            at = end;
            // Without a usable space glyph the agreed code stands for the space, and
            // CodesToUnicode recognises the same code on the way back.
            if (run == u" " && fImpl.noSpaceGlyph) {
                out.push_back(fImpl.spaceCode);
                continue;
            }
            LoadToUnicode();
            GBuffer bytes;
            // The whole run is tried in one step; a single character the encoding lacks sends the
            // run to the slower loop below, which can use other sources for that character.
            if (!Mapped() && FromUnicode(run, bytes)) {
                if (!AppendCodes(bytes, out)) return false;
                continue;
            }
            for (size_t i = 0; i < run.size();) {
                size_t units = IsHighSurrogate(run[i]) && i + 1 < run.size() && IsLowSurrogate(run[i + 1]) ? 2 : 1;
                if (!CharacterToCode(run.substr(i, units), adding, out)) return false;
                i += units;
            }
        }
        return true;
    }

    bool ConvertRun(const std::vector<CharacterCode>& run, uni16string& out) {
        std::vector<uint8_t> joined;
        bool stopped = false;
        for (const auto& code : run) {
            // Codes of a simple font have one byte. Any other length, such as the two bytes of a
            // code from the builder, rules out converting the joined bytes, because each byte
            // would be read as a code of its own.
            if (fSimple && code.length != 1) {
                stopped = true;
                break;
            }
            joined.insert(joined.end(), code.bytes, code.bytes + code.length);
        }
        LoadToUnicode();
        // When explicit pairs exist they are the only source: a code without an entry fails the
        // run, even if the encoding knows it. Text of earlier codes is already in the output by
        // then.
        if (!fImpl.textToCode.empty()) {
            for (const auto& code : run) {
                auto text = fImpl.codeToText.find(Value16(code));
                if (text == fImpl.codeToText.end()) return false;
                out += text->second;
            }
            return true;
        }
        uni16string text;
        // The result goes to a local string, so a partly converted run adds nothing before the
        // loop below starts again from its first code.
        if (!stopped && !Mapped() && ToUnicode(GBuffer(joined.data(), static_cast<int32_t>(joined.size())), text)) {
            out += text;
            return true;
        }
        for (const auto& code : run) {
            const uint16_t value = Value16(code);
            std::vector<uint16_t> units;
            uint32_t character = 0;
            // Values hold 32 bits, so a code of more than four bytes, such as the five-byte
            // marker, is not offered to the composite map.
            if (fComposite && code.length <= 4 &&
                CompositeUnicode().GetUnicode({CodeValueOf(code), code.length}, units)) {
                AppendUnits(units, out);
            } else if (fImpl.toUnicodeMap.IsLoaded() && (fImpl.toUnicodeMap.GetUnicode({value, 2}, units) ||
                                                         (value < 256 && fImpl.toUnicodeMap.GetUnicode({value, 1}, units)))) {
                AppendUnits(units, out);
            } else if (fImpl.builder && fImpl.builder->FindCharacter(value, character)) {
                out.push_back(static_cast<char16_t>(character));
            } else if ((fSimple && code.length != 1) || (fComposite && code.length == 1)) {
                return false;
            } else {
                if (!ToUnicode(GBuffer(code.bytes, code.length), text)) return false;
                out += text;
            }
        }
        return true;
    }

    bool CodesToUnicode(const std::vector<CharacterCode>& codes, uni16string& out) {
        if (codes.empty()) return true;
        // Fetched before the loop because it also settles the no-space flag tested for each code.
        const CharacterCode space = fFont.GetSpaceCode();
        if (!fSimple && !fComposite) return false;
        for (size_t at = 0; at < codes.size();) {
            // The space code may be the marker or an ordinary byte without a usable glyph; either
            // way it reads as U+0020 and does not reach the maps.
            if (codes[at] == space && fImpl.noSpaceGlyph) {
                out.push_back(u' ');
                ++at;
                continue;
            }
            size_t end = at + 1;
            // Words and spaces are converted apart, as in UnicodeToCodes: the codes 41 42 20 43 of
            // a font whose space is 20 make three runs.
            if (codes[at] != space)
                while (end < codes.size() && codes[end] != space) ++end;
            if (!ConvertRun(std::vector<CharacterCode>(codes.begin() + at, codes.begin() + end), out)) return false;
            at = end;
        }
        return true;
    }

    // The first byte is the most significant, so 01 20 gives 288. Bytes after the fourth are left
    // out.
    static uint32_t CodeValueOf(const CharacterCode& code) {
        uint32_t value = 0;
        for (int32_t i = 0; i < code.length && i < 4; ++i) value = (value << 8) | code.bytes[i];
        return value;
    }

private:
    Font& fFont;
    Font::Impl& fImpl;
    GOFontResource* fResource;
    GOSimpleFontResource* fSimple = nullptr;
    GOType0FontResource* fComposite = nullptr;
};

bool Font::UnicodeToCodes(const uni16string& text, std::vector<CharacterCode>& out) {
    try {
        // An engine exception becomes a plain false; codes appended before it stay in the output.
        return FontCodes(*this, *fImpl).UnicodeToCodes(text, false, out);
    } catch (const GException&) {
        return false;
    }
}

bool Font::UnicodeToCodesAddingCodes(const uni16string& text, std::vector<CharacterCode>& out) {
    try {
        return FontCodes(*this, *fImpl).UnicodeToCodes(text, true, out);
    } catch (const GException&) {
        return false;
    }
}

bool Font::CodesToUnicode(const std::vector<CharacterCode>& codes, uni16string& out) {
    try {
        return FontCodes(*this, *fImpl).CodesToUnicode(codes, out);
    } catch (const GException&) {
        return false;
    }
}

CharacterCode Font::GetSpaceCode() {
    if (fImpl->spaceKnown) return fImpl->spaceCode;
    // The provisional code answers while the space's own codes are sought.
    GOFontResource* resource = GetFontResource();
    auto* simple = dynamic_cast<GOSimpleFontResource*>(resource);
    // The flag has to be set before the conversion below, which calls this method again; otherwise
    // the two would call each other without end.
    fImpl->spaceKnown = true;
    fImpl->noSpaceGlyph = false;
    fImpl->spaceCode = simple ? CharacterCode::OfByte(32) : NoSpaceCode();
    std::vector<CharacterCode> codes;
    // The result is ignored because an empty list already says that no code was found.
    UnicodeToCodes(u" ", codes);
    try {
        // No code was found, so the flag is set in either case. A simple font still keeps byte 32
        // as its space if that glyph shows nothing; if it draws something, the marker replaces it.
        if (codes.empty()) {
            if (!IsGlyphBlank(resource, 32)) fImpl->spaceCode = NoSpaceCode();
            fImpl->noSpaceGlyph = true;
        } else {
            fImpl->spaceCode = codes[0];
            if (simple) {
                if (codes[0].length == 1) {
                    const uint8_t byte = codes[0].bytes[0];
                    // A byte of zero width or without a mapping stays the space code, yet is
                    // flagged as having no glyph to rely on.
                    if (simple->GetWidth(byte) == 0 || IsCodeUnmapped(*simple, byte)) fImpl->noSpaceGlyph = true;
                    // A glyph that leaves marks would print something between words, so its byte
                    // is given up for the marker.
                    if (!IsGlyphBlank(resource, byte)) {
                        fImpl->spaceCode = NoSpaceCode();
                        fImpl->noSpaceGlyph = true;
                    }
                }
            } else {
                auto* composite = dynamic_cast<GOType0FontResource*>(resource);
                // A composite font keeps its own code only when the program has path elements for
                // it.
                if (!composite || !HasCompositeOutline(*composite, codes[0])) {
                    fImpl->spaceCode = NoSpaceCode();
                    fImpl->noSpaceGlyph = true;
                }
            }
        }
    } catch (const GException&) {
        fImpl->spaceCode = NoSpaceCode();
        fImpl->noSpaceGlyph = true;
    }
    return fImpl->spaceCode;
}

bool Font::HasNoSpaceGlyph() {
    // Called for its effect, since the flag means nothing until the space has been worked out.
    GetSpaceCode();
    return fImpl->noSpaceGlyph;
}

CharacterCode Font::GetHyphenCode() {
    if (!fImpl->hyphenComputed) {
        // A failed search is remembered as well and keeps answering length 0 until the caches are
        // forgotten.
        fImpl->hyphenComputed = true;
        std::vector<CharacterCode> codes;
        UnicodeToCodes(u"-", codes);
        if (!codes.empty()) fImpl->hyphenCode = codes[0];
    }
    return fImpl->hyphenCode;
}

bool Font::IsPunctuationCode(const CharacterCode& code) {
    uni16string text;
    // A code that stands for several units, such as a ligature's "fi", is not punctuation, and
    // neither is one that cannot be converted.
    if (!CodesToUnicode(std::vector<CharacterCode>(1, code), text) || text.size() != 1) return false;
    const char16_t c = text[0];
    if (c >= 128) return false;
    return !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'));
}

void Font::AddUsedCode(const CharacterCode& code) {
    if (!dynamic_cast<GOType0FontResource*>(GetFontResource())) return;
    if (HasNoSpaceGlyph() && code == GetSpaceCode()) return;
    fImpl->usedCodes.insert(code);
    if (!fImpl->spaceRegistered) {
        // The first code brings the space along. The flag is set before the nested call, so that
        // call adds the space and goes no deeper.
        fImpl->spaceRegistered = true;
        AddUsedCode(GetSpaceCode());
    }
}

int32_t Font::GetUsedCodeCount() const { return static_cast<int32_t>(fImpl->usedCodes.size()); }

bool Font::IsUsedCode(const CharacterCode& code) const { return fImpl->usedCodes.count(code) != 0; }

void Font::FlushUsedCodes() {
    // Another font's change is enough to raise the generation; the engine may then have forgotten
    // earlier codes, so all of them count as unannounced.
    if (GetFontGeneration() > fImpl->generationSeen) {
        fImpl->generationSeen = GetFontGeneration();
        fImpl->registeredCodes.clear();
    }
    GOFontResource* resource = GetFontResource();
    // The registered set is either empty or an earlier copy of the used set, which only grows
    // here, so comparing sizes is enough to detect new codes.
    if (resource && fImpl->usedCodes.size() != fImpl->registeredCodes.size()) {
        // The text starts with two zero bytes, followed by the codes not yet registered: with 01
        // 20 as the only new code it is 00 00 01 20.
        std::vector<uint8_t> bytes(2, 0);
        for (const auto& code : fImpl->usedCodes)
            if (!fImpl->registeredCodes.count(code)) bytes.insert(bytes.end(), code.bytes, code.bytes + code.length);
        GOText text(GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), resource);
        GOContextScope scope(&text);
        // The returned type is dropped; the call makes the engine use the resource while the new
        // text is the current context.
        resource->GetFontType();
    }
    fImpl->registeredCodes = fImpl->usedCodes;
}

bool Font::IsGlyphBlank(GOFontResource* resource, uint8_t code) {
    auto* simple = dynamic_cast<GOSimpleFontResource*>(resource);
    if (!simple) return true;
    if (auto* type3 = dynamic_cast<GOType3FontResource*>(resource)) {
        std::unique_ptr<KvelObj::Compound> outline(Type3FontOutlineGetter::OutlineOfCode(*type3, code));
        if (!outline || outline->IsEmpty()) return true;
        // The glyph must have extent in both directions; an outline squeezed to a line or a point
        // counts as blank.
        const KvelDB::Box box = KvelDB::boxof(outline.get());
        return !(box.right - box.left > 0 && box.bottom - box.top > 0);
    }
    std::vector<GFPathOp> ops;
    try {
        // No outline, or an exception while it is read, counts as a glyph that shows nothing.
        if (!simple->GetGlyphOutline(code, ops)) return true;
    } catch (const GException&) {
        return true;
    }
    bool any = false;
    double box[4] = {0, 0, 0, 0};
    for (const auto& op : ops) {
        // A cubic carries three points, a close none and the other operations one; reading more
        // would take in values that do not belong to the operation.
        const int points = op.kind == GFPathOp::kCubic ? 3 : op.kind == GFPathOp::kClose ? 0 : 1;
        for (int p = 0; p < points; ++p) {
            const double x = op.pts[2 * p], y = op.pts[2 * p + 1];
            // Coordinates that are infinite or not numbers are skipped, since one of them would
            // spoil the minimum and maximum of the whole glyph.
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            // The first usable point starts the box; starting from zeros would stretch it to the
            // origin and make a single point look like an area.
            if (!any) {
                box[0] = box[2] = x;
                box[1] = box[3] = y;
                any = true;
            }
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    }
    // Both sides must be positive, so a bare vertical line from (100, 0) to (100, 700) has width 0
    // and is blank. Control points count too, so the box can be larger than the curve itself.
    return !(any && box[2] - box[0] > 0 && box[3] - box[1] > 0);
}

}  // namespace KvelFont
