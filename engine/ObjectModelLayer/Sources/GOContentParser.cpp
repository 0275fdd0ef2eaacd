/*
 * Reads tokens in a loop and keeps their operands on two value stacks, numbers and strings, while
 * fKinds records the order of the entries of both, with markers around arrays. An operator checks
 * that enough values are there, pops them last first, and then changes the top graphics state or
 * records what it passes over. Inside a text object a token is offered to the text parser first
 * and comes to HandleToken only when that parser declines it. Parse must set the lexer, content
 * and state stacks before the other methods can work. Lesser problems become codes in the content;
 * serious ones are thrown.
 */
#include "GOContentParser.h"

#include <cmath>

#include "GOClippingObject.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentLexer.h"
#include "GOContextScope.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOResourceManager.h"
#include "GOSimpleContentLexer.h"
#include "GOSimpleException.h"
#include "GOTextParser.h"
#include "GOTintValue.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"

namespace {

// Keeps modification tracking off and the scope entered for the parse,
// and copies the lexer's problems into the content however the parse ends.
class GOContentParserRun {
public:
    // The scope is entered before tracking goes off. The destructor turns tracking on again in its
    // body, and the scope is left after that, when the members are destroyed.
    GOContentParserRun(GOContent& content) : fContent(content), fScope(&content) { content.DisableTracking(); }
    ~GOContentParserRun() {
        // Null if the run ends before Parse has handed over its lexer; there are no warnings to
        // copy then.
        if (fLexer) {
            const GOContentLexerWarnings& warnings = fLexer->GetWarnings();
            for (int32_t code = 0; code <= kGOLexWarnStreamUnreadable; ++code)
                if (warnings.Contains(code)) fContent.AddProblemCode(code);
        }
        // Comes last, so that the problem codes above are added while tracking is still off.
        fContent.EnableTracking();
    }
    GOContentParserRun(const GOContentParserRun&) = delete;
    GOContentParserRun& operator=(const GOContentParserRun&) = delete;
    GOSimpleContentLexer* fLexer = nullptr;

private:
    GOContent& fContent;
    GOContextScope fScope;
};

}  // namespace

// The bottom marker stays for the parser's whole life. The pop methods test for a size above 1 so
// that it is not removed, and fKinds.back() is therefore valid at any time.
GOContentParser::GOContentParser() { fKinds.push_back(kKindBottom); }

GOContentParser::~GOContentParser() = default;

// --- operands ---

void GOContentParser::PushKind(OperandKind kind) { fKinds.push_back(kind); }

// The bottom marker counts in the size, so 65536 entries fit above it, array markers included. The
// next number is dropped with a problem code and the parse goes on.
void GOContentParser::PushNumber(double value) {
    if (static_cast<int32_t>(fKinds.size()) > kMaxOperands) {
        fContent->AddProblemCode(kProblemOperandsDropped);
        return;
    }
    fNumbers.push_back(value);
    PushKind(kKindNumber);
}

// Names arrive here too, without their slash, so a name and a string are the same kind of operand
// afterwards. The limit is the one of PushNumber, as both kinds share fKinds.
void GOContentParser::PushString(const GBuffer& value) {
    if (static_cast<int32_t>(fKinds.size()) > kMaxOperands) {
        fContent->AddProblemCode(kProblemOperandsDropped);
        return;
    }
    fStrings.push_back(value);
    PushKind(kKindString);
}

// Compares the totals of the two stacks and not the order of the entries. Operators call it before
// their first pop, so that too few operands throw while the stacks are still untouched.
void GOContentParser::CheckOperands(int32_t numbers, int32_t strings) const {
    if (static_cast<int32_t>(fNumbers.size()) < numbers || static_cast<int32_t>(fStrings.size()) < strings)
        throw GOSimpleException(1110000);
}

double GOContentParser::PopNumber() {
    if (fNumbers.empty()) throw GOSimpleException(1110000);
    const double value = fNumbers.back();
    fNumbers.pop_back();
    // The kind entry goes together with the value, which keeps fKinds in step with the value
    // stacks.
    if (fKinds.size() > 1) fKinds.pop_back();
    return value;
}

GBuffer GOContentParser::PopString() {
    if (fStrings.empty()) throw GOSimpleException(1110000);
    GBuffer value = fStrings.back();
    fStrings.pop_back();
    if (fKinds.size() > 1) fKinds.pop_back();
    return value;
}

// Works from the end marker down to the begin marker, so the items come out last first and are
// reversed at the end. For "[3 5]" the pops give 5, 3 and the result is 3, 5. An empty array gives
// an empty result. Without an end marker on top it throws, and `out` has already been cleared.
void GOContentParser::PopArray(std::vector<ArrayItem>& out) {
    out.clear();
    if (!TopIsArrayEnd()) throw GOSimpleException(1110000);
    fKinds.pop_back();
    while (fKinds.size() > 1 && fKinds.back() != kKindArrayBegin) {
        if (fKinds.back() == kKindNumber && !fNumbers.empty()) {
            out.push_back({true, fNumbers.back(), GBuffer()});
            fNumbers.pop_back();
        } else if (fKinds.back() == kKindString && !fStrings.empty()) {
            out.push_back({false, 0, fStrings.back()});
            fStrings.pop_back();
        }
        fKinds.pop_back();
    }
    if (fKinds.size() > 1) fKinds.pop_back();  // the begin marker
    // Swaps the outer pair and moves inwards. With three items only the first and last change
    // places; the middle one stays.
    for (size_t i = 0, j = out.size(); i + 1 < j; ++i, --j) std::swap(out[i], out[j - 1]);
}

// An array operand: strings and numbers up to "]"; anything else, the end
// of the data included, is an unterminated array.
void GOContentParser::ReadArray() {
    // Both markers go through PushKind, which has no limit, so an array whose items were dropped
    // still closes and can be popped. A nested "[" falls to the default case and throws.
    PushKind(kKindArrayBegin);
    for (;;) {
        const int32_t token = fLexer->NextToken();
        switch (token) {
        case kGOTokString:
            PushString(fLexer->GetString());
            break;
        case kGOTokInteger:
            PushNumber(fLexer->GetInteger());
            break;
        case kGOTokReal:
            PushNumber(fLexer->GetReal());
            break;
        case kGOTokArrayEnd:
            PushKind(kKindArrayEnd);
            return;
        default:
            throw GOSimpleException(1110004);
        }
    }
}

// --- the tree ---

void GOContentParser::AppendObject(GOContentObject* object) { fContent->Append(object); }

// The clip belongs to the state on top, so it goes away with that state at the matching "Q".
void GOContentParser::AddClip(GOClippingObject* clip) { CurrentState().AddClip(clip); }

void GOContentParser::SkippedElement() { fContent->AddProblemCode(kProblemElementSkipped); }

void GOContentParser::Unknown(const GBuffer& keyword) {
    // Recorded before the throw, so the content keeps the code even when the parse ends here.
    // Between "BX" and "EX" the keyword becomes an object in the tree instead.
    fContent->AddProblemCode(kProblemUnknownOperator);
    if (fCompatibilityDepth == 0) throw GOSimpleException(1110005);
    AppendObject(new GOUnknownObject(keyword));
}

// --- colour ---

void GOContentParser::SetColor(bool fill, int32_t components) {
    // The last operand is on top, so the array is filled from its end: "0 0.2 1 0 k" gives v = {0,
    // 0.2, 1, 0}. One component means gray, three RGB, and any other count is taken as CMYK, so
    // callers may pass only 1, 3 or 4.
    CheckOperands(components, 0);
    double v[4] = {0, 0, 0, 0};
    for (int32_t i = components - 1; i >= 0; --i) v[i] = PopNumber();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* space = nullptr;
    GOColorValue* value = nullptr;
    if (components == 1) {
        space = factory->GetDeviceGraySpace();
        value = new GOTintValue(v[0]);
    } else if (components == 3) {
        space = factory->GetDeviceRGBSpace();
        value = new GORGBValue(v[0], v[1], v[2]);
    } else {
        space = factory->GetDeviceCMYKSpace();
        value = new GOCMYKValue(v[0], v[1], v[2], v[3]);
    }
    const GOColorSpec color(space, value);
    if (fill)
        CurrentState().SetFillColor(color);
    else
        CurrentState().SetStrokeColor(color);
}

void GOContentParser::SetColorN(bool fill) {
    // Every number above the nearest other entry, in stream order.
    int32_t count = 0;
    // Stops at index 1 because index 0 is the bottom marker. For "0.5 0.25 scn" the count is 2. A
    // name on top gives 0, which is the pattern case.
    for (size_t i = fKinds.size(); i > 1 && fKinds[i - 1] == kKindNumber; --i) ++count;
    if (count == 0) {
        // A pattern name alone (the pattern itself is another kind's work).
        CheckOperands(0, 1);
        PopString();
        SkippedElement();
        return;
    }
    GTable<double> components;
    components.Reserve(count);
    std::vector<double> values(static_cast<size_t>(count));
    for (int32_t i = count - 1; i >= 0; --i) values[static_cast<size_t>(i)] = PopNumber();
    for (double v : values) components.Append(v);
    // Only a value is passed on, without a space, unlike SetColor and SetColorSpace, which set
    // both together.
    GOColorValue* value = new GOColorNValue(components);
    if (fill)
        CurrentState().SetFillColorValue(value);
    else
        CurrentState().SetStrokeColorValue(value);
}

void GOContentParser::SetColorSpace(bool fill) {
    CheckOperands(0, 1);
    const GBuffer name = PopString();
    // Without a manager no name can be looked up. The operand is still taken, and the colour stays
    // as it was.
    GOColorSpaceResource* space = fManager ? fManager->GetColorSpaceForOperand(name) : nullptr;
    if (!space) return;  // a Pattern space: the colour comes with "scn"
    GOColorValue* value = space->CreateDefaultValue();
    const GOColorSpec color(space, value);
    if (fill)
        CurrentState().SetFillColor(color);
    else
        CurrentState().SetStrokeColor(color);
}

// --- paths ---

// Path construction and painting need the path elements, which are read
// by another part of the parser: their operands are taken and the path is
// recorded as skipped.
void GOContentParser::PathOperator(int32_t numbers) {
    // Checked as a whole first, so that a path operator with too few numbers throws before it has
    // taken some of them.
    CheckOperands(numbers, 0);
    for (int32_t i = 0; i < numbers; ++i) PopNumber();
}

// --- inline objects ---

void GOContentParser::SkipInlineDict() {
    // The opening "<<" has been read already, so the depth starts at 1. For "<< /A << /B 1 >> >>"
    // it goes 1, 2, 1, 0. No token in between is pushed, so an inline dictionary leaves no operand
    // behind.
    for (int32_t depth = 1; depth > 0;) {
        const int32_t token = fLexer->NextToken();
        if (token == kGOTokEnd) throw GOSimpleException(1110002);
        if (token == kGOTokDictBegin) ++depth;
        if (token == kGOTokDictEnd) --depth;
    }
}

// Reads past an inline image: its dictionary up to "ID", then its data up
// to an "EI" followed by white space or the end. The image element itself
// is read by another part of the parser.
void GOContentParser::SkipInlineImage() {
    for (;;) {
        const int32_t token = fLexer->NextToken();
        if (token == kGOTokID) break;
        if (token == kGOTokEnd) throw GOSimpleException(1110003);
    }
    auto white = [](uint8_t c) { return c == 8 || c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32; };
    uint8_t b1 = fLexer->NextByte();
    // A zero byte may be image data; only together with IsAtEnd does it mean that the data has run
    // out.
    if (b1 == 0 && fLexer->IsAtEnd()) throw GOSimpleException(1110003);
    uint8_t b2 = fLexer->NextByte();
    if (b2 == 0 && fLexer->IsAtEnd()) throw GOSimpleException(1110003);
    for (;;) {
        const uint8_t b3 = fLexer->NextByte();
        const bool ended = b3 == 0 && fLexer->IsAtEnd();
        if (b1 == 'E' && b2 == 'I' && (ended || white(b3))) return;
        if (ended) throw GOSimpleException(1110003);
        b1 = b2;
        b2 = b3;
    }
}

// --- tokens ---

void GOContentParser::HandleToken(int32_t token) {
    // Refers into fStates, so it must not be used after a push or pop on that vector. The "q" and
    // "Q" cases return straight after changing it.
    GOGraphicsState& gs = CurrentState();
    switch (token) {
    case kGOTokName:
        PushString(fLexer->GetName());
        return;
    case kGOTokString: {
        const GBuffer& s = fLexer->GetString();
        // A string may stand where a name is expected.
        if (s.Length() > 0 && s[0] == '/')
            PushString(GBuffer(s.Data() + 1, s.Length() - 1));
        else
            PushString(s);
        return;
    }
    case kGOTokInteger:
        PushNumber(fLexer->GetInteger());
        return;
    case kGOTokReal:
        PushNumber(fLexer->GetReal());
        return;
    case kGOTokArrayBegin:
        ReadArray();
        return;
    case kGOTokDictBegin:
        SkipInlineDict();
        return;
    case kGOTokq:
        // The initial state is one of the entries, so 4096 nested "q" are accepted and the next
        // one throws. The problem code comes from the 29th level on.
        if (static_cast<int32_t>(fStates.size()) > kMaxStateDepth) throw GOSimpleException(1110006);
        fStates.push_back(gs);
        // Runs in parallel with fStates; the two must grow and shrink together for TextClips to
        // match the current state.
        fTextClip.push_back(fTextClip.back());
        if (static_cast<int32_t>(fStates.size()) - 1 > kWarnStateDepth) fContent->AddProblemCode(kProblemDeepNesting);
        return;
    case kGOTokQ:
        // A "Q" without its "q" is ignored, and the initial state stays, so CurrentState has
        // something to return.
        if (fStates.size() > 1) {
            fStates.pop_back();
            fTextClip.pop_back();
        }
        return;
    case kGOTokcm: {
        CheckOperands(6, 0);
        double m[6];
        for (int i = 5; i >= 0; --i) m[i] = PopNumber();
        GMatrixBase<double> matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
        // The operand matrix is on the left and the current matrix is concatenated to it. Matrix
        // products depend on the order, so the two must not change places.
        matrix.Concat(gs.GetMatrix());
        gs.SetMatrix(matrix);
        return;
    }
    case kGOTokgs:
        CheckOperands(0, 1);
        PopString();
        SkippedElement();
        return;
    case kGOToki:
        CheckOperands(1, 0);
        gs.SetFlatness(PopNumber());
        return;
    case kGOTokJ:
    case kGOTokj: {
        CheckOperands(1, 0);
        const double v = PopNumber();
        // Tested as a double before the cast, so that huge values never reach it. 2.5 is cut to 2;
        // -1 and 3 are ignored and the old setting stays.
        if (v >= 0 && v < 3) {
            if (token == kGOTokJ)
                gs.SetLineCap(static_cast<int32_t>(v));
            else
                gs.SetLineJoin(static_cast<int32_t>(v));
        }
        return;
    }
    case kGOTokw:
        CheckOperands(1, 0);
        gs.SetLineWidth(PopNumber());
        return;
    case kGOTokM:
        CheckOperands(1, 0);
        gs.SetMiterLimit(PopNumber());
        return;
    case kGOTokd: {
        CheckOperands(1, 0);
        // The phase follows the array in the stream and so lies above it. It must come off first,
        // or the end marker would not be on top for PopArray. "[3 5] 0 d" gives phase 0 and dashes
        // 3, 5.
        const double phase = PopNumber();
        if (!TopIsArrayEnd()) throw GOSimpleException(1110000);
        std::vector<ArrayItem> items;
        PopArray(items);
        GTable<double> dashes;
        for (const auto& item : items) {
            // The pattern ends at the first string; the numbers before it are kept.
            if (!item.isNumber) break;
            dashes.Append(item.number);
        }
        gs.SetDash(dashes, phase);
        return;
    }
    case kGOTokri:
        CheckOperands(0, 1);
        gs.SetRenderingIntent(PopString());
        return;
    case kGOTokg:
    case kGOTokG:
        SetColor(token == kGOTokg, 1);
        return;
    case kGOTokrg:
    case kGOTokRG:
        SetColor(token == kGOTokrg, 3);
        return;
    case kGOTokk:
    case kGOTokK:
        SetColor(token == kGOTokk, 4);
        return;
    case kGOTokcs:
    case kGOTokCS:
        SetColorSpace(token == kGOTokcs);
        return;
    case kGOToksc:
    case kGOTokSC:
    case kGOTokscn:
    case kGOTokSCN:
        SetColorN(token == kGOToksc || token == kGOTokscn);
        return;
    case kGOTokm:
    case kGOTokl:
        PathOperator(2);
        return;
    case kGOTokc:
        PathOperator(6);
        return;
    case kGOTokv:
    case kGOToky:
    case kGOTokre:
        PathOperator(4);
        return;
    case kGOTokh:
    case kGOTokW:
    case kGOTokWStar:
        return;
    // A painting operator ends the path, so the skip is recorded here and not at each segment.
    case kGOToks:
    case kGOTokbStar:
    case kGOTokb:
    case kGOTokn:
    case kGOTokfStar:
    case kGOTokf:
    case kGOTokS:
    case kGOTokBStar:
    case kGOTokB:
        SkippedElement();
        return;
    case kGOTokBT:
        // The main loop offers tokens to the text parser only once this flag is set, so the "BT"
        // that sets it has to be passed on by hand.
        fInText = true;
        fTextParser->HandleToken(kGOTokBT);
        return;
    case kGOTokET:
        fInText = false;
        return;
    case kGOTokTc:
        CheckOperands(1, 0);
        gs.SetCharSpacing(PopNumber());
        return;
    case kGOTokTw:
        CheckOperands(1, 0);
        gs.SetWordSpacing(PopNumber());
        return;
    case kGOTokTz:
        CheckOperands(1, 0);
        // The operand is a percentage and the state holds a factor: 100 becomes 1.
        gs.SetHorizontalScaling(PopNumber() / 100);
        return;
    case kGOTokTL:
        CheckOperands(1, 0);
        gs.SetLeading(PopNumber());
        return;
    case kGOTokTs:
        CheckOperands(1, 0);
        gs.SetTextRise(PopNumber());
        return;
    case kGOTokTf: {
        CheckOperands(1, 1);
        gs.SetFontSize(PopNumber());
        const GBuffer name = PopString();
        GOResource* font = fManager ? fManager->GetFont(name) : nullptr;
        // A missing manager or an unknown font name ends the parse. The new size is in the state
        // by then.
        if (!font) throw GOSimpleException(1111003);
        gs.SetFont(dynamic_cast<GOFontResource*>(font));
        return;
    }
    case kGOTokTr: {
        CheckOperands(1, 0);
        const double v = PopNumber();
        if (v < 0 || v >= 8) return;
        const int32_t mode = static_cast<int32_t>(v);
        // The low two bits choose the painting: 0 fill, 1 stroke, 2 both, 3 neither. Modes from 4
        // up repeat these and add the clip, so mode 6 gives fill, stroke and clip. Values outside
        // 0 to 7 leave the mode as it is.
        const int32_t paint = mode & 3;
        gs.SetTextFill(paint == 0 || paint == 2 ? 1 : 0);
        gs.SetTextStroked(paint == 1 || paint == 2);
        fTextClip.back() = mode >= 4;
        return;
    }
    case kGOTokd0:
    case kGOTokd1: {
        const int32_t n = token == kGOTokd0 ? 2 : 6;
        CheckOperands(n, 0);
        double v[6] = {0, 0, 0, 0, 0, 0};
        for (int32_t i = n - 1; i >= 0; --i) v[i] = PopNumber();
        // In a content that is not a Type 3 glyph the operands are taken and have no effect.
        if (auto* glyph = dynamic_cast<GOType3GlyphContent*>(fContent)) {
            glyph->SetGlyphWidth(v[0]);
            if (token == kGOTokd1) {
                // The box may be given by any two opposite corners; the swaps put the lower values
                // first. "500 0 400 700 0 0 d1" gives width 500 and the box 0, 0, 400, 700.
                if (v[4] < v[2]) std::swap(v[2], v[4]);
                if (v[5] < v[3]) std::swap(v[3], v[5]);
                glyph->SetGlyphBox(v[2], v[3], v[4], v[5]);
            }
        }
        return;
    }
    case kGOTokDo:
    case kGOToksh:
    case kGOTokPS:
        CheckOperands(0, 1);
        PopString();
        SkippedElement();
        return;
    case kGOTokBI:
        SkipInlineImage();
        SkippedElement();
        return;
    case kGOTokEI:
        // SkipInlineImage reads the "EI" of an image itself, so one that arrives as a token is a
        // stray and is ignored.
        return;
    case kGOTokMP:
        CheckOperands(0, 1);
        PopString();
        return;
    case kGOTokDP:
        CheckOperands(0, 2);
        PopString();
        PopString();
        return;
    case kGOTokBMC:
    case kGOTokBDC:
        CheckOperands(0, token == kGOTokBMC ? 1 : 1);
        if (fMarkedDepth >= kMaxMarkedDepth) throw GOSimpleException(1110006);
        ++fMarkedDepth;
        PopString();
        // The properties are a second string only when they were given by name, as in "/P /MC0
        // BDC". An inline dictionary was skipped and left nothing on the stack.
        if (token == kGOTokBDC && TopIsString()) PopString();
        return;
    case kGOTokEMC:
        // A surplus "EMC" is ignored, so the depth does not go below 0.
        if (fMarkedDepth > 0) --fMarkedDepth;
        return;
    case kGOTokBX:
        ++fCompatibilityDepth;
        return;
    case kGOTokEX:
        if (fCompatibilityDepth > 0) --fCompatibilityDepth;
        return;
    case kGOTokArrayEnd:
        Unknown(GBuffer("]"));
        return;
    case kGOTokDictEnd:
        Unknown(GBuffer(">>"));
        return;
    // The text operators in this list belong to the text parser. One that gets here was outside a
    // text object or was declined there, and counts as unknown.
    case kGOTokTrue:
    case kGOTokFalse:
    case kGOTokNull:
    case kGOTokID:
    case kGOTokTStar:
    case kGOTokTd:
    case kGOTokTD:
    case kGOTokTj:
    case kGOTokTJ:
    case kGOTokTm:
    case kGOTokQuote:
    case kGOTokDoubleQuote:
        Unknown(fLexer->GetName());
        return;
    default:
        Unknown(fLexer->GetName());
        return;
    }
}

void GOContentParser::Parse(const GTable<GAStream>& streams, GOResourceManager* manager, GOContent& content) {
    fManager = manager;
    fContent = &content;
    // Made first: the run reads its problems when the parse ends.
    GOSimpleContentLexer lexer(streams);
    GOContentParserRun run(content);
    run.fLexer = &lexer;
    // Cleared before anything can throw and set again only at the very end, so an exception on the
    // way leaves the content not loaded.
    content.SetLoaded(false);
    GOGraphicsState initial(GOGraphicsState::GetDefault());
    // The owner may adjust the default state before the first operator. A content without an owner
    // starts from the plain defaults.
    if (GOContainer* owner = content.GetOwner()) owner->GetInitialGraphicsState(initial);
    fStates.assign(1, initial);
    fTextClip.assign(1, false);
    fLexer = &lexer;
    GOSimpleTextParser textParser(*this, lexer);
    fTextParser = &textParser;
    // The lexer and the text parser are locals of this call. Clearing the pointers on every way
    // out, exceptions included, keeps them from dangling in the parser object.
    struct Reset {
        GOContentParser& parser;
        ~Reset() {
            parser.fLexer = nullptr;
            parser.fTextParser = nullptr;
        }
    } reset{*this};
    for (;;) {
        const int32_t token = lexer.NextToken();
        if (token == kGOTokEnd) break;
        if (fInText) {
            // An array operand is read here whole; like every token that is
            // no show operand it ends the text being built, so that every
            // "TJ" starts a text of its own.
            if (token == kGOTokArrayBegin)
                textParser.FinishText();
            else if (textParser.HandleToken(token))
                continue;
        }
        HandleToken(token);
    }
    // A stream may end without "ET"; the text still being built is finished here so that it is not
    // lost.
    if (fInText) textParser.FinishText();
    // A content that lost bytes of a stream is not complete: it must not be
    // written back as if it were.
    if (!lexer.GetWarnings().Contains(kGOLexWarnStreamUnreadable)) content.SetLoaded(true);
}
