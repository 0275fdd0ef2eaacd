/*
 * Turns text operators into text objects. Operands are pushed onto the content parser, show
 * operators gather strings and adjustments in one pending GOText, and operators that move the text
 * position finish that object first. Finishing gives it the current graphics state, appends it to
 * the content or keeps it just as a clip, and moves the text matrix to where the text ends. Clips
 * pile up until ET, which hands them over together.
 */
#include "GOTextParser.h"

#include <vector>

#include "GOClipText.h"
#include "GOContentLexer.h"
#include "GOContentParser.h"
#include "GOContextScope.h"
#include "GOLineState.h"
#include "GOSimpleContentLexer.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOTextIterator.h"

GOTextParser::~GOTextParser() = default;

GOSimpleTextParser::GOSimpleTextParser(GOContentParser& parser, GOSimpleContentLexer& lexer)
    : fParser(parser), fLexer(lexer) {}

GOSimpleTextParser::~GOSimpleTextParser() {
    // A text still pending here was never appended, so it is still owned; the clip group is
    // deleted only when nobody holds a reference to it.
    delete fText;
    if (fClips && fClips->GetRefCount() == 0) delete fClips;
}

GOSimpleTextParser::Matrix GOSimpleTextParser::ComputeEndMatrix(const GOTextBase& text) {
    GOContextScope scope(const_cast<GOTextBase&>(text).GetOwner());
    GOTextIterator it(text);
    // The body is empty because only the matrix left after the last step is wanted.
    while (it.Next()) {
    }
    return it.GetTextMatrix();
}

const GOSimpleTextParser::Matrix& GOSimpleTextParser::GetTextMatrix() { return fTm; }

void GOSimpleTextParser::ResetLine() {
    fPendingAdjustment = 0;
    fTm = fTlm;
}

void GOSimpleTextParser::NextLine() {
    // With leading 12 and an identity line matrix, the new line starts at (0, -12).
    fTlm.PreConcat(Matrix(1, 0, 0, 1, 0, -fParser.CurrentState().GetLeading()));
    ResetLine();
}

void GOSimpleTextParser::ShowBytes(const GBuffer& bytes) {
    if (!fText) fText = new GOText();
    // Tested by string count, not by creation, because a TJ array of numbers alone makes a text
    // that has no start matrix yet.
    if (fText->GetStringCount() == 0) fText->SetTextMatrix(GetTextMatrix());
    // Adjustments add up until a string comes: -20 and -30 before it go in as one -50.
    if (fPendingAdjustment != 0) {
        fText->AddAdjustment(fPendingAdjustment);
        fPendingAdjustment = 0;
    }
    fText->StringAt(fText->GetStringCount()) = bytes;
}

void GOSimpleTextParser::ShowString() { ShowBytes(fParser.PopString()); }

void GOSimpleTextParser::FinishText() {
    if (!fText) return;
    GOText* text = fText;
    fText = nullptr;
    GOGraphicsState& state = fParser.CurrentState();
    // The state is read only now, so it must not change while text is pending. That is why
    // HandleToken finishes the text before it returns false for other tokens.
    text->SetGraphicsState(state);
    GOClipText* clip = nullptr;
    if (fParser.TextClips()) {
        clip = new GOClipText(*text, state.GetMatrix());
        if (!fClips) fClips = new GOTextClippingGroup();
        fClips->Add(clip);
    }
    const GOLineState* line = state.GetLineState();
    // Text that is neither filled nor stroked is dropped once its clip exists; with clipping off
    // it is still appended.
    if (!clip || line->IsTextFilled() || line->IsTextStroked()) {
        // The end position is worked out at once: the parser never walks the
        // glyphs of a text twice.
        fTm = ComputeEndMatrix(*text);
        fParser.AppendObject(text);
    } else {
        fTm = ComputeEndMatrix(*clip);
        delete text;
    }
}

void GOSimpleTextParser::HandOverClips() {
    GOTextClippingGroup* group = fClips;
    fClips = nullptr;
    if (!group) return;
    // This reference keeps the group alive through the handover, until Release below.
    group->AddRef();
    // A lone GOClipText is handed over without its group.
    if (group->GetCount() == 1 && group->GetAt(0)->GetTypeSet().Intersects(GOTypeSet(GOClipText::kKind))) {
        fParser.AddClip(group->GetAt(0));
    } else if (group->GetCount() > 1) {
        // The clips of one text object take effect together.
        fParser.AddClip(group);
    }
    group->Release();
}

bool GOSimpleTextParser::HandleToken(int32_t token) {
    switch (token) {
    case kGOTokString:
        fParser.PushString(fLexer.GetString());
        return true;
    case kGOTokInteger:
        fParser.PushNumber(fLexer.GetInteger());
        return true;
    case kGOTokReal:
        fParser.PushNumber(fLexer.GetReal());
        return true;
    case kGOTokBT:
        fTlm = Matrix();
        fTm = fTlm;
        fPendingAdjustment = 0;
        return true;
    case kGOTokET:
        FinishText();
        HandOverClips();
        return false;
    case kGOTokTStar:
        FinishText();
        NextLine();
        return true;
    case kGOTokTd:
    case kGOTokTD: {
        fParser.CheckOperands(2, 0);
        FinishText();
        // Operands pop in reverse: for "3 -14 TD", ty is -14, tx is 3 and the leading becomes 14.
        const double ty = fParser.PopNumber();
        const double tx = fParser.PopNumber();
        fTlm.PreConcat(Matrix(1, 0, 0, 1, tx, ty));
        if (token == kGOTokTD) fParser.CurrentState().SetLeading(-ty);
        ResetLine();
        return true;
    }
    case kGOTokTm: {
        fParser.CheckOperands(6, 0);
        // FinishText moves fTm to the end of the old text, so it must run before ResetLine puts
        // the new line matrix there.
        FinishText();
        double m[6];
        for (int i = 5; i >= 0; --i) m[i] = fParser.PopNumber();
        fTlm = Matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
        ResetLine();
        return true;
    }
    case kGOTokTj:
        fParser.CheckOperands(0, 1);
        ShowString();
        return true;
    case kGOTokQuote:
        fParser.CheckOperands(0, 1);
        FinishText();
        NextLine();
        ShowString();
        return true;
    case kGOTokDoubleQuote: {
        fParser.CheckOperands(2, 1);
        FinishText();
        const GBuffer string = fParser.PopString();
        const double charSpacing = fParser.PopNumber();
        const double wordSpacing = fParser.PopNumber();
        // Set after FinishText, so that the earlier text keeps the old spacings and only the new
        // string gets these.
        fParser.CurrentState().SetCharSpacing(charSpacing);
        fParser.CurrentState().SetWordSpacing(wordSpacing);
        NextLine();
        ShowBytes(string);
        return true;
    }
    case kGOTokTJ: {
        if (fParser.TopIsArrayEnd()) {
            if (!fText) fText = new GOText();
            std::vector<GOContentParser::ArrayItem> items;
            fParser.PopArray(items);
            // A number after the last string stays pending and goes before the next string shown,
            // even in a new text object, unless a line move or BT drops it.
            for (const auto& item : items) {
                if (item.isNumber)
                    fPendingAdjustment += item.number;
                else
                    ShowBytes(item.string);
            }
            return true;
        }
        fParser.CheckOperands(0, 1);
        ShowString();
        return true;
    }
    default:
        FinishText();
        return false;
    }
}
