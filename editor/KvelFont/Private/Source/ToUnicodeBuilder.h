#pragma once
// The codes of a font's ToUnicode CMap that are taken, and the pairs of
// code and character the editor adds when a typed character has no code
// yet. Free codes are handed out from the top of the 16-bit code space down.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KvelFont {

class ToUnicodeBuilder {
public:
    // Parses the text once; the default builds on an empty identity CMap.
    explicit ToUnicodeBuilder(const std::string& text);
    ToUnicodeBuilder();
    ToUnicodeBuilder(const ToUnicodeBuilder&) = delete;
    ToUnicodeBuilder& operator=(const ToUnicodeBuilder&) = delete;

    // Set when the CMap builds on another ("usecmap"), which is not read.
    bool IsUnusable() const { return fUnusable; }
    // The smallest added code of the character.
    bool FindCode(uint32_t character, uint32_t& code) const;
    bool FindCharacter(uint32_t code, uint32_t& character) const;
    // A code neither added nor mapped by the CMap; false after 65,535
    // attempts without one.
    bool GetFreeCode(uint32_t& code);
    void AddPair(uint32_t code, uint32_t character);

    const std::map<std::pair<int32_t, int32_t>, int32_t>& GetRanges() const { return fRanges; }
    const std::map<int32_t, int32_t>& GetParsedPairs() const { return fParsedPairs; }
    int32_t GetCodespaceStart() const { return fCodespaceStart; }
    int32_t GetCodespaceEnd() const { return fCodespaceEnd; }
    const std::vector<std::pair<int32_t, int32_t>>& GetBfrangeSections() const { return fBfrangeSections; }
    const std::vector<std::pair<int32_t, int32_t>>& GetBfcharSections() const { return fBfcharSections; }

    static const char* DefaultText();

    enum TokenKind : int32_t {
        kEnd = 0,
        kNumber = 10,
        kWord = 11,
        kHexString = 12,
        kBeginCodespaceRange = 13,
        kEndCodespaceRange = 14,
        kBeginBfRange = 23,
        kEndBfRange = 24,
        kBeginBfChar = 25,
        kEndBfChar = 26,
        kArrayStart = 27,
        kArrayEnd = 28,
        kUseCMap = 29,
        kEndCMap = 2,
    };

    struct Token {
        int32_t kind = kEnd;
        std::string bytes;   // a string's bytes, a word's text
        int32_t number = 0;  // a decimal number's value
        size_t start = 0;    // offset of the token's first byte
    };
    // The token at `cursor`, which moves past it; the token lives in the
    // caller's storage, so that parsing is re-entrant.
    static Token NextToken(const std::string& text, size_t& cursor);
    // A string token's bytes as one big-endian number (the last four bytes).
    static int32_t StringValue(const std::string& bytes);

private:
    void Parse();

    std::map<std::pair<int32_t, int32_t>, int32_t> fRanges;
    std::map<int32_t, int32_t> fParsedPairs;
    std::map<uint32_t, uint32_t> fAddedPairs;
    std::string fText;
    int32_t fCodespaceStart = 0;
    int32_t fCodespaceEnd = 0;
    std::vector<std::pair<int32_t, int32_t>> fBfrangeSections;
    std::vector<std::pair<int32_t, int32_t>> fBfcharSections;
    bool fUnusable = false;
    int32_t fNextFreeCode = 0xFFFD;
};

}  // namespace KvelFont
