#pragma once
// The reader of content streams: turns the operators of a page, form,
// pattern or glyph content into the content's object tree. Graphics-state
// operators only change the parser's state stack; every element takes the
// whole state in force when it is painted. Text objects ("BT" ... "ET") go
// through the text parser, which shares this parser's operands and state.
//
// Marked content ("BMC"/"BDC" ... "EMC") stays pending while only clipping
// and marks follow, so that marked clipping keeps its structure inside the
// clip; the first painting operator turns the pending sections into
// containers, which receive what is painted until their "EMC".
//
// Faults that readers pass over are passed over here too, and the content
// records each: an unknown keyword outside compatibility sections
// (kProblemUnknownOperator), a marked-content operator whose tag is no name
// (kProblemMarkedTagNoName; the "EMC" of such a section is passed over with
// it), a "Do" of an XObject entry that is no stream
// (kProblemXObjectNoStream) and a "BDC" or "DP" naming a Properties
// resource the resources lack (kProblemPropertiesMissing: the marked
// content stays, with an empty property list, and the content keeps the
// name) and an operator without the operands it needs
// (kProblemOperandsMissing: it changes nothing and the operand stack is
// emptied). None of them paints anything, so the content stays complete.
//
// Hostile streams meet fixed bounds: operands beyond kMaxOperands are
// dropped (problem kProblemOperandsDropped), "q" nesting beyond
// kMaxStateDepth and marked-content nesting beyond kMaxMarkedDepth end the
// parse with an engine exception, and inline arrays and dictionaries
// nested deeper than kMaxInlineDepth fail as unreadable. A parse that
// fails, or whose streams could not all be decoded, leaves the content not
// loaded, so that nothing writes it back as if it were complete.
#include <cstdint>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOGraphicsState.h"
#include "GPointBase.h"
#include "GSharedObject.h"
#include "GTable.h"

class GAArray;
class GOClippingObject;
class GOColorSpaceResource;
class GOContent;
class GOContentObject;
class GOInlineImage;
class GOMarkedClipSequence;
class GOMarkedContainer;
class GOReplaceWithDefaultCS;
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
    // Codes 9 to 12 are the lexer's.
    static constexpr int32_t kProblemMarkedTagNoName = 13;  // "BMC", "BDC", "MP" or "DP" with a tag that is no name
    static constexpr int32_t kProblemXObjectNoStream = 14;  // "Do" of an XObject entry that is no stream
    static constexpr int32_t kProblemPropertiesMissing = 15;  // "BDC" or "DP" naming a Properties resource that is not there
    static constexpr int32_t kProblemOperandsMissing = 16;  // an operator passed over for want of its operands

    // The message of a Properties resource the resources lack.
    static constexpr int32_t kMissingPropertiesMessage = 1111004;
    // The message of an operator without the operands it needs.
    static constexpr int32_t kMissingOperandsMessage = 1110000;

    static constexpr int32_t kWarnStateDepth = 28;
    static constexpr int32_t kMaxStateDepth = 4096;
    static constexpr int32_t kMaxMarkedDepth = 4096;
    static constexpr int32_t kMaxOperands = 65536;
    static constexpr int32_t kMaxInlineDepth = 64;
    // A progress step every this many appended objects keeps long parses
    // cancellable.
    static constexpr int32_t kProgressEvery = 1000;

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

    // --- inline image data, as the content writer must write them back ---
    // Whether the data of the image with this dictionary begin right after
    // "ID", a white-space byte there being theirs (the ASCII encodings).
    static bool InlineDataStartAfterID(const GADict& dict);
    // The white space that ends "ID" and stands before "EI".
    static bool IsInlineImageBlank(uint8_t b);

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
    bool TextClips() const { return fColorModes.back().textClip; }
    // Into the innermost pending marked section, else into the clip in
    // force; a section that holds no clipping becomes a container.
    void AddClip(GOClippingObject* clip);
    // Appends to the current target (a content or a container's content).
    void AppendObject(GOContentObject* object);
    // Takes an open marked section over from the text parser: it joins the
    // pending sections.
    void TakeSequence(GOMarkedClipSequence* sequence);
    // Turns the pending marked sections into open containers, outermost
    // first; what follows goes into the innermost.
    void FlushPendingSequences();

private:
    enum OperandKind : int8_t { kKindBottom = 0, kKindNumber = 1, kKindString = 2, kKindArrayBegin = 3, kKindArrayEnd = 4 };

    // The parser's state per save level besides the graphics state.
    struct ColorMode {
        bool textClip = false;
        bool fillPatternPending = false;
        bool strokePatternPending = false;
        GSharedObject<GOColorSpaceResource> fillBase;
        GSharedObject<GOColorSpaceResource> strokeBase;
    };

    void HandleToken(int32_t token);
    void ReadArray();
    GADict ParseInlineDict(const GADoc& doc, int32_t depth);
    GAObject InlineReference(const GADoc& doc, int32_t number, int32_t failure);
    void PutInlineReference(const GADict& dict, const GName& key, int32_t number, int32_t failure);
    GAArray ParseInlineArray(const GADoc& doc, int32_t depth);
    // The value of the token just read; false for a token that is no value.
    // An object-layer failure becomes `failure`.
    bool InlineValue(int32_t token, const GADoc& doc, int32_t depth, int32_t failure, GAObject& out);
    void ParseInlineImage(GOInlineImage& image);
    void Unknown(const GBuffer& keyword);
    void PassOverOperator();
    void SetColor(bool fill, int32_t components);
    void SetColorN(bool fill, bool patterns);
    void SetColorSpace(bool fill);
    // Path construction: the current point, the sub-path being built, the
    // path its finished sub-paths go to, and the pending clip rule.
    class GOSubPath* CurrentSubPath();
    void ImplicitMoveTo();
    void FinishSubPath();
    void PathSegment(int32_t token);
    void ClosePath();
    void PaintPath();
    void ApplyExtGState(const GBuffer& name);
    void MakeXObjectElement(const GBuffer& name);
    void MakeShading(const GBuffer& name);
    void MakeInlinePS(const GBuffer& bytes);
    void MakeInlineImage();
    // A point ("MP", "DP") or section ("BMC", "BDC") with the tag and, with
    // `withProperties`, the last inline dictionary or a Properties resource.
    GOMarkedClipSequence* MakeSequence(bool point, bool withProperties);
    // Whether the tag operand of a marked-content operator is no name; the
    // operator's operands are then taken off the stack.
    bool DropsTagThatIsNoName(bool withProperties);
    void MarkPoint(bool withProperties);
    void OpenMarkedContent(bool withProperties);
    void CloseMarkedContent();
    // An "EMC" that closes a section passed over for its tag.
    bool ClosesDroppedSection();
    void CloseContainer();
    void MakeCompatibilityMark(bool begin);
    void PushKind(OperandKind kind);
    void PushState();
    // The visitor that puts the content's default spaces in place of the
    // device spaces; none when the content has no defaults.
    std::unique_ptr<GOReplaceWithDefaultCS> MakeDefaultReplacer();
    void ApplyDefaultColorSpaces();
    // Deletes what the parse still holds of marked content.
    void DropMarkedContent();
    int32_t MarkedDepth() const;

    GOSimpleContentLexer* fLexer = nullptr;
    GOSimpleTextParser* fTextParser = nullptr;
    GOResourceManager* fManager = nullptr;
    GOContent* fContent = nullptr;
    GOContent* fTarget = nullptr;
    int32_t fAppended = 0;
    GADoc fDocument;
    int32_t fLayerCounter = 0;
    std::vector<GOMarkedClipSequence*> fPendingSequences;  // owned
    std::vector<GOMarkedContainer*> fOpenContainers;       // owned until appended
    std::vector<GOContent*> fSavedTargets;
    // The marked depths at which sections were passed over for their tags.
    std::vector<int32_t> fDroppedSections;
    GADict fInlineDict;
    std::unique_ptr<GOReplaceWithDefaultCS> fOnePassDefaults;
    class GOPath* fPath = nullptr;
    class GOSubPath* fSubPath = nullptr;
    GPointBase<double> fCurrentPoint;
    bool fSubPathClosed = false;
    int32_t fPendingClip = 0;
    bool fInText = false;
    bool fHaveInlineDict = false;
    int32_t fCompatibilityDepth = 0;
    GOGraphicsState fInitialState;
    std::vector<GOGraphicsState> fStates;
    std::vector<ColorMode> fColorModes;
    std::vector<int8_t> fKinds;
    std::vector<double> fNumbers;
    std::vector<GBuffer> fStrings;
};
