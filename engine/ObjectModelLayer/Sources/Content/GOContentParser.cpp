#include "GOContentParser.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "GAArray.h"
#include "GABool.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANull.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GOBeginCompatibility.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOEndCompatibility.h"
#include "GOExtGStateResource.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOProcessOnceContent.h"
#include "GOPropertiesResource.h"
#include "GOReplaceWithDefaultCS.h"
#include "GOCheckForDeviceCS.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOTilingColorSpace.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GOXObject.h"
#include "GProgressStep.h"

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
            for (int32_t code : {kGOLexWarnUnterminatedString, kGOLexWarnIntegerOverflow, kGOLexWarnLongString,
                                 kGOLexWarnLongName, kGOLexWarnStreamUnreadable, kGOLexWarnLargeReal,
                                 kGOLexWarnHugeReal, kGOLexWarnVeryLongString})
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
    DropMarkedContent();
}

void GOContentParser::PushState() {
    if (static_cast<int32_t>(fStates.size()) > kMaxStateDepth) throw GOSimpleException(1110006);
    fStates.push_back(fStates.back());
    fColorModes.push_back(fColorModes.back());
    if (static_cast<int32_t>(fStates.size()) - 1 > kWarnStateDepth) fContent->AddProblemCode(kProblemDeepNesting);
}

// The content's DefaultCMYK, DefaultRGB and DefaultGray take the place of
// the device spaces they stand for; a default that is itself the device
// space of its family changes nothing.
std::unique_ptr<GOReplaceWithDefaultCS> GOContentParser::MakeDefaultReplacer() {
    if (!fManager) return nullptr;
    GSharedObject<GOColorSpaceResource> cmyk(fManager->GetDefaultCMYK());
    GSharedObject<GOColorSpaceResource> rgb(fManager->GetDefaultRGB());
    GSharedObject<GOColorSpaceResource> gray(fManager->GetDefaultGray());
    GODropDeviceTypedDefaults(cmyk, rgb, gray);
    if (!cmyk && !rgb && !gray) return nullptr;
    return std::unique_ptr<GOReplaceWithDefaultCS>(
        new GOReplaceWithDefaultCS(cmyk.Get(), rgb.Get(), gray.Get(), fManager->GetDocument()));
}

void GOContentParser::ApplyDefaultColorSpaces() {
    std::unique_ptr<GOReplaceWithDefaultCS> replace(MakeDefaultReplacer());
    if (!replace) return;
    GProgressStep step(0);
    fContent->Accept(*replace);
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
        throw GOSimpleException(kMissingOperandsMessage);
}

double GOContentParser::PopNumber() {
    if (fNumbers.empty()) throw GOSimpleException(kMissingOperandsMessage);
    const double value = fNumbers.back();
    fNumbers.pop_back();
    if (fKinds.size() > 1) fKinds.pop_back();
    return value;
}

GBuffer GOContentParser::PopString() {
    if (fStrings.empty()) throw GOSimpleException(kMissingOperandsMessage);
    GBuffer value = fStrings.back();
    fStrings.pop_back();
    if (fKinds.size() > 1) fKinds.pop_back();
    return value;
}

void GOContentParser::PopArray(std::vector<ArrayItem>& out) {
    out.clear();
    if (!TopIsArrayEnd()) throw GOSimpleException(kMissingOperandsMessage);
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

void GOContentParser::AppendObject(GOContentObject* object) {
    // In one pass the visitor meets each object as it is appended: the
    // default spaces must be in place by then.
    if (fOnePassDefaults && fTarget == fContent) {
        std::unique_ptr<GOContentObject> owned(object);
        object->Accept(*fOnePassDefaults);
        owned.release();
    }
    fTarget->Append(object);
    if (++fAppended > kProgressEvery) {
        // Lets the progress centre report and cancel.
        GProgressStep step(0);
        fAppended = 0;
    }
}

void GOContentParser::AddClip(GOClippingObject* clip) {
    GSharedObject<GOClippingObject> held(clip);
    if (!fPendingSequences.empty()) {
        fPendingSequences.back()->Add(clip);
        return;
    }
    auto* sequence = clip->GetTypeSet().Intersects(GOTypeSet(GOMarkedClipSequence::kKind))
                         ? static_cast<GOMarkedClipSequence*>(clip)
                         : nullptr;
    if (!sequence || clip->HasClipping()) {
        CurrentState().AddClip(clip);
        return;
    }
    // Marks only: the section becomes content.
    AppendObject(GOConvertMarkedSequence(*sequence, CurrentState(), fLayerCounter, GOContext::CurrentDocument()));
}

// Readers pass over a keyword they do not know, in compatibility sections
// or not; the content keeps it as an unknown object, which paints nothing.
void GOContentParser::Unknown(const GBuffer& keyword) {
    fContent->AddProblemCode(kProblemUnknownOperator);
    AppendObject(new GOUnknownObject(keyword));
}

// Readers pass over an operator that lacks its operands and go on with an
// empty stack: the operator changes nothing, and what lay on the stack for
// it is not left for the next one.
void GOContentParser::PassOverOperator() {
    fContent->AddProblemCode(kProblemOperandsMissing);
    fNumbers.clear();
    fStrings.clear();
    fKinds.assign(1, kKindBottom);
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
    ColorMode& mode = fColorModes.back();
    if (fill) {
        CurrentState().SetFillColor(color);
        mode.fillPatternPending = false;
    } else {
        CurrentState().SetStrokeColor(color);
        mode.strokePatternPending = false;
    }
}

namespace {

// Runs `step`, an object-layer operation on inline objects; its failure
// becomes the parser's message `failure`.
template <class Step>
void GOParserObjectLayer(int32_t failure, Step step) {
    try {
        step();
    } catch (const GOException&) {
        throw;
    } catch (const GAException&) {
        throw GOSimpleException(failure);
    }
}

// The numbers on top of the stack, above the nearest other entry.
int32_t GOParserTopNumbers(const std::vector<int8_t>& kinds, int8_t numberKind) {
    int32_t count = 0;
    for (size_t i = kinds.size(); i > 1 && kinds[i - 1] == numberKind; --i) ++count;
    return count;
}

}  // namespace

void GOContentParser::SetColorN(bool fill, bool patterns) {
    ColorMode& mode = fColorModes.back();
    const bool pattern = patterns && (fill ? mode.fillPatternPending : mode.strokePatternPending);
    GSharedObject<GOColorSpaceResource> space;
    if (pattern) {
        CheckOperands(0, 1);
        const GBuffer name = PopString();
        if (!fManager) throw GOSimpleException(1111006);
        GOResource* found = fManager->GetPatternColorSpace(name, (fill ? mode.fillBase : mode.strokeBase).Get());
        if (!found || !found->GetTypeSet().Intersects(GOTypeSet(GOColorSpaceResource::kKind)))
            throw GOSimpleException(1111006);
        space = static_cast<GOColorSpaceResource*>(found);
        // A tiling cell starts from the state the content started from.
        GOTilingColorSpace* tiling = nullptr;
        if (found->GetTypeSet().Intersects(GOTypeSet(GOTilingColorSpace::kKind)))
            tiling = static_cast<GOTilingColorSpace*>(found);
        else if (found->GetTypeSet().Intersects(GOTypeSet(GOUncoloredTilingColorSpace::kKind)))
            tiling = static_cast<GOUncoloredTilingColorSpace*>(found)->GetPattern();
        if (tiling) tiling->SetInitialGraphicsState(fInitialState);
    } else {
        CheckOperands(1, 0);
    }
    const int32_t count = GOParserTopNumbers(fKinds, kKindNumber);
    if (!pattern && count == 0) throw GOSimpleException(kMissingOperandsMessage);
    GOColorValue* value = nullptr;
    if (count > 0) {
        std::vector<double> values(static_cast<size_t>(count));
        for (int32_t i = count - 1; i >= 0; --i) values[static_cast<size_t>(i)] = PopNumber();
        GTable<double> components;
        components.Reserve(count);
        for (double v : values) components.Append(v);
        value = new GOColorNValue(components);
    }
    if (pattern) {
        const GOColorSpec color(space.Get(), value);
        if (fill)
            CurrentState().SetFillColor(color);
        else
            CurrentState().SetStrokeColor(color);
    } else if (fill) {
        CurrentState().SetFillColorValue(value);
    } else {
        CurrentState().SetStrokeColorValue(value);
    }
}

void GOContentParser::SetColorSpace(bool fill) {
    CheckOperands(0, 1);
    const GBuffer name = PopString();
    GOColorSpaceResource* space = fManager ? fManager->GetColorSpaceForOperand(name) : nullptr;
    ColorMode& mode = fColorModes.back();
    if (!space) {
        // A Pattern space: the pattern comes with "scn"/"SCN".
        GOColorSpaceResource* base = fManager ? fManager->GetPatternSpace() : nullptr;
        if (fill) {
            mode.fillPatternPending = true;
            mode.fillBase = base;
        } else {
            mode.strokePatternPending = true;
            mode.strokeBase = base;
        }
        return;
    }
    GOColorValue* value = space->CreateDefaultValue();
    const GOColorSpec color(space, value);
    if (fill) {
        CurrentState().SetFillColor(color);
        mode.fillPatternPending = false;
    } else {
        CurrentState().SetStrokeColor(color);
        mode.strokePatternPending = false;
    }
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

void GOContentParser::ApplyExtGState(const GBuffer& name) {
    GOResource* found = fManager ? fManager->GetExtGState(name) : nullptr;
    if (!found || !found->GetTypeSet().Intersects(GOTypeSet(GOExtGStateResource::kKind)))
        throw GOSimpleException(1111000);
    static_cast<GOExtGStateResource*>(found)->ApplyTo(CurrentState());
}

void GOContentParser::MakeXObjectElement(const GBuffer& name) {
    FlushPendingSequences();
    // An XObject of which no element can be made is as good as missing.
    std::unique_ptr<GOXObject> element;
    try {
        if (fManager) element.reset(fManager->CreateXObjectElement(name));
    } catch (const GOSimpleException& e) {
        // An entry that is no stream places nothing: readers pass it over.
        if (e.GetID() != 1111002 || !fManager->NamesNoStreamXObject(name)) throw;
        fContent->AddProblemCode(kProblemXObjectNoStream);
        return;
    }
    if (!element) throw GOSimpleException(1111002);
    // A clip the form leaves pending waits, as other readers have it, for
    // the next path painted here.
    int32_t trailingClip = 0;
    if (element->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind))) {
        auto* form = static_cast<GOForm*>(element.get());
        form->SetFullGraphicsState(CurrentState());
        if (GOFormResource* resource = form->GetFormResource()) trailingClip = resource->GetTrailingClipRule();
    } else {
        element->SetGraphicsState(CurrentState());
    }
    AppendObject(element.release());
    if (trailingClip != 0 && !fPath && fPendingClip == 0) fPendingClip = trailingClip;
}

void GOContentParser::MakeShading(const GBuffer& name) {
    FlushPendingSequences();
    GOResource* found = fManager ? fManager->GetShading(name) : nullptr;
    if (!found || !found->GetTypeSet().Intersects(GOTypeSet(GOShadingResource::kKind)))
        throw GOSimpleException(1111005);
    std::unique_ptr<GOShading> element(new GOShading(static_cast<GOShadingResource*>(found)));
    element->SetGraphicsState(CurrentState());
    AppendObject(element.release());
}

void GOContentParser::MakeInlinePS(const GBuffer& bytes) {
    FlushPendingSequences();
    AppendObject(new GOInlinePS(bytes));
}

namespace {

// The image itself knows device names and arrays only: a name of a colour
// space in the content's resources is resolved here, so that the image
// keeps that space (and the writer names it again).
void GOParserNamedImageSpace(GOInlineImage& image, const GADict& dict, GOResourceManager* manager) {
    if (!manager || image.IsImageMask()) return;
    GAObject value;
    dict.Get(value, GName("ColorSpace"));
    if (!value.IsValid() || value.GetType() == kGANull) dict.Get(value, GName("CS"));
    if (value.GetType() != kGAName || image.GetColorSpace()) return;
    GBuffer name;
    GAName(value).GetString(name);
    if (GOColorSpaceResource* space = manager->GetColorSpace(name, false, true)) image.SetColorSpace(space);
}

}  // namespace

void GOContentParser::MakeInlineImage() {
    FlushPendingSequences();
    std::unique_ptr<GOInlineImage> image(new GOInlineImage());
    ParseInlineImage(*image);
    AppendObject(image.release());
}

// --- marked content ---

int32_t GOContentParser::MarkedDepth() const {
    return static_cast<int32_t>(fPendingSequences.size() + fOpenContainers.size()) +
           (fTextParser ? fTextParser->GetOpenSequenceCount() : 0);
}

GOMarkedClipSequence* GOContentParser::MakeSequence(bool point, bool withProperties) {
    if (!withProperties) {
        CheckOperands(0, 1);
        return new GOMarkedClipSequence(PopString(), point);
    }
    // The property list: the inline dictionary read last, or else a
    // Properties resource named on the stack.
    if (fHaveInlineDict) {
        CheckOperands(0, 1);
        const GADict properties = fInlineDict;
        fInlineDict = GADict();
        fHaveInlineDict = false;
        return new GOMarkedClipSequence(PopString(), properties, point);
    }
    CheckOperands(0, 2);
    const GBuffer name = PopString();
    GOResource* found = nullptr;
    try {
        if (fManager) found = fManager->GetProperties(name);
    } catch (const GOSimpleException& e) {
        if (e.GetID() != kMissingPropertiesMessage) throw;
    }
    if (!found || !found->GetTypeSet().Intersects(GOTypeSet(GOPropertiesResource::kKind))) {
        // Readers keep the marked content of a property list the resources
        // lack, with no properties; the content records the name, so that
        // the missing resource is reported once.
        fContent->AddProblemCode(kProblemPropertiesMissing);
        fContent->AddMissingProperties(name);
        const GADoc doc = fManager ? fManager->GetDocument() : fDocument;
        if (!doc.IsValid()) return new GOMarkedClipSequence(PopString(), point);
        return new GOMarkedClipSequence(PopString(), GADict(doc, kGAInline), point);
    }
    return new GOMarkedClipSequence(PopString(), static_cast<GOPropertiesResource*>(found), point);
}

bool GOContentParser::DropsTagThatIsNoName(bool withProperties) {
    const bool namedProperties = withProperties && !fHaveInlineDict;
    const size_t tag = fKinds.size() - (namedProperties ? 2 : 1);
    if (tag < 1 || tag >= fKinds.size() || fKinds[tag] != kKindNumber) return false;
    if (namedProperties && fKinds.back() == kKindString) PopString();
    PopNumber();
    if (withProperties && fHaveInlineDict) {
        fInlineDict = GADict();
        fHaveInlineDict = false;
    }
    fContent->AddProblemCode(kProblemMarkedTagNoName);
    return true;
}

void GOContentParser::MarkPoint(bool withProperties) {
    if (DropsTagThatIsNoName(withProperties)) return;
    GSharedObject<GOMarkedClipSequence> point(MakeSequence(true, withProperties));
    if (fInText) {
        fTextParser->HandleMarkedSequence(point.Get());
    } else if (!fPendingSequences.empty()) {
        fPendingSequences.back()->Add(point.Get());
    } else {
        AppendObject(GOMarkedSequenceToMark(*point));
    }
}

void GOContentParser::OpenMarkedContent(bool withProperties) {
    if (MarkedDepth() >= kMaxMarkedDepth) throw GOSimpleException(1110006);
    if (DropsTagThatIsNoName(withProperties)) {
        fDroppedSections.push_back(MarkedDepth());
        return;
    }
    GOMarkedClipSequence* sequence = MakeSequence(false, withProperties);
    if (fInText) {
        GSharedObject<GOMarkedClipSequence> held(sequence);
        fTextParser->HandleMarkedSequence(sequence);
    } else {
        TakeSequence(sequence);
    }
}

void GOContentParser::TakeSequence(GOMarkedClipSequence* sequence) {
    fPendingSequences.reserve(fPendingSequences.size() + 1);
    sequence->AddRef();
    fPendingSequences.push_back(sequence);
}

void GOContentParser::FlushPendingSequences() {
    if (fPendingSequences.empty()) return;
    std::vector<GOMarkedClipSequence*> pending;
    pending.swap(fPendingSequences);
    size_t done = 0;
    try {
        for (; done < pending.size(); ++done) {
            std::unique_ptr<GOContentObject> made(GOConvertMarkedSequence(*pending[done], CurrentState(), fLayerCounter,
                                                                         GOContext::CurrentDocument()));
            auto* container = dynamic_cast<GOMarkedContainer*>(made.get());
            if (!container) {
                // A point never waits among the sections; kept as content all the same.
                AppendObject(made.release());
            } else {
                fOpenContainers.reserve(fOpenContainers.size() + 1);
                fSavedTargets.reserve(fSavedTargets.size() + 1);
                made.release();
                fOpenContainers.push_back(container);
                fSavedTargets.push_back(fTarget);
                container->SetParent(fTarget);
                fTarget = container->GetContent();
            }
            pending[done]->Release();
            pending[done] = nullptr;
        }
    } catch (...) {
        for (size_t i = done; i < pending.size(); ++i)
            if (pending[i]) pending[i]->Release();
        throw;
    }
}

void GOContentParser::CloseContainer() {
    GOMarkedContainer* container = fOpenContainers.back();
    fOpenContainers.pop_back();
    fTarget = fSavedTargets.back();
    fSavedTargets.pop_back();
    AppendObject(container);
}

void GOContentParser::CloseMarkedContent() {
    if (!fPendingSequences.empty()) {
        GOMarkedClipSequence* last = fPendingSequences.back();
        if (fPendingSequences.size() == 1 && !last->HasClipping()) {
            FlushPendingSequences();
            CloseContainer();
            return;
        }
        fPendingSequences.pop_back();
        GSharedObject<GOMarkedClipSequence> held(last);
        last->Release();
        AddClip(last);
        return;
    }
    if (!fOpenContainers.empty()) CloseContainer();
}

bool GOContentParser::ClosesDroppedSection() {
    if (fDroppedSections.empty() || fDroppedSections.back() != MarkedDepth()) return false;
    fDroppedSections.pop_back();
    return true;
}

void GOContentParser::DropMarkedContent() {
    for (GOMarkedClipSequence* sequence : fPendingSequences) sequence->Release();
    fPendingSequences.clear();
    // Containers never appended belong to nobody else.
    for (GOMarkedContainer* container : fOpenContainers) delete container;
    fOpenContainers.clear();
    fSavedTargets.clear();
}

void GOContentParser::MakeCompatibilityMark(bool begin) {
    if (!begin && fCompatibilityDepth == 0) return;
    FlushPendingSequences();
    if (begin) {
        AppendObject(new GOBeginCompatibility());
        ++fCompatibilityDepth;
    } else {
        AppendObject(new GOEndCompatibility());
        --fCompatibilityDepth;
    }
}

// --- inline objects ---

bool GOContentParser::InlineValue(int32_t token, const GADoc& doc, int32_t depth, int32_t failure, GAObject& out) {
    bool isValue = true;
    GOParserObjectLayer(failure, [&] {
        switch (token) {
        case kGOTokName:
            out = GAName(doc, fLexer->GetName(), kGAInline);
            break;
        case kGOTokString: {
            GAString string(doc, fLexer->GetString(), kGAInline);
            if (fLexer->IsHexString()) string.SetHex(true);
            out = string;
            break;
        }
        case kGOTokInteger:
            out = GANumber(doc, fLexer->GetInteger(), kGAInline);
            break;
        case kGOTokReal:
            out = GANumber(doc, fLexer->GetReal(), kGAInline);
            break;
        case kGOTokTrue:
        case kGOTokFalse:
            out = GABool(doc, token == kGOTokTrue, kGAInline);
            break;
        case kGOTokArrayBegin:
            out = ParseInlineArray(doc, depth + 1);
            break;
        case kGOTokDictBegin:
            out = ParseInlineDict(doc, depth + 1);
            break;
        default:
            isValue = false;
        }
    });
    return isValue;
}

// The object that "number generation R" names inside an inline object,
// which content has no syntax for but files write: the document's object of
// that number (null when the document has none), as other readers take it.
// A name, number or boolean is copied into `doc`, so that it reads as one
// written in place (an inline image's colour space named so, say); an
// object of another kind stays a reference, which only a dictionary of the
// content's own document can hold (an inline image's is of none: there it
// is left out).
GAObject GOContentParser::InlineReference(const GADoc& doc, int32_t number, int32_t failure) {
    GAObject object;
    if (number <= 0) return object;
    GOParserObjectLayer(failure, [&] {
        const GADoc source = fManager ? fManager->GetDocument() : fDocument;
        if (!source.IsValid()) return;
        try {
            source.GetObject(object, number);
        } catch (const GAException&) {
            // A number the file has no object of: nothing.
            object = GAObject();
            return;
        }
        switch (object.GetType()) {
        case kGAName: {
            GBuffer text;
            GAName(object).GetString(text);
            object = GAName(doc, text, kGAInline);
            break;
        }
        case kGANumber:
            object = GANumber(doc, GANumber(object).GetValue(), kGAInline);
            break;
        case kGABool:
            object = GABool(doc, GABool(object).GetValue(), kGAInline);
            break;
        default:
            if (source.GetObjectImp() != doc.GetObjectImp()) object = GAObject();
            break;
        }
    });
    return object;
}

// The reference as the value under `key` of `dict`; a reference to
// nothing leaves the key out.
void GOContentParser::PutInlineReference(const GADict& dict, const GName& key, int32_t number, int32_t failure) {
    const GAObject object = InlineReference(dict.GetDoc(), number, failure);
    GOParserObjectLayer(failure, [&] {
        if (!object.IsValid() || object.GetType() == kGANull)
            dict.Remove(key);
        else
            dict.Put(key, object);
    });
}

// Elements up to "]"; a keyword, a stray ">>" or the end of the data is no
// element, and nesting is bounded. Two integers and the keyword "R" are a
// reference (InlineReference).
GAArray GOContentParser::ParseInlineArray(const GADoc& doc, int32_t depth) {
    if (depth > kMaxInlineDepth) throw GOSimpleException(1110001);
    GAArray array;
    GOParserObjectLayer(1110001, [&] { array = GAArray(doc, kGAInline); });
    // How many integers were appended last, and the last two of them.
    int32_t integers = 0;
    int32_t previous = 0, latest = 0;
    for (;;) {
        const int32_t token = fLexer->NextToken();
        if (token == kGOTokArrayEnd) return array;
        if (token == kGOTokUnknown && integers >= 2) {
            const GAObject object = InlineReference(doc, previous, 1110001);
            GOParserObjectLayer(1110001, [&] {
                array.RemoveAt(array.GetCount() - 1);
                array.RemoveAt(array.GetCount() - 1);
                array.Append(object);
            });
            integers = 0;
            continue;
        }
        GAObject item;
        if (token != kGOTokNull && !InlineValue(token, doc, depth, 1110001, item)) throw GOSimpleException(1110001);
        if (token == kGOTokInteger) {
            ++integers;
            previous = latest;
            latest = fLexer->GetInteger();
        } else {
            integers = 0;
        }
        GOParserObjectLayer(1110001, [&] { array.Append(item); });
    }
}

// Pairs up to ">>": a key that is no name, a keyword, a stray "]" or the end
// of the data fails; a ">>" where a value belongs ends the dictionary, and a
// null value leaves its key out. An integer value followed by an integer
// and the keyword "R" is a reference (InlineReference).
GADict GOContentParser::ParseInlineDict(const GADoc& doc, int32_t depth) {
    if (depth > kMaxInlineDepth) throw GOSimpleException(1110002);
    GADict dict;
    GOParserObjectLayer(1110002, [&] { dict = GADict(doc, kGAInline); });
    GName last("");
    int32_t number = -1;  // the last value when it was an integer
    for (;;) {
        int32_t token = fLexer->NextToken();
        if (token == kGOTokDictEnd) return dict;
        if (token == kGOTokInteger && number >= 0) {
            if (fLexer->NextToken() != kGOTokUnknown) throw GOSimpleException(1110002);
            PutInlineReference(dict, last, number, 1110002);
            number = -1;
            continue;
        }
        number = -1;
        if (token != kGOTokName) throw GOSimpleException(1110002);
        const GName key(fLexer->GetName());
        token = fLexer->NextToken();
        if (token == kGOTokDictEnd) return dict;
        if (token == kGOTokNull) continue;
        GAObject value;
        if (!InlineValue(token, doc, depth, 1110002, value)) throw GOSimpleException(1110002);
        if (token == kGOTokInteger) {
            number = fLexer->GetInteger();
            last = key;
        }
        GOParserObjectLayer(1110002, [&] { dict.Put(key, value); });
    }
}

namespace {

// The encodings whose data begin right after "ID", white space included.
bool GOParserIsAsciiFilter(const GAObject& name) {
    if (name.GetType() != kGAName) return false;
    const GAName text(name);
    for (const char* ascii : {"ASCIIHexDecode", "ASCII85Decode", "AHx", "A85"})
        if (text.Equals(ascii)) return true;
    return false;
}

}  // namespace

bool GOContentParser::InlineDataStartAfterID(const GADict& dict) {
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    if (!filter.IsValid() || filter.GetType() == kGANull) dict.Get(filter, GName("F"));
    if (GOParserIsAsciiFilter(filter)) return true;
    if (filter.GetType() != kGAArray) return false;
    const GAArray filters(filter);
    for (int32_t i = 0; i < filters.GetCount(); ++i) {
        GAObject item;
        filters.Get(item, i);
        if (GOParserIsAsciiFilter(item)) return true;
    }
    return false;
}

bool GOContentParser::IsInlineImageBlank(uint8_t b) {
    return b == 8 || b == 9 || b == 10 || b == 11 || b == 13 || b == 32;
}

// The image's dictionary up to "ID", then its data: every "EI" followed by
// white space or the end offers the bytes before it to the image, which
// takes them once they decode to its full size.
void GOContentParser::ParseInlineImage(GOInlineImage& image) {
    const GADict dict = image.GetDict();
    const GADoc doc = dict.GetDoc();
    // An integer value followed by an integer and "R" is a reference, as in
    // an inline dictionary.
    GName last("");
    int32_t number = -1;
    for (;;) {
        int32_t token = fLexer->NextToken();
        if (token == kGOTokID) break;
        if (token == kGOTokInteger && number >= 0) {
            token = fLexer->NextToken();
            if (token == kGOTokID) break;
            if (token != kGOTokUnknown) throw GOSimpleException(1110003);
            PutInlineReference(dict, last, number, 1110003);
            number = -1;
            continue;
        }
        number = -1;
        if (token != kGOTokName) throw GOSimpleException(1110003);
        const GName key(fLexer->GetName());
        token = fLexer->NextToken();
        if (token == kGOTokID) break;
        if (token == kGOTokEnd) throw GOSimpleException(1110003);
        GAObject value;
        if (!InlineValue(token, doc, 0, 1110003, value)) continue;
        if (token == kGOTokInteger) {
            number = fLexer->GetInteger();
            last = key;
        }
        GOParserObjectLayer(1110003, [&] { dict.Put(key, value); });
    }
    GOParserObjectLayer(1110003, [&] { GOParserNamedImageSpace(image, dict, fManager); });
    bool startsWithoutBlank = false;
    GOParserObjectLayer(1110003, [&] { startsWithoutBlank = InlineDataStartAfterID(dict); });
    if (!startsWithoutBlank) {
        const uint8_t first = fLexer->NextByte();
        if (!IsInlineImageBlank(first) && !(first == 0 && fLexer->IsAtEnd())) fLexer->StepBack();
    }
    image.SetGraphicsState(CurrentState());
    image.SetParent(fTarget);
    class Source : public GOInlineImage::DataSource {
    public:
        explicit Source(GOContentLexer& lexer) : fLexer(lexer) {}
        bool Next(uint8_t& b) override {
            b = fLexer.NextByte();
            return !(b == 0 && fLexer.IsAtEnd());
        }

    private:
        GOContentLexer& fLexer;
    } source(*fLexer);
    if (!image.ReadDataUpToEnd(source, IsInlineImageBlank, false)) throw GOSimpleException(1110003);
    // The blank before "EI" separates it from the data (ISO 32000-1 8.9.7);
    // it stays theirs only when they fall short without it. Taken in, it
    // would grow the data by one byte each time the content is written back.
    const GBuffer& data = image.GetData();
    if (data.Length() > 0 && IsInlineImageBlank(data[data.Length() - 1]))
        GOParserObjectLayer(1110003, [&] { image.AcceptData(data.Mid(0, data.Length() - 1)); });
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
        fInlineDict = ParseInlineDict(fManager ? fManager->GetDocument() : fDocument, 0);
        fHaveInlineDict = true;
        return;
    case kGOTokq:
        FlushPendingSequences();
        PushState();
        return;
    case kGOTokQ:
        FlushPendingSequences();
        if (fStates.size() > 1) {
            fStates.pop_back();
            fColorModes.pop_back();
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
        if (!TopIsArrayEnd()) throw GOSimpleException(kMissingOperandsMessage);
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
        SetColorN(token == kGOToksc || token == kGOTokscn, token == kGOTokscn || token == kGOTokSCN);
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
        if (token != kGOTokn || fPendingClip == 0) FlushPendingSequences();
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
        fColorModes.back().textClip = mode >= 4;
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
    case kGOTokDP:
        MarkPoint(token == kGOTokDP);
        return;
    case kGOTokBMC:
    case kGOTokBDC:
        OpenMarkedContent(token == kGOTokBDC);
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
    fTarget = &content;
    fInitialState = GOGraphicsState::GetDefault();
    if (GOContainer* owner = content.GetOwner()) owner->GetInitialGraphicsState(fInitialState);
    fStates.assign(1, fInitialState);
    fColorModes.assign(1, ColorMode());
    if (!streams.IsEmpty()) fDocument = streams[0].GetDoc();
    // A one-pass content keeps nothing to replace spaces in afterwards.
    const bool onePass = content.GetTypeSet().Intersects(GOTypeSet(GOProcessOnceContent::kKind));
    if (onePass) fOnePassDefaults = MakeDefaultReplacer();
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
        // Before the text parser, which would close a section of its own.
        if (token == kGOTokEMC && ClosesDroppedSection()) continue;
        try {
            if (fInText) {
                // An array operand is read here whole; like every token that
                // is no show operand it ends the text being built, so that
                // every "TJ" starts a text of its own.
                if (token == kGOTokArrayBegin)
                    textParser.FinishText();
                else if (textParser.HandleToken(token))
                    continue;
            }
            HandleToken(token);
        } catch (const GOSimpleException& e) {
            if (e.GetID() != kMissingOperandsMessage) throw;
            PassOverOperator();
        }
    }
    if (fInText) textParser.EndOfData();
    // Every marked section still open ends with the data.
    while (!fPendingSequences.empty() || !fOpenContainers.empty()) CloseMarkedContent();
    if (!onePass) ApplyDefaultColorSpaces();
    // A content that lost bytes of a stream is not complete: it must not be
    // written back as if it were.
    if (!lexer.GetWarnings().Contains(kGOLexWarnStreamUnreadable)) content.SetLoaded(true);
}
