#include "GOContentParser.h"

#include <cmath>

#include "GOClipPath.h"
#include "GOClippingObject.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"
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
    GOContentParserRun(GOContent& content) : fContent(content), fScope(&content) { content.DisableTracking(); }
    ~GOContentParserRun() {
        if (fLexer) {
            const GOContentLexerWarnings& warnings = fLexer->GetWarnings();
            for (int32_t code = 0; code <= kGOLexWarnStreamUnreadable; ++code)
                if (warnings.Contains(code)) fContent.AddProblemCode(code);
        }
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

GOContentParser::GOContentParser() { fKinds.push_back(kKindBottom); }

GOContentParser::~GOContentParser() {
    // A path that was built but never painted is dropped.
    delete fSubPath;
    delete fPath;
}

// --- operands ---

void GOContentParser::PushKind(OperandKind kind) { fKinds.push_back(kind); }

void GOContentParser::PushNumber(double value) {
    if (static_cast<int32_t>(fKinds.size()) > kMaxOperands) {
        fContent->AddProblemCode(kProblemOperandsDropped);
        return;
    }
    fNumbers.push_back(value);
    PushKind(kKindNumber);
}

void GOContentParser::PushString(const GBuffer& value) {
    if (static_cast<int32_t>(fKinds.size()) > kMaxOperands) {
        fContent->AddProblemCode(kProblemOperandsDropped);
        return;
    }
    fStrings.push_back(value);
    PushKind(kKindString);
}

void GOContentParser::CheckOperands(int32_t numbers, int32_t strings) const {
    if (static_cast<int32_t>(fNumbers.size()) < numbers || static_cast<int32_t>(fStrings.size()) < strings)
        throw GOSimpleException(1110000);
}

double GOContentParser::PopNumber() {
    if (fNumbers.empty()) throw GOSimpleException(1110000);
    const double value = fNumbers.back();
    fNumbers.pop_back();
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
    for (size_t i = 0, j = out.size(); i + 1 < j; ++i, --j) std::swap(out[i], out[j - 1]);
}

// An array operand: strings and numbers up to "]"; anything else, the end
// of the data included, is an unterminated array.
void GOContentParser::ReadArray() {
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

void GOContentParser::AddClip(GOClippingObject* clip) { CurrentState().AddClip(clip); }

void GOContentParser::SkippedElement() { fContent->AddProblemCode(kProblemElementSkipped); }

void GOContentParser::Unknown(const GBuffer& keyword) {
    fContent->AddProblemCode(kProblemUnknownOperator);
    if (fCompatibilityDepth == 0) throw GOSimpleException(1110005);
    AppendObject(new GOUnknownObject(keyword));
}

// --- colour ---

void GOContentParser::SetColor(bool fill, int32_t components) {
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
    GOColorValue* value = new GOColorNValue(components);
    if (fill)
        CurrentState().SetFillColorValue(value);
    else
        CurrentState().SetStrokeColorValue(value);
}

void GOContentParser::SetColorSpace(bool fill) {
    CheckOperands(0, 1);
    const GBuffer name = PopString();
    GOColorSpaceResource* space = fManager ? fManager->GetColorSpaceForOperand(name) : nullptr;
    if (!space) return;  // a Pattern space: the colour comes with "scn"
    GOColorValue* value = space->CreateDefaultValue();
    const GOColorSpec color(space, value);
    if (fill)
        CurrentState().SetFillColor(color);
    else
        CurrentState().SetStrokeColor(color);
}

// --- elements of other kinds ---
// Each kind of element is made in one place below. Until a kind can be
// read, its operands are taken and the content records that an element
// was skipped, so that it is never taken for complete.

GOSubPath* GOContentParser::CurrentSubPath() {
    if (!fSubPath) fSubPath = new GOSubPath();
    return fSubPath;
}

// After a closed sub-path a segment starts a new one at the start point.
void GOContentParser::ImplicitMoveTo() {
    if (!fSubPathClosed) return;
    CurrentSubPath()->MoveTo(fCurrentPoint);
    fSubPathClosed = false;
}

void GOContentParser::FinishSubPath() {
    if (!fSubPath) return;
    if (!fPath) fPath = new GOPath();
    GOSubPath* done = fSubPath;
    fSubPath = nullptr;
    fPath->AppendSubPath(done);
}

void GOContentParser::PathSegment(int32_t token) {
    using Point = GPointBase<double>;
    const int32_t count = token == kGOTokc ? 6 : (token == kGOTokv || token == kGOToky || token == kGOTokre) ? 4 : 2;
    CheckOperands(count, 0);
    double v[6] = {0, 0, 0, 0, 0, 0};
    for (int32_t i = count - 1; i >= 0; --i) v[i] = PopNumber();
    switch (token) {
    case kGOTokm:
        FinishSubPath();
        fCurrentPoint = Point(v[0], v[1]);
        CurrentSubPath()->MoveTo(fCurrentPoint);
        fSubPathClosed = false;
        return;
    case kGOTokl:
        ImplicitMoveTo();
        fCurrentPoint = Point(v[0], v[1]);
        CurrentSubPath()->LineTo(fCurrentPoint);
        return;
    case kGOTokc:
        ImplicitMoveTo();
        fCurrentPoint = Point(v[4], v[5]);
        CurrentSubPath()->CurveTo(Point(v[0], v[1]), Point(v[2], v[3]), fCurrentPoint);
        return;
    case kGOTokv:
        ImplicitMoveTo();
        fCurrentPoint = Point(v[2], v[3]);
        CurrentSubPath()->CurveToV(Point(v[0], v[1]), fCurrentPoint);
        return;
    case kGOToky:
        ImplicitMoveTo();
        fCurrentPoint = Point(v[2], v[3]);
        CurrentSubPath()->CurveToY(Point(v[0], v[1]), fCurrentPoint);
        return;
    default: {  // re
        FinishSubPath();
        fCurrentPoint = Point(v[0], v[1]);
        CurrentSubPath()->SetRectangle(fCurrentPoint, Point(v[2], v[3]));
        FinishSubPath();
        fSubPathClosed = true;
        return;
    }
    }
}

void GOContentParser::ClosePath() {
    if (fSubPathClosed || !fSubPath) return;
    fSubPath->GetStartPoint(fCurrentPoint);
    fSubPath->Close();
    FinishSubPath();
    fSubPathClosed = true;
}

namespace {

// A sub-path of a single moveto.
bool GOParserLoneMoveTo(const GOSubPath* sub) {
    const GPathBuffer& data = sub->GetPathData();
    GPathBuffer::Iterator it(data);
    if (!it.Next() || it.Kind() != GPathBuffer::kMoveTo) return false;
    return !it.Next();
}

// Trailing lone movetos go; the first sub-path always stays.
void GOParserRemoveLoneMoveTos(GOPathBase& path) {
    for (int32_t i = path.GetSubPathCount() - 1; i > 0 && GOParserLoneMoveTo(path.GetSubPath(i)); --i)
        path.DeleteSubPathAt(i);
}

// Nothing to paint with a butt or square cap: a rectangle of no extent, or
// a sub-path all of whose points up to its first closing are its start.
bool GOParserDegenerate(const GOSubPath* sub) {
    GPathBuffer::Iterator it(sub->GetPathData());
    bool first = true;
    GPointBase<double> start;
    while (it.Next()) {
        const int32_t kind = it.Kind();
        if (kind == GPathBuffer::kRect) return it.Operand(2) == 0 && it.Operand(3) == 0;
        if (kind == GPathBuffer::kClose) break;
        for (int32_t i = 0; i < it.OperandCount() / 2; ++i) {
            const GPointBase<double> p = it.Point(i);
            if (first) {
                start = p;
                first = false;
            } else if (p.x != start.x || p.y != start.y) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void GOContentParser::PaintPath() {
    FinishSubPath();
    if (!fPath) return;  // a pending clip waits for the next painted path
    GOPath* path = fPath;
    fPath = nullptr;
    const int32_t clipRule = fPendingClip;
    fPendingClip = 0;
    GOGraphicsState& gs = CurrentState();
    GOClipPath* clip = nullptr;
    if (clipRule != 0) {
        clip = new GOClipPath(*path);
        GOParserRemoveLoneMoveTos(*clip);
        clip->SetFillRule(clipRule);
        clip->SetMatrixState(gs.GetMatrixState());
    }
    bool keep = clipRule == 0 || gs.IsStroked() || gs.IsFilled();
    if (keep) {
        path->SetGraphicsState(gs);
        if (gs.IsFilled()) {
            GOParserRemoveLoneMoveTos(*path);
        } else if (gs.GetLineCap() != 1) {
            for (int32_t i = path->GetSubPathCount() - 1; i >= 0; --i)
                if (GOParserDegenerate(path->GetSubPath(i))) path->DeleteSubPathAt(i);
        }
        keep = path->GetSubPathCount() > 0;
    }
    if (keep)
        AppendObject(path);
    else
        delete path;
    if (clip) {
        clip->AddRef();
        AddClip(clip);
        clip->Release();
    }
}

void GOContentParser::ApplyExtGState(const GBuffer&) { SkippedElement(); }

void GOContentParser::MakeXObjectElement(const GBuffer&) { SkippedElement(); }

void GOContentParser::MakeShading(const GBuffer&) { SkippedElement(); }

void GOContentParser::MakeInlinePS(const GBuffer&) { SkippedElement(); }

void GOContentParser::MakeInlineImage() {
    SkipInlineImage();
    SkippedElement();
}

void GOContentParser::MakeMark(const GBuffer&, bool) { SkippedElement(); }

void GOContentParser::OpenMarkedContent(const GBuffer&, bool) {
    if (fMarkedDepth >= kMaxMarkedDepth) throw GOSimpleException(1110006);
    ++fMarkedDepth;
    SkippedElement();
}

void GOContentParser::CloseMarkedContent() {
    if (fMarkedDepth > 0) --fMarkedDepth;
}

void GOContentParser::MakeCompatibilityMark(bool begin) {
    if (begin)
        ++fCompatibilityDepth;
    else if (fCompatibilityDepth > 0)
        --fCompatibilityDepth;
}

// --- inline objects ---

void GOContentParser::SkipInlineDict() {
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
        fHaveInlineDict = true;
        return;
    case kGOTokq:
        if (static_cast<int32_t>(fStates.size()) > kMaxStateDepth) throw GOSimpleException(1110006);
        fStates.push_back(gs);
        fTextClip.push_back(fTextClip.back());
        if (static_cast<int32_t>(fStates.size()) - 1 > kWarnStateDepth) fContent->AddProblemCode(kProblemDeepNesting);
        return;
    case kGOTokQ:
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
        matrix.Concat(gs.GetMatrix());
        gs.SetMatrix(matrix);
        return;
    }
    case kGOTokgs:
        CheckOperands(0, 1);
        ApplyExtGState(PopString());
        return;
    case kGOToki:
        CheckOperands(1, 0);
        gs.SetFlatness(PopNumber());
        return;
    case kGOTokJ:
    case kGOTokj: {
        CheckOperands(1, 0);
        const double v = PopNumber();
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
        const double phase = PopNumber();
        if (!TopIsArrayEnd()) throw GOSimpleException(1110000);
        std::vector<ArrayItem> items;
        PopArray(items);
        GTable<double> dashes;
        for (const auto& item : items) {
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
    case kGOTokc:
    case kGOTokv:
    case kGOToky:
    case kGOTokre:
        PathSegment(token);
        return;
    case kGOTokh:
        ClosePath();
        return;
    case kGOTokW:
    case kGOTokWStar:
        fPendingClip = token == kGOTokW ? 2 : 1;
        return;
    case kGOToks:
    case kGOTokbStar:
    case kGOTokb:
    case kGOTokn:
    case kGOTokfStar:
    case kGOTokf:
    case kGOTokS:
    case kGOTokBStar:
    case kGOTokB: {
        if (token == kGOToks || token == kGOTokb || token == kGOTokbStar) ClosePath();
        const bool stroke = token == kGOToks || token == kGOTokb || token == kGOTokbStar || token == kGOTokS ||
                            token == kGOTokB || token == kGOTokBStar;
        const int32_t fill = (token == kGOTokbStar || token == kGOTokfStar || token == kGOTokBStar) ? 1
                             : (token == kGOTokb || token == kGOTokf || token == kGOTokB) ? 2 : 0;
        gs.SetStroked(stroke);
        gs.SetFillType(fill);
        PaintPath();
        return;
    }
    case kGOTokBT:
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
        if (!font) throw GOSimpleException(1111003);
        gs.SetFont(dynamic_cast<GOFontResource*>(font));
        return;
    }
    case kGOTokTr: {
        CheckOperands(1, 0);
        const double v = PopNumber();
        if (v < 0 || v >= 8) return;
        const int32_t mode = static_cast<int32_t>(v);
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
        if (auto* glyph = dynamic_cast<GOType3GlyphContent*>(fContent)) {
            glyph->SetGlyphWidth(v[0]);
            if (token == kGOTokd1) {
                if (v[4] < v[2]) std::swap(v[2], v[4]);
                if (v[5] < v[3]) std::swap(v[3], v[5]);
                glyph->SetGlyphBox(v[2], v[3], v[4], v[5]);
            }
        }
        return;
    }
    case kGOTokDo:
        CheckOperands(0, 1);
        MakeXObjectElement(PopString());
        return;
    case kGOToksh:
        CheckOperands(0, 1);
        MakeShading(PopString());
        return;
    case kGOTokPS:
        CheckOperands(0, 1);
        MakeInlinePS(PopString());
        return;
    case kGOTokBI:
        MakeInlineImage();
        return;
    case kGOTokEI:
        return;
    case kGOTokMP:
        CheckOperands(0, 1);
        MakeMark(PopString(), false);
        return;
    case kGOTokDP:
    case kGOTokBDC: {
        // The property list: the inline dictionary read last, or else a
        // Properties resource name on the stack.
        CheckOperands(0, fHaveInlineDict ? 1 : 2);
        if (!fHaveInlineDict) PopString();
        fHaveInlineDict = false;
        if (token == kGOTokDP)
            MakeMark(PopString(), true);
        else
            OpenMarkedContent(PopString(), true);
        return;
    }
    case kGOTokBMC:
        CheckOperands(0, 1);
        OpenMarkedContent(PopString(), false);
        return;
    case kGOTokEMC:
        CloseMarkedContent();
        return;
    case kGOTokBX:
        MakeCompatibilityMark(true);
        return;
    case kGOTokEX:
        MakeCompatibilityMark(false);
        return;
    case kGOTokArrayEnd:
        Unknown(GBuffer("]"));
        return;
    case kGOTokDictEnd:
        Unknown(GBuffer(">>"));
        return;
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
    content.SetLoaded(false);
    GOGraphicsState initial(GOGraphicsState::GetDefault());
    if (GOContainer* owner = content.GetOwner()) owner->GetInitialGraphicsState(initial);
    fStates.assign(1, initial);
    fTextClip.assign(1, false);
    fLexer = &lexer;
    GOSimpleTextParser textParser(*this, lexer);
    fTextParser = &textParser;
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
    if (fInText) textParser.FinishText();
    // A content that lost bytes of a stream is not complete: it must not be
    // written back as if it were.
    if (!lexer.GetWarnings().Contains(kGOLexWarnStreamUnreadable)) content.SetLoaded(true);
}
