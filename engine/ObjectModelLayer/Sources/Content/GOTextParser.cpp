/*
 * Turns the tokens of a text object into text elements and clip texts. HandleToken pushes operands
 * onto the content parser's stack, and the show operators pop them and add strings and offsets to
 * one growing text. An operator that moves the line or changes the state calls FinishText first,
 * so the text keeps the position and state in force when it was shown. FinishText then carries the
 * text matrix to the end of that text, where the next one starts. Clip texts and marked sections
 * gather beside it until "ET" hands them over.
 */
#include "GOTextParser.h"

#include <memory>
#include <vector>

#include "GOClipText.h"
#include "GOContentLexer.h"
#include "GOContentParser.h"
#include "GOContextScope.h"
#include "GOLineState.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOSimpleContentLexer.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOTextIterator.h"

GOTextParser::~GOTextParser() = default;

GOSimpleTextParser::GOSimpleTextParser(GOContentParser& parser, GOSimpleContentLexer& lexer)
    : fParser(parser), fLexer(lexer) {}

// The text is owned outright. The group is deleted only while nobody has counted a reference to
// it, and the open sections only give back the reference taken when they were pushed.
GOSimpleTextParser::~GOSimpleTextParser() {
    delete fText;
    if (fClips && fClips->GetRefCount() == 0) delete fClips;
    for (GOMarkedClipSequence* sequence : fOpen) sequence->Release();
}

GOTextClippingGroup* GOSimpleTextParser::Clips() {
    if (!fClips) fClips = new GOTextClippingGroup();
    return fClips;
}

void GOSimpleTextParser::HandleMarkedSequence(GOMarkedClipSequence* sequence) {
    GSharedObject<GOMarkedClipSequence> held(sequence);
    if (sequence->IsPoint()) {
        // A mark among clip texts stays with them.
        if (!fOpen.empty() && (fParser.TextClips() || fNoTrSeen))
            fOpen.back()->Add(sequence);
        else
            fParser.AppendObject(GOMarkedSequenceToMark(*sequence));
        return;
    }
    Clips();
    // Room is made before the reference is taken, so push_back cannot throw and leave a count that
    // nobody gives back.
    fOpen.reserve(fOpen.size() + 1);
    sequence->AddRef();
    fOpen.push_back(sequence);
}

// Needs an open section. The local hold comes before the Release, so the section lives until its
// new parent has been given it.
void GOSimpleTextParser::CloseSequence() {
    GOMarkedClipSequence* inner = fOpen.back();
    fOpen.pop_back();
    GSharedObject<GOMarkedClipSequence> held(inner);
    inner->Release();
    if (!fOpen.empty())
        fOpen.back()->Add(inner);
    else
        Clips()->Add(inner);
}

void GOSimpleTextParser::MoveSequencesToParser() {
    std::vector<GOMarkedClipSequence*> open;
    // The field is emptied before the parser is called, so the destructor will not release these
    // sections a second time.
    open.swap(fOpen);
    for (GOMarkedClipSequence* sequence : open) {
        GSharedObject<GOMarkedClipSequence> held(sequence);
        sequence->Release();
        fParser.TakeSequence(sequence);
    }
}

void GOSimpleTextParser::EndOfData() {
    FinishText();
    // Sections still open end with the parser's own.
    MoveSequencesToParser();
}

GOSimpleTextParser::Matrix GOSimpleTextParser::ComputeEndMatrix(const GOTextBase& text) {
    GOContextScope scope(const_cast<GOTextBase&>(text).GetOwner());
    GOTextIterator it(text);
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
    // With a leading of 14 the line origin moves by -14 along the line matrix's own y axis, so a
    // scaled or turned matrix scales or turns the step too.
    fTlm.PreConcat(Matrix(1, 0, 0, 1, 0, -fParser.CurrentState().GetLeading()));
    ResetLine();
}

void GOSimpleTextParser::ShowBytes(const GBuffer& bytes) {
    if (!fText) fText = new GOText();
    if (fText->GetStringCount() == 0) fText->SetTextMatrix(GetTextMatrix());
    if (fPendingAdjustment != 0) {
        fText->AddAdjustment(fPendingAdjustment);
        fPendingAdjustment = 0;
    }
    fText->StringAt(fText->GetStringCount()) = bytes;
}

void GOSimpleTextParser::ShowString() { ShowBytes(fParser.PopString()); }

void GOSimpleTextParser::MovePastPendingAdjustment(const GOTextBase& shownWith) {
    if (fPendingAdjustment == 0) return;
    // Offsets count in thousandths of the font size and are subtracted: -250 at size 12 gives 3,
    // which horizontal text then multiplies by its scaling.
    const double amount = -fPendingAdjustment * 0.001 * shownWith.GetFontSize();
    fPendingAdjustment = 0;
    if (shownWith.IsVertical())
        fTm.PreConcat(Matrix(1, 0, 0, 1, 0, amount));
    else
        fTm.PreConcat(Matrix(1, 0, 0, 1, amount * shownWith.GetHorizontalScaling(), 0));
}

void GOSimpleTextParser::FinishText() {
    if (!fText) return;
    GOText* text = fText;
    // Taken out of the field first, so a failure below leaves no half-finished text for the next
    // call.
    fText = nullptr;
    GOGraphicsState& state = fParser.CurrentState();
    std::unique_ptr<GOText> owned(text);
    if (text->GetStringCount() == 0) {
        // Offsets alone paint nothing: they move the text matrix, in the
        // font and size they were shown with.
        text->SetGraphicsState(state);
        MovePastPendingAdjustment(*text);
        return;
    }
    GOClipText* clip = nullptr;
    if (fParser.TextClips()) {
        text->SetGraphicsState(state);
        clip = new GOClipText(*text, state.GetMatrix());
        if (!fOpen.empty())
            fOpen.back()->Add(clip);
        else
            Clips()->Add(clip);
    }
    const GOLineState* line = state.GetLineState();
    // A text that neither clips, fills nor strokes goes this way too, so it still reaches the
    // content. One that clips and paints yields both objects; one that only clips is freed on
    // return, with the clip standing for it.
    if (!clip || line->IsTextFilled() || line->IsTextStroked()) {
        // What is painted opens the sections around it.
        MoveSequencesToParser();
        fParser.FlushPendingSequences();
        // The state after the sections opened: with the clips they held.
        text->SetGraphicsState(fParser.CurrentState());
        // The end position is worked out at once: the parser never walks the
        // glyphs of a text twice.
        fTm = ComputeEndMatrix(*text);
        MovePastPendingAdjustment(*text);
        fParser.AppendObject(owned.release());
    } else {
        fTm = ComputeEndMatrix(*clip);
        MovePastPendingAdjustment(*clip);
    }
}

void GOSimpleTextParser::HandOverClips() {
    GOTextClippingGroup* group = fClips;
    fClips = nullptr;
    if (!group) return;
    group->AddRef();
    // A lone clip text goes without the group around it; a lone marked section keeps the group.
    if (group->GetCount() == 1 && group->GetAt(0)->GetTypeSet().Intersects(GOTypeSet(GOClipText::kKind))) {
        fParser.AddClip(group->GetAt(0));
    } else if (group->GetCount() > 0) {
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
        // A section opened in the text object and still open goes on past
        // it: its "EMC" may follow the "ET".
        MoveSequencesToParser();
        return false;
    case kGOTokTr:
        // The text built so far must take the old rendering mode, so it ends before the parser
        // handles the operator.
        fNoTrSeen = false;
        FinishText();
        return false;
    case kGOTokEMC:
        FinishText();
        if (fOpen.empty()) return false;
        CloseSequence();
        return true;
    case kGOTokTStar:
        FinishText();
        NextLine();
        return true;
    case kGOTokTd:
    case kGOTokTD: {
        fParser.CheckOperands(2, 0);
        FinishText();
        const double ty = fParser.PopNumber();
        const double tx = fParser.PopNumber();
        fTlm.PreConcat(Matrix(1, 0, 0, 1, tx, ty));
        // After "0 -14 TD" the leading is 14, so a following "T*" moves by -14 again.
        if (token == kGOTokTD) fParser.CurrentState().SetLeading(-ty);
        ResetLine();
        return true;
    }
    case kGOTokTm: {
        fParser.CheckOperands(6, 0);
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
        // Operands come off in reverse: "2 1 (ab)" before this operator gives character spacing 1
        // and word spacing 2.
        const GBuffer string = fParser.PopString();
        const double charSpacing = fParser.PopNumber();
        const double wordSpacing = fParser.PopNumber();
        fParser.CurrentState().SetCharSpacing(charSpacing);
        fParser.CurrentState().SetWordSpacing(wordSpacing);
        NextLine();
        ShowBytes(string);
        return true;
    }
    case kGOTokTJ: {
        if (fParser.TopIsArrayEnd()) {
            // An array of numbers alone still needs a text, because FinishText returns early
            // without one and the offset would not reach the matrix.
            if (!fText) fText = new GOText();
            std::vector<GOContentParser::ArrayItem> items;
            fParser.PopArray(items);
            for (const auto& item : items) {
                // Neighbouring numbers add up: in [(A) 100 50 (B)] the offset before B is 150.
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
