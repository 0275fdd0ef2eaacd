#pragma once
// The reader of content streams: turns the operators of a page, form,
// pattern or glyph content into the content's object tree. Graphics-state
// operators only change the parser's state stack; every element takes the
// whole state in force when it is painted. Text objects ("BT" ... "ET") go
// through the text parser, which shares this parser's operands and state.
//
// Hostile streams meet fixed bounds: operands beyond kMaxOperands are
// dropped (problem kProblemOperandsDropped), "q" nesting beyond
// kMaxStateDepth and marked-content nesting beyond kMaxMarkedDepth end the
// parse with an engine exception. A parse that fails, or whose streams
// could not all be decoded, leaves the content not loaded, so that nothing
// writes it back as if it were complete.
#include <cstdint>
#include <vector>

#include "GAStream.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOGraphicsState.h"
#include "GTable.h"

class GOClippingObject;
class GOContent;
class GOContentObject;
class GOResourceManager;
class GOSimpleContentLexer;
class GOSimpleTextParser;

class GOContentParser {
public:
    // Problem codes the parse records in its content (besides the lexer's).
    static constexpr int32_t kProblemDeepNesting = 5;       // "q" nested past kWarnStateDepth
    static constexpr int32_t kProblemUnknownOperator = 6;   // a keyword that is no operator
    static constexpr int32_t kProblemOperandsDropped = 7;   // operands past kMaxOperands
    static constexpr int32_t kProblemElementSkipped = 8;    // an element kind not yet read

    static constexpr int32_t kWarnStateDepth = 28;
    static constexpr int32_t kMaxStateDepth = 4096;
    static constexpr int32_t kMaxMarkedDepth = 4096;
    static constexpr int32_t kMaxOperands = 65536;

    // One element of an array operand.
    struct ArrayItem {
        bool isNumber;
        double number;
        GBuffer string;
    };

    GOContentParser();
    GOContentParser(const GOContentParser&) = delete;
    GOContentParser& operator=(const GOContentParser&) = delete;
    virtual ~GOContentParser();

    // Parses `streams` (read as one byte sequence) into `content`, naming
    // resources through `manager`. Throws GOSimpleException on failure;
    // what was appended before stays.
    void Parse(const GTable<GAStream>& streams, GOResourceManager* manager, GOContent& content);

    // --- what the text parser uses ---
    void PushNumber(double value);
    void PushString(const GBuffer& value);
    // Throws GOSimpleException 1110000 unless the stacks hold that many.
    void CheckOperands(int32_t numbers, int32_t strings) const;
    double PopNumber();
    GBuffer PopString();
    bool TopIsArrayEnd() const { return !fKinds.empty() && fKinds.back() == kKindArrayEnd; }
    bool TopIsString() const { return !fKinds.empty() && fKinds.back() == kKindString; }
    // Takes the array on top (its end marker first) off the stack.
    void PopArray(std::vector<ArrayItem>& out);
    GOGraphicsState& CurrentState() { return fStates.back(); }
    // Whether the current text rendering mode adds to the clip (4 to 7).
    bool TextClips() const { return fTextClip.back(); }
    void AddClip(GOClippingObject* clip);
    void AppendObject(GOContentObject* object);

private:
    enum OperandKind : int8_t { kKindBottom = 0, kKindNumber = 1, kKindString = 2, kKindArrayBegin = 3, kKindArrayEnd = 4 };

    void HandleToken(int32_t token);
    void ReadArray();
    void SkipInlineDict();
    void SkipInlineImage();
    void Unknown(const GBuffer& keyword);
    void SetColor(bool fill, int32_t components);
    void SetColorN(bool fill);
    void SetColorSpace(bool fill);
    void PathOperator(int32_t numbers);
    void SkippedElement();
    void PushKind(OperandKind kind);

    GOSimpleContentLexer* fLexer = nullptr;
    GOSimpleTextParser* fTextParser = nullptr;
    GOResourceManager* fManager = nullptr;
    GOContent* fContent = nullptr;
    bool fInText = false;
    int32_t fCompatibilityDepth = 0;
    int32_t fMarkedDepth = 0;
    std::vector<GOGraphicsState> fStates;
    std::vector<bool> fTextClip;
    std::vector<int8_t> fKinds;
    std::vector<double> fNumbers;
    std::vector<GBuffer> fStrings;
};
