#pragma once
// The reader of text objects: between "BT" and "ET" the content parser
// offers it every token first. It keeps the text and text line matrices,
// collects consecutive show operators into one text element, and turns text
// shown in a clipping rendering mode into clip texts, gathered per text
// object in a text clipping group that goes to the clip at "ET".
//
// A text element ends at every operator that is not a show operator or its
// operands (so at "]": every "TJ" starts a new text), and at every change
// of the text line matrix.
//
// Marked sections opened inside a text object stay with the clip texts
// they enclose until something is painted: then they go to the content
// parser, which opens them as containers.
#include <cstdint>
#include <vector>

#include "GMatrixBase.h"

class GOContentParser;
class GOMarkedClipSequence;
class GOSimpleContentLexer;
class GOText;
class GOTextBase;
class GOTextClippingGroup;

class GOTextParser {
public:
    virtual ~GOTextParser();
    // Whether the token was taken; an operator not taken is the content
    // parser's.
    virtual bool HandleToken(int32_t token) = 0;
};

class GOSimpleTextParser : public GOTextParser {
public:
    using Matrix = GMatrixBase<double>;

    GOSimpleTextParser(GOContentParser& parser, GOSimpleContentLexer& lexer);
    GOSimpleTextParser(const GOSimpleTextParser&) = delete;
    GOSimpleTextParser& operator=(const GOSimpleTextParser&) = delete;
    ~GOSimpleTextParser() override;

    bool HandleToken(int32_t token) override;
    virtual const Matrix& GetTextMatrix();
    // Gives the text being built to the content (or to the clip) and moves
    // the text matrix to its end.
    virtual void FinishText();

    // The text matrix after the last glyph of `text`, its trailing
    // adjustment not applied.
    static Matrix ComputeEndMatrix(const GOTextBase& text);

    // A marked point or section met inside the text object.
    void HandleMarkedSequence(GOMarkedClipSequence* sequence);
    int32_t GetOpenSequenceCount() const { return static_cast<int32_t>(fOpen.size()); }
    // The data ended inside the text object.
    void EndOfData();

private:
    void NextLine();
    void ResetLine();
    void ShowString();
    void ShowBytes(const class GBuffer& bytes);
    // An offset shown after the last string of a text (or with no string)
    // moves the text matrix as that text's font, size and scaling give it.
    void MovePastPendingAdjustment(const GOTextBase& shownWith);
    void HandOverClips();
    // Hands every open section, outermost first, to the content parser.
    void MoveSequencesToParser();
    // Ends the innermost open section: it joins its enclosing one, or the
    // text object's clipping group.
    void CloseSequence();
    GOTextClippingGroup* Clips();

    GOContentParser& fParser;
    GOSimpleContentLexer& fLexer;
    GOText* fText = nullptr;
    GOTextClippingGroup* fClips = nullptr;
    Matrix fTm;
    double fPendingAdjustment = 0;
    Matrix fTlm;
    std::vector<GOMarkedClipSequence*> fOpen;  // each holds a reference
    bool fNoTrSeen = true;
};
