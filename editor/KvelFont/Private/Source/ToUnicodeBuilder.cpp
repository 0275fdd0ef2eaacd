#include "ToUnicodeBuilder.h"

#include <algorithm>

namespace KvelFont {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const struct {
    const char* word;
    int32_t kind;
} kKeywords[] = {
    {"begincmap", 1},           {"endcmap", 2},          {"/Registry", 3},         {"/Ordering", 4},
    {"/Supplement", 5},         {"/CMapName", 6},        {"/CMapVersion", 7},      {"/CMapType", 8},
    {"/WMode", 9},              {"begincodespacerange", 13}, {"endcodespacerange", 14}, {"beginnotdefrange", 15},
    {"endnotdefrange", 16},     {"begincidrange", 17},   {"endcidrange", 18},      {"beginnotdefchar", 19},
    {"endnotdefchar", 20},      {"begincidchar", 21},    {"endcidchar", 22},       {"beginbfrange", 23},
    {"endbfrange", 24},         {"beginbfchar", 25},     {"endbfchar", 26},        {"usecmap", 29},
};

}  // namespace

const char* ToUnicodeBuilder::DefaultText() {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\nCIDSystemInfo\n<< /Registry (Adobe)\n"
           "/Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n1 beginbfchar\n<0000> <0000>\nendbfchar\n"
           "endcmap CMapName currentdict /CMap defineresource pop end end\n";
}

ToUnicodeBuilder::ToUnicodeBuilder(const std::string& text) : fText(text) { Parse(); }

ToUnicodeBuilder::ToUnicodeBuilder() : fText(DefaultText()) { Parse(); }

int32_t ToUnicodeBuilder::StringValue(const std::string& bytes) {
    uint32_t value = 0;
    for (unsigned char b : bytes)
        value = (value << 8) | b;
    return static_cast<int32_t>(value);
}

ToUnicodeBuilder::Token ToUnicodeBuilder::NextToken(const std::string& text, size_t& cursor) {
    Token token;
    const size_t size = text.size();
    while (cursor < size && IsSpace(text[cursor]))
        ++cursor;
    token.start = cursor;
    std::string collected;
    while (cursor < size && text[cursor] != '\0') {
        const char c = text[cursor];
        if (IsSpace(c)) {
            ++cursor;
            break;
        }
        if (c == '[' || c == ']') {
            ++cursor;
            token.kind = c == '[' ? kArrayStart : kArrayEnd;
            token.start = cursor - 1;
            return token;
        }
        collected.push_back(c);
        ++cursor;
        if ((c == ')' && collected.find('(') != std::string::npos) ||
            (c == '>' && collected.find('<') != std::string::npos))
            break;
    }
    for (const auto& keyword : kKeywords) {
        if (collected == keyword.word) {
            token.kind = keyword.kind;
            return token;
        }
    }
    if (collected.empty()) {
        token.kind = kEnd;
    } else if (collected[0] == '(') {
        token.kind = kWord;
        const size_t close = collected.find(')', 1);
        token.bytes = collected.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else if (collected[0] >= '0' && collected[0] <= '9') {
        token.kind = kNumber;
        int64_t value = 0;
        for (size_t i = 0; i < collected.size() && collected[i] >= '0' && collected[i] <= '9'; ++i)
            value = std::min<int64_t>(value * 10 + (collected[i] - '0'), 0x7FFFFFFF);
        token.number = static_cast<int32_t>(value);
    } else if (collected[0] == '<') {
        token.kind = kHexString;
        int high = -1;
        for (size_t i = 1; i < collected.size(); ++i) {
            const int digit = HexDigit(collected[i]);
            if (digit < 0)
                break;
            if (high < 0) {
                high = digit;
            } else {
                token.bytes.push_back(static_cast<char>(high * 16 + digit));
                high = -1;
            }
        }
        if (high >= 0)
            token.bytes.push_back(static_cast<char>(high * 16));
    } else {
        token.kind = kWord;
        token.bytes = collected;
    }
    return token;
}

void ToUnicodeBuilder::Parse() {
    size_t cursor = 0;
    size_t countStart = 0;
    int32_t count = 0;
    const auto next = [&] { return NextToken(fText, cursor); };
    // A hostile count reads no further than the text.
    const auto atEnd = [&] {
        size_t at = cursor;
        while (at < fText.size() && IsSpace(fText[at]))
            ++at;
        return at >= fText.size() || fText[at] == '\0';
    };
    for (;;) {
        const Token token = next();
        if (token.kind == kEnd || token.kind == kEndCMap)
            break;
        switch (token.kind) {
            case kNumber:
                count = token.number;
                countStart = token.start;
                break;
            case kBeginCodespaceRange:
                fCodespaceStart = static_cast<int32_t>(countStart);
                for (int32_t i = 0; i < count && !atEnd(); ++i) {
                    next();
                    next();
                }
                break;
            case kEndCodespaceRange:
                fCodespaceEnd = static_cast<int32_t>(cursor);
                break;
            case kBeginBfRange:
                fBfrangeSections.emplace_back(static_cast<int32_t>(countStart), static_cast<int32_t>(countStart));
                for (int32_t i = 0; i < count && !atEnd(); ++i) {
                    const int32_t low = StringValue(next().bytes);
                    const int32_t high = StringValue(next().bytes);
                    Token destination = next();
                    if (destination.kind == kArrayStart) {
                        int64_t code = low;
                        for (destination = next(); destination.kind != kArrayEnd && destination.kind != kEnd;
                             destination = next())
                            fParsedPairs[static_cast<int32_t>(code++)] = StringValue(destination.bytes);
                    } else {
                        fRanges[{low, high}] = StringValue(destination.bytes);
                    }
                }
                break;
            case kEndBfRange:
                if (!fBfrangeSections.empty())
                    fBfrangeSections.back().second = static_cast<int32_t>(cursor);
                break;
            case kBeginBfChar:
                fBfcharSections.emplace_back(static_cast<int32_t>(countStart), static_cast<int32_t>(countStart));
                for (int32_t i = 0; i < count && !atEnd(); ++i) {
                    const int32_t source = StringValue(next().bytes);
                    fParsedPairs[source] = StringValue(next().bytes);
                }
                break;
            case kEndBfChar:
                if (!fBfcharSections.empty())
                    fBfcharSections.back().second = static_cast<int32_t>(cursor);
                break;
            case kUseCMap:
                fUnusable = true;
                break;
            default:
                break;
        }
    }
}

bool ToUnicodeBuilder::FindCode(uint32_t character, uint32_t& code) const {
    for (const auto& pair : fAddedPairs) {
        if (pair.second == character) {
            code = pair.first;
            return true;
        }
    }
    return false;
}

bool ToUnicodeBuilder::FindCharacter(uint32_t code, uint32_t& character) const {
    const auto found = fAddedPairs.find(code);
    if (found == fAddedPairs.end())
        return false;
    character = found->second;
    return true;
}

bool ToUnicodeBuilder::GetFreeCode(uint32_t& code) {
    for (int32_t attempt = 0; attempt < 65535; ++attempt) {
        --fNextFreeCode;
        if (fNextFreeCode < 0)
            return false;
        if (fAddedPairs.count(static_cast<uint32_t>(fNextFreeCode)))
            continue;
        bool inRange = false;
        for (const auto& range : fRanges) {
            if (range.first.first > fNextFreeCode)
                break;
            if (fNextFreeCode <= range.first.second) {
                fNextFreeCode = range.first.first;
                inRange = true;
                break;
            }
        }
        if (inRange || fParsedPairs.count(fNextFreeCode))
            continue;
        code = static_cast<uint32_t>(fNextFreeCode);
        return true;
    }
    return false;
}

void ToUnicodeBuilder::AddPair(uint32_t code, uint32_t character) { fAddedPairs[code] = character; }

}  // namespace KvelFont
