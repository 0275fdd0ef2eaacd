#include "PdfContentReader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClipConversion.h"
#include "ClipLists.h"
#include "ColorList.h"
#include "ColorantMap.h"
#include "ColorConversions.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "Document.h"
#include "DocumentResourceRegistry.h"
#include "DummyLayer.h"
#include "EmbeddedPictureSource.h"
#include "ChangesNotifier.h"
#include "ErrorAggregator.h"
#include "ErrorLocations.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAStream.h"
#include "GException.h"
#include "GName.h"
#include "GOColorRetouchLayer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOLineState.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOPropertiesResource.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOShadingResource.h"
#include "GOText.h"
#include "GOTransparencyState.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GOVDefault.h"
#include "GTable.h"
#include "InfiniteBox.h"
#include "InlinePictureSource.h"
#include "MarkReaders.h"
#include "GOColorValue.h"
#include "GOUncoloredTilingColorSpace.h"
#include "OpiInfo.h"
#include "PathBuilder.h"
#include "PdfAction.h"
#include "PdfBindings.h"
#include "PdfClipGroups.h"
#include "PdfPageInfo.h"
#include "PdfPaintReader.h"
#include "PdfPatternReader.h"
#include "PdfPictureReader.h"
#include "PicturePaint.h"
#include "StatusReporting.h"
#include "Transparency.h"
#include "TransparencyReader.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

using KvelObj::Transformation;

const KvelSys::Core::uni16string& BeingParsedKey() {
    static const KvelSys::Core::uni16string key = u"Content::IsBeingParsed";
    return key;
}

// A Separation space of the colorant "None", or a DeviceN space of nothing
// but "None": the colour paints nothing.
bool IsNoInkSpace(GOColorSpaceResource* space) {
    if (space == nullptr) return false;
    GOSpecialColorSpace* special = nullptr;
    if (auto* separation = dynamic_cast<GOSeparationSpace*>(space))
        special = separation;
    else if (auto* deviceN = dynamic_cast<GODeviceNSpace*>(space))
        special = deviceN;
    if (special == nullptr) return false;
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    if (names.Count() == 0) return false;
    for (int32_t i = 0; i < names.Count(); ++i)
        if (BufferBytes(names[i]) != "None") return false;
    return true;
}

int32_t CapFromEngine(int32_t cap) {
    return cap == GOLineState::kRoundCap ? Strokable::kCapRound
           : cap == GOLineState::kSquareCap ? Strokable::kCapSquare
                                            : Strokable::kCapButt;
}

int32_t JoinFromEngine(int32_t join) {
    return join == GOLineState::kRoundJoin ? Strokable::kJoinRound
           : join == GOLineState::kBevelJoin ? Strokable::kJoinBevel
                                             : Strokable::kJoinMiter;
}

// Lengths past the editor's range become its largest length rather than
// failing the object.
int32_t LengthToUnits(double points) {
    if (!std::isfinite(points)) return 0;
    const double limit = 2147483647.0 * 72.0 / 72000.0 - 1.0;
    if (points > limit) points = limit;
    if (points < -limit) points = -limit;
    return PointsToUnits(points);
}

KvelObj::Compound* UnitSquare() {
    auto* compound = new KvelObj::Compound();
    compound->Append(KvelObj::MakeRectanglePath(KvelObj::Rectangle(0, 0, 1000, 1000)));
    return compound;
}

// The object numbers of the optional-content groups that the default
// configuration hides or locks.
struct LayerStates {
    std::set<uint32_t> off, locked;
    // The document has a default configuration: without one a layer's
    // printable flag keeps its default.
    bool any = false;
};

void CollectNumbers(const GADict& dict, const char* key, std::set<uint32_t>& out) {
    GAObject entry;
    dict.Get(entry, GName(key));
    if (!entry.IsValid() || entry.GetType() != kGAArray) return;
    const GAArray list(entry);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        GAObject item;
        list.Get(item, i);
        if (item.IsValid() && item.GetObjectNumber() != 0) out.insert(item.GetObjectNumber());
    }
}

LayerStates ReadLayerStates(GODocument* document) {
    LayerStates states;
    if (document == nullptr) return states;
    const std::optional<GADict> catalog = CatalogOf(*document);
    if (!catalog) return states;
    GAObject properties;
    catalog->Get(properties, GName("OCProperties"));
    if (!properties.IsValid() || properties.GetType() != kGADict) return states;
    GAObject defaults;
    GADict(properties).Get(defaults, GName("D"));
    if (!defaults.IsValid() || defaults.GetType() != kGADict) return states;
    states.any = true;
    CollectNumbers(GADict(defaults), "OFF", states.off);
    CollectNumbers(GADict(defaults), "Locked", states.locked);
    return states;
}

// Where objects go while a form, a layer or the content's top level is
// open: the group and the marked sequences open inside it.
struct Level {
    Group* group;  // null at the top level
    std::unique_ptr<MarkReaderStack> marks;
    Transformation absolute;  // of the group, or the content's initial one
    // The clips in force where the innermost open form was placed: its
    // objects lie inside that form's clipping groups already.
    ClipList outer;
};

class ProgressVisitor : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitShading(GOShading*) override { ++count; }
    void BeginMarkedContainer(GOMarkedContainer* object) override {
        ++count;
        GOVDefault::BeginMarkedContainer(object);
    }
    void VisitInlineImage(GOInlineImage*) override { ++count; }
    void VisitImage(GOImage*) override { ++count; }
    void VisitText(GOText*) override { ++count; }
    void VisitPath(GOPath*) override { ++count; }
    void BeginForm(GOForm* object) override {
        ++count;
        GOVDefault::BeginForm(object);
    }
    int64_t count = 0;

private:
    PdfContentProcessingStrategy fStrategy;
    GODefaultExHandler fHandler;
};

// Engine failures inside the walk end the element, not the walk; they are
// reported, and the content counts as read in part.
class ReportingExHandler : public GODefaultExHandler {
public:
    explicit ReportingExHandler(Content& content) : fContent(content) {}

protected:
    void Report(const GException& exception) override {
        if (const auto source = fContent.GetSource()) source->SetReadFailed(true);
        if (Document* document = fContent.GetDocument())
            document->GetErrorAggregator().Report(GExceptionWrapper(exception));
        GODefaultExHandler::Report(exception);
    }

private:
    Content& fContent;
};

class ContentVisitor : public GOVDefault {
public:
    ContentVisitor(Content& content, Document& document, ContentReadCounts& counts, ClipScores& scores)
        : fContent(content),
          fDocument(document),
          fCounts(counts),
          fScores(scores),
          fHandler(content),
          fPaints(content.GetColorList(), document),
          fTransparencies(content),
          fLayerStates(ReadLayerStates(document.GetEngineDocument())) {
        fLevels.push_back(Level{nullptr, std::make_unique<MarkReaderStack>(content), Transformation(), ClipList()});
    }
    ~ContentVisitor() override {
        // Close what the walk left open, innermost first.
        while (!fLevels.empty()) {
            fLevels.back().marks->CloseAll();
            fLevels.pop_back();
        }
    }

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void SetReporter(KvelSys::StatusReporting* reporter, int64_t steps) {
        fReporter = reporter;
        fIncrement = steps > 0 ? 20.0 / static_cast<double>(steps) : 0.0;
    }

    void VisitPath(GOPath* path) override {
        Tick();
        GuardObject([&] { ReadPath(*path); });
    }
    void VisitText(GOText* text) override {
        Tick();
        GuardObject([&] { ReadText(*text); });
    }
    void VisitImage(GOImage* image) override {
        Tick();
        GuardObject([&] { ReadImage(*image, image); });
    }
    void VisitInlineImage(GOInlineImage* image) override {
        Tick();
        GuardObject([&] { ReadImage(*image, nullptr); });
    }
    void VisitShading(GOShading* shading) override {
        Tick();
        GuardObject([&] { ReadShading(*shading); });
    }
    // Inline PostScript paints nothing the editor can show.
    void VisitInlinePS(GOInlinePS*) override {}

    void BeginForm(GOForm* form) override {
        Tick();
        if (++fFormPlacements > PdfContentReader::kMaxFormPlacements)
            throw ContentParseException(ContentParseException::kContentTooComplex);
        // A form drawn inside itself: the engine's walk does not enter it
        // again, so the inner placement is an empty form; the file is wrong,
        // and the user is told.
        uint32_t number = 0;
        if (GOFormResource* resource = form->GetFormResource()) number = resource->GetObject().GetObjectNumber();
        if (number != 0 && std::find(fOpenForms.begin(), fOpenForms.end(), number) != fOpenForms.end()) {
            ContentParseException error(ContentParseException::kFormDrawsItself);
            error.SetLevel(2);
            fDocument.GetErrorAggregator().Report(error);
        }
        fOpenForms.push_back(number);
        GOGraphicsState state;
        form->GetGraphicsState(state);
        GMatrixBase<double> inner;
        form->GetFormMatrix(inner);
        Transformation placement = ToEditorTransformation(state.GetMatrix());
        placement *= ToEditorTransformation(inner);
        std::vector<std::unique_ptr<MarkReader>> pieces;
        std::unique_ptr<ContentObject> claimed = ReadPieceInfo(*form, pieces);
        Group* group = claimed ? static_cast<Group*>(claimed.release()) : new Form();
        group->SetTransformation(placement, Transformable::kGeometryOnly);
        Top().marks->AddObject(group);
        fPieceReaders.push_back(std::move(pieces));
        if (form->IsTransparencyGroup() && state.GetTransparencyState() != nullptr) {
            Transformation absolute = Top().absolute;
            absolute *= placement;
            group->SetTransparency(fTransparencies.ReadTransparency(*state.GetTransparencyState(), state,
                                                                    form->IsIsolated(), form->IsKnockout(),
                                                                    absolute));
        }
        Bind(*group, form, nullptr);
        if (auto* made = dynamic_cast<Form*>(group)) ReadFormOpi(*form, *made);
        ClipList clips = MakeClipList(state.GetClip());
        RecordObjectClips(*group, OwnClips(clips), fScores);
        PushLevel(group);
        Top().outer = std::move(clips);
        ++fCounts.forms;
        GOVDefault::BeginForm(form);
    }
    void EndForm(GOForm* form) override {
        if (!fOpenForms.empty()) fOpenForms.pop_back();
        if (!fPieceReaders.empty()) {
            // The form's readers see it closed, the last one first.
            if (Group* group = Top().group)
                for (auto at = fPieceReaders.back().rbegin(); at != fPieceReaders.back().rend(); ++at)
                    if (!(*at)->ObjectClosed(*group)) break;
            fPieceReaders.pop_back();
        }
        if (Group* group = Top().group) {
            GuardObject([&] { ClipToBBox(*form, *group); });
            LinkOpiPicture(*group);
        }
        PopLevel();
        GOVDefault::EndForm(form);
    }

    void BeginMarkedContainer(GOMarkedContainer* marked) override {
        Tick();
        const std::string tag = BufferBytes(marked->GetTag());
        const Dictionary properties = MarkPropertiesOf(*marked);
        const bool optional = tag == "OC" && properties.HasKey("Type") && properties.HasKey("Name");
        fMarkerKinds.push_back(optional);
        if (optional) {
            std::unique_ptr<Layer> layer(new Layer(LayerName(properties)));
            uint32_t number = 0;
            GAObject list;
            marked->GetProperties(list);
            if (list.IsValid()) number = list.GetObjectNumber();
            if (number == 0 && marked->GetPropertiesResource() != nullptr)
                number = marked->GetPropertiesResource()->GetObject().GetObjectNumber();
            bool visible = true;
            if (number != 0) {
                if (fLayerStates.off.count(number) != 0) visible = false;
                if (fLayerStates.locked.count(number) != 0) layer->SetLocked(true);
            }
            // The group's own usage overrides the default configuration.
            // Without a default configuration nothing more is read.
            std::string state;
            if (fLayerStates.any) {
                if (UsageState(properties, "View", "ViewState", state)) visible = state != "OFF";
                layer->SetPrinted(UsageState(properties, "Print", "PrintState", state) ? state != "OFF" : visible);
            }
            layer->SetHidden(!visible);
            Layer* group = layer.get();
            Top().marks->AddObject(layer.release());
            Bind(*group, marked, nullptr);
            PushLevel(group);
            ++fCounts.layers;
        } else {
            Top().marks->Begin(tag, properties);
            ++fCounts.markedSequences;
        }
        GOVDefault::BeginMarkedContainer(marked);
    }
    void EndMarkedContainer(GOMarkedContainer* marked) override {
        if (!fMarkerKinds.empty()) {
            if (fMarkerKinds.back())
                PopLevel();
            else
                Top().marks->End();
            fMarkerKinds.pop_back();
        }
        GOVDefault::EndMarkedContainer(marked);
    }

private:
    Level& Top() { return fLevels.back(); }

    void PushLevel(Group* group) {
        Transformation absolute = group->GetAbsoluteTransformation();
        if (fLevels.size() == 1) {
            absolute = fLevels.front().absolute;
            absolute *= group->GetTransformation();
        }
        fLevels.push_back(Level{group, std::make_unique<MarkReaderStack>(fContent, group), absolute, Top().outer});
    }
    void PopLevel() {
        if (fLevels.size() <= 1) return;
        fLevels.back().marks->CloseAll();
        fLevels.pop_back();
    }

    // Every entry of the form's "PieceInfo" goes to its reader; the first
    // group one makes stands for the form (null: a plain form).
    static std::unique_ptr<ContentObject> ReadPieceInfo(GOForm& form,
                                                        std::vector<std::unique_ptr<MarkReader>>& readers) {
        std::unique_ptr<ContentObject> claimed;
        GOFormResource* resource = form.GetFormResource();
        if (resource == nullptr || resource->GetObject().GetType() != kGAStream) return claimed;
        GADict dict;
        GAStream(resource->GetObject()).GetDict(dict);
        GAObject info;
        if (dict.IsValid()) dict.Get(info, GName("PieceInfo"));
        if (!info.IsValid() || info.GetType() != kGADict) return claimed;
        const Dictionary entries = CopyDictionary(GADict(info));
        GRectBase<double> bounds;
        form.GetBBox(bounds);
        KvelObj::Compound box;
        box.Append(KvelObj::MakeRectanglePath(ToEditorRect(bounds)));
        for (const std::string& key : entries.GetKeys()) {
            const Dictionary data = entries.HasDictionaryValue(key) ? entries.GetDictionaryValue(key) : Dictionary();
            std::unique_ptr<MarkReader> reader = GetPieceInfoReader(key, data, &box);
            if (!reader) continue;
            std::unique_ptr<ContentObject> made(reader->CreateObject());
            if (!claimed && dynamic_cast<Group*>(made.get()) != nullptr) claimed = std::move(made);
            readers.push_back(std::move(reader));
        }
        return claimed;
    }

    // The state name of the group's usage of the kind, when it has one.
    static bool UsageState(const Dictionary& properties, const char* kind, const char* key, std::string& state) {
        if (!properties.HasDictionaryValue("Usage")) return false;
        const Dictionary& usage = properties.GetDictionaryValue("Usage");
        if (!usage.HasDictionaryValue(kind)) return false;
        const Dictionary& entry = usage.GetDictionaryValue(kind);
        if (!entry.HasStringValue(key)) return false;
        state = entry.GetStringValue(key);
        return true;
    }

    static KvelSys::Core::uni16string LayerName(const Dictionary& properties) {
        KvelSys::Core::uni16string name;
        if (properties.HasStringValue("Name")) AppendUtf8(properties.GetStringValue("Name"), name);
        return name;
    }

    void Tick() {
        if (fReporter == nullptr) return;
        fSum += fIncrement;
        if (fSum - fReported > 1) {
            fReported = fSum;
            fReporter->SetValue(static_cast<float>(fSum));
        }
    }

    // One object that fails does not end the reading: its error goes to the
    // document and the content counts as read in part.
    template <class Read>
    void GuardObject(Read read) {
        try {
            read();
        } catch (const ContentParseException& error) {
            if (const auto source = fContent.GetSource()) source->SetReadFailed(true);
            fDocument.GetErrorAggregator().Report(error);
        } catch (const std::logic_error& error) {
            // Geometry past the editor's coordinates: the object is left
            // out, the others are read.
            if (const auto source = fContent.GetSource()) source->SetReadFailed(true);
            fDocument.GetErrorAggregator().Report(KvelSys::Core::StdExceptionWrapper(error));
        }
    }

    void Bind(ContentObject& object, GOContentObject* engine, GOObject* auxiliary) {
        if (const auto binding = GetPdfContentObject(object)) {
            binding->SetEngineObject(engine);
            binding->SetAuxiliaryObject(auxiliary);
            binding->ClearChanges(PdfContentObject::kAllChanges);
            // A path or text element holds the colours its paints were read
            // from.
            if (engine != nullptr) {
                if (auto* fillable = dynamic_cast<Fillable*>(&object))
                    binding->SetElementFillPaint(fillable->FillPaint());
                if (auto* strokable = dynamic_cast<Strokable*>(&object))
                    binding->SetElementStrokePaint(strokable->StrokePaint());
            }
        }
    }

    // A paint of the colour for an object of the transformation; no paint
    // (and a report) when it cannot be made.
    Fillable::PaintPointer ReadPaint(const GOColorSpec& color, bool overprint, bool modeOne,
                                     const Transformation& own, const GOGraphicsState& state) {
        return Reported([&]() -> Fillable::PaintPointer {
            if (auto* pattern = dynamic_cast<GOShadingColorSpace*>(color.GetColorSpace()))
                return ReadShadingPatternPaint(*pattern, state, overprint);
            if (IsTilingPatternColor(color)) {
                // An uncoloured pattern paints in the colour of its base space.
                KvelColor::TintList tint;
                try {
                    tint = fPaints.ReadFlatColor(PatternBaseColor(color), overprint, modeOne);
                } catch (const KvelSys::Core::Error&) {
                } catch (const GException&) {
                }
                try {
                    return ReadPatternPaint(color, own, fDocument, tint);
                } catch (const std::invalid_argument&) {
                    // A singular placement shows no pattern.
                    return nullptr;
                }
            }
            return KvelPaint::MakeFlatPaint(fPaints.ReadFlatColor(color, overprint, modeOne));
        });
    }

    // The components an uncoloured pattern is painted with, in the space
    // under its pattern space; any other colour as it is.
    static GOColorSpec PatternBaseColor(const GOColorSpec& color) {
        auto* uncolored = dynamic_cast<GOUncoloredTilingColorSpace*>(color.GetColorSpace());
        GOColorSpaceResource* base = uncolored != nullptr ? uncolored->GetBaseSpace() : nullptr;
        // The pattern space names its base in turn; a few steps reach it.
        const auto isPattern = [](GOColorSpaceResource* space) {
            const int32_t type = space->GetColorSpaceType();
            return !space->IsUniform() || type == GOColorSpaceResource::kPatternWithBase ||
                   type == GOColorSpaceResource::kUncoloredTilingPattern ||
                   type == GOColorSpaceResource::kTilingPattern || type == GOColorSpaceResource::kShadingPattern;
        };
        for (int step = 0; base != nullptr && isPattern(base) && step < 4; ++step) {
            GOColorSpaceResource* below = base->GetBaseSpace();
            base = below != base ? below : nullptr;
        }
        if (base == nullptr || isPattern(base) || color.GetValue() == nullptr) return color;
        // The pattern's value carries the components alone: the base space
        // takes them as a value of its own kind.
        GTable<double> components;
        color.GetValue()->AppendComponents(components);
        return GOColorSpec(base, new GOColorNValue(components));
    }

    // A shading pattern paints its shading placed by the pattern's matrix
    // in the space of the content that uses it (the page's, or the form's
    // it is drawn in), whatever the element's own matrix.
    Fillable::PaintPointer ReadShadingPatternPaint(GOShadingColorSpace& pattern, const GOGraphicsState& state,
                                                   bool overprint) {
        GOShadingResource* resource = pattern.GetShading();
        if (resource == nullptr) return nullptr;
        const std::unique_ptr<GOShading> shading(new GOShading(resource));
        GOGraphicsState placed(state);
        GMatrixBase<double> matrix;
        pattern.GetMatrix(matrix);
        placed.SetMatrix(matrix);
        shading->SetGraphicsState(placed);
        return fPaints.ReadShadingPaint(*shading, Top().absolute, overprint);
    }

    void SetStrokeStyle(Strokable& object, const GOGraphicsState& state, double scale) {
        object.SetLineWidth(LengthToUnits(state.GetLineWidth() * scale));
        if (const GOLineState* line = state.GetLineState()) {
            object.SetLineCap(CapFromEngine(line->GetLineCap()));
            object.SetLineJoin(JoinFromEngine(line->GetLineJoin()));
            object.SetMiterLimit(line->GetMiterLimit());
        }
        const GTable<double>& dashes = state.GetDash();
        std::vector<int32_t> units;
        for (int32_t i = 0; i < dashes.Count(); ++i) units.push_back(LengthToUnits(dashes[i] * scale));
        object.SetDashArray(units);
        object.SetDashPhase(LengthToUnits(state.GetDashPhase() * scale));
    }

    // Transparency and clip of the element, then into the open group.
    void Finish(ContentObject& object, const GOGraphicsState& state, const Transformation& placement) {
        if (auto* blendable = dynamic_cast<Blendable*>(&object)) {
            if (state.GetTransparencyState() != nullptr && !blendable->HasTransparency()) {
                Transformation absolute = Top().absolute;
                absolute *= placement;
                blendable->SetTransparency(
                    fTransparencies.ReadTransparency(*state.GetTransparencyState(), state, false, false, absolute));
            }
        }
        RecordObjectClips(object, OwnClips(MakeClipList(state.GetClip())), fScores);
    }

    // A form whose content reaches past its BBox is clipped by it: a clip
    // path of the box in the form's space, the group's last child.
    void ClipToBBox(GOForm& form, Group& group) {
        if (group.ChildrenBegin() == group.ChildrenEnd()) return;
        GRectBase<double> bounds;
        form.GetBBox(bounds);
        const KvelObj::Rectangle box = ToEditorRect(bounds);
        const KvelObj::Rectangle placed = group.GetAbsoluteTransformation().Apply(box);
        const KvelObj::Rectangle content = group.GetBoundingBox(16, 1.0);
        if (content.width <= 0 && content.height <= 0) return;
        const bool inside = content.x >= placed.x - 1 && content.y >= placed.y - 1 &&
                            content.x + content.width <= placed.x + placed.width + 1 &&
                            content.y + content.height <= placed.y + placed.height + 1;
        if (inside) return;
        auto* compound = new KvelObj::Compound();
        compound->Append(KvelObj::MakeRectanglePath(box));
        auto* clip = new Path(compound);
        clip->SetClippingPath(true);
        group.AddObject(clip);
    }

    // The OPI dictionary of a form tells which high-resolution file its
    // image stands for; data that cannot be used leaves the form without.
    static void ReadFormOpi(GOForm& engine, Form& form) {
        try {
            const GAObject opi = engine.GetOPI();
            if (opi.IsValid() && opi.GetType() == kGADict) form.SetOpiInfo(KvelImg::ReadOpiDictionary(GADict(opi)));
        } catch (const GException&) {
        }
    }

    // A form of OPI information that holds a single picture links that
    // picture to the OPI file.
    static void LinkOpiPicture(Group& group) {
        auto* form = dynamic_cast<Form*>(&group);
        if (form == nullptr || !form->GetOpiInfo()) return;
        if (const std::shared_ptr<KvelImg::PictureData> picture = SinglePicture(group)) {
            picture->SetFileSpec(std::make_shared<KvelSys::FileSpec>(form->GetOpiInfo()->GetFile()));
            form->SetOpiPicture(true);
        }
    }

    // The one picture a group shows, clipping paths aside; null when it
    // shows more than one object or no picture.
    static std::shared_ptr<KvelImg::PictureData> SinglePicture(ContentObject& object) {
        ContentObject* at = &object;
        for (int depth = 0; depth < 4096; ++depth) {
            if (dynamic_cast<Group*>(at) == nullptr) break;
            ContentObject* only = nullptr;
            int others = 0;
            for (ObjectIterator child = at->ChildrenBegin(), end = at->ChildrenEnd(); child != end; ++child) {
                if (auto* clippable = dynamic_cast<Clippable*>(*child); clippable && clippable->IsClippingPath())
                    continue;
                only = *child;
                ++others;
            }
            if (others != 1) return nullptr;
            at = only;
        }
        auto* fillable = dynamic_cast<Fillable*>(at);
        if (fillable == nullptr) return nullptr;
        const auto* paint = dynamic_cast<const KvelPaint::PicturePaint*>(fillable->FillPaint().get());
        return paint != nullptr ? paint->GetPicture() : nullptr;
    }

    // The clips of an element less those its form's placement brings.
    ClipList OwnClips(ClipList clips) {
        if (!Top().outer.empty()) ClipListRemove(clips, Top().outer);
        return clips;
    }

    void ReadPath(GOPath& path) {
        GOGraphicsState state;
        path.GetGraphicsState(state);
        const Transformation placement = ToEditorTransformation(state.GetMatrix());
        Transformation drawing = Top().absolute;
        drawing *= placement;
        Transformation frame;
        try {
            // The box in the path's own space, in doubles: a drawing reduced
            // ten thousand times has coordinates past the editor's until the
            // frame brings them in.
            GRectBase<double> engineBox;
            path.GetBoundingBox(engineBox);
            const Transformation inverse = placement.Inverse();
            double left = HUGE_VAL, bottom = HUGE_VAL, right = -HUGE_VAL, top = -HUGE_VAL;
            for (const double x : {engineBox.left, engineBox.right})
                for (const double y : {engineBox.bottom, engineBox.top}) {
                    const double ux = x * 1000, uy = y * 1000;
                    const double px = inverse.a * ux + inverse.c * uy + inverse.tx;
                    const double py = inverse.b * ux + inverse.d * uy + inverse.ty;
                    left = std::min(left, px), right = std::max(right, px);
                    bottom = std::min(bottom, py), top = std::max(top, py);
                }
            if (std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) && std::isfinite(top))
                frame = GeometryFrame(left, bottom, right, top, drawing);
        } catch (const std::invalid_argument&) {
            // A singular placement draws nothing visible; the geometry stays
            // as it is.
        }
        ContentObject* object = Top().marks->AddGeometry(ToEditorCompound(path, frame));
        ++fCounts.paths;
        auto* shape = dynamic_cast<Strokable*>(object);
        if (shape != nullptr) {
            Transformation own = placement;
            own *= frame.Inverse();
            shape->SetTransformation(own, Transformable::kGeometryOnly);
            if (path.IsStroked() && !IsNoInkSpace(path.GetStrokeColor().GetColorSpace())) {
                shape->SetStrokePaint(
                    ReadPaint(path.GetStrokeColor(), path.GetStrokeOverprint(), path.GetOverprintMode() == 1, own, state));
                SetStrokeStyle(*shape, state, frame.a);
            }
            if (path.IsFilled() && !IsNoInkSpace(path.GetFillColor().GetColorSpace()))
                shape->SetFillPaint(
                    ReadPaint(path.GetFillColor(), path.GetFillOverprint(), path.GetOverprintMode() == 1, own, state));
            shape->SetFillRule(path.GetFillRule() == GOLineState::kNonZero ? Fillable::kNonZero : Fillable::kEvenOdd);
        }
        Bind(*object, &path, nullptr);
        if (frame.a != 1) {
            if (const auto binding = GetPdfContentObject(*object)) {
                binding->AddChangeImplication(0x2, 0x1);
                binding->AddChangeImplication(0x1, 0x2);
            }
        }
        Finish(*object, state, placement);
    }

    void ReadText(GOText& engine) {
        GOGraphicsState state;
        engine.GetGraphicsState(state);
        const Text::FontRef font = GetDocumentFont(&fDocument, engine.GetFont());
        if (!font) throw ContentParseException(ContentParseException::kMissingFont);
        const Transformation placement = ToEditorTransformation(state.GetMatrix());
        TextRunArguments run;
        run.text = &engine;
        ContentObject* object = Top().marks->AddText(run, [&](TextRunArguments) -> ContentObject* {
            return ConvertText(engine, font);
        });
        ++fCounts.texts;
        if (auto* text = dynamic_cast<Text*>(object)) {
            const GMatrixBase<double>& tm = engine.GetTextMatrix();
            Transformation matrix(tm.a, tm.b, tm.c, tm.d, tm.e * 1000, tm.f * 1000);
            matrix *= Transformation(engine.GetHorizontalScaling(), 0, 0, 1, 0, 0);
            text->SetTextMatrix(matrix);
            text->SetTransformation(placement, Transformable::kGeometryOnly);
            if (engine.IsStroked() && !IsNoInkSpace(engine.GetStrokeColor().GetColorSpace())) {
                text->SetStrokePaint(ReadPaint(engine.GetStrokeColor(), engine.GetStrokeOverprint(),
                                               engine.GetOverprintMode() == 1, placement, state));
                SetStrokeStyle(*text, state, 1.0);
            }
            if (engine.IsFilled() && !IsNoInkSpace(engine.GetFillColor().GetColorSpace()))
                text->SetFillPaint(ReadPaint(engine.GetFillColor(), engine.GetFillOverprint(),
                                             engine.GetOverprintMode() == 1, placement, state));
        }
        Bind(*object, &engine, nullptr);
        Finish(*object, state, placement);
    }

    // The image as a unit square of image space, placed by the image's
    // matrix, filled with its picture (or, for a stencil mask, the fill
    // colour). A mask the image carries becomes the object's transparency.
    template <class Image>
    void ReadImage(Image& image, GOImage* xobject) {
        GOGraphicsState state;
        image.GetGraphicsState(state);
        const Transformation placement = ToEditorTransformation(state.GetMatrix());
        ContentObject* object = Top().marks->AddGeometry(UnitSquare());
        if (xobject != nullptr)
            ++fCounts.images;
        else
            ++fCounts.inlineImages;
        auto* shape = dynamic_cast<Strokable*>(object);
        std::shared_ptr<KvelBlend::Transparency> mask;
        bool ownAlpha = false;
        if (shape != nullptr) {
            shape->SetTransformation(placement, Transformable::kGeometryOnly);
            shape->SetFillRule(Fillable::kNonZero);
            Transformation absolute = Top().absolute;
            absolute *= placement;
            // Paints and masks live in page space, as every move hands them
            // its page-space delta: the image's unit square in thousandths
            // of a point, placed where the object stands.
            Transformation placed = absolute;
            placed *= Transformation(1000, 0, 0, 1000, 0, 0);
            if (image.IsImageMask()) {
                if (!IsNoInkSpace(state.GetFillColor().GetColorSpace()))
                    shape->SetFillPaint(ReadPaint(state.GetFillColor(), false, false, placement, state));
                mask = Reported([&] { return ReadStencilMask(image, placed); });
            } else {
                PictureAlpha alpha;
                shape->SetFillPaint(ReadPicturePaint(image, state.GetFillOverprint(), placed, alpha));
                // A stencil mask image of a picture stays with the image: the
                // content writer cannot write a picture under a stencil mask.
                if (xobject != nullptr && shape->FillPaint() && xobject->HasSoftMask()) {
                    if (alpha.channel >= 0)
                        ownAlpha = true;
                    else
                        mask = Reported([&] { return ReadImageSoftMask(*xobject, absolute, placed); });
                }
            }
        }
        if (auto* blendable = dynamic_cast<Blendable*>(object); blendable != nullptr && (mask || ownAlpha)) {
            if (!mask) mask = std::make_shared<KvelBlend::Transparency>();
            if (const GOTransparencyState* transparency = state.GetTransparencyState()) {
                mask->SetBlendMode(
                    static_cast<KvelBlend::BlendMode>(BlendModeFromName(BufferBytes(transparency->GetBlendMode()))));
                mask->SetFillOpacity(static_cast<float>(transparency->GetFillAlpha()));
                mask->SetStrokeOpacity(static_cast<float>(transparency->GetStrokeAlpha()));
                mask->SetAlphaIsShape(transparency->GetAlphaIsShape());
            }
            mask->SetIsolated(false);
            mask->SetKnockout(false);
            blendable->SetTransparency(mask);
        }
        Bind(*object, nullptr, xobject != nullptr ? static_cast<GOObject*>(xobject) : &image);
        Finish(*object, state, placement);
    }

    // Runs a reading of a paint or a mask: one that fails gives none, and
    // its failure is reported.
    template <class Read>
    auto Reported(Read read) -> decltype(read()) {
        try {
            return read();
        } catch (const KvelSys::Core::Error& error) {
            fDocument.GetErrorAggregator().Report(error);
        } catch (const GException& error) {
            fDocument.GetErrorAggregator().Report(GExceptionWrapper(error));
        } catch (const std::exception& error) {
            fDocument.GetErrorAggregator().Report(KvelSys::Core::StdExceptionWrapper(error));
        }
        return nullptr;
    }

    // The mask image's one-bit picture over the unit square placed in page
    // space; a Decode of 1 0 paints where the samples are set.
    template <class Image>
    std::shared_ptr<KvelBlend::Transparency> ReadStencilMask(Image& mask, const Transformation& placed) {
        bool fresh = false;
        const std::shared_ptr<KvelImg::PictureData> picture = PictureOf(mask, fresh);
        if (!picture || !picture->GetSource()) return nullptr;
        GTable<double> decode;
        mask.GetDecode(decode);
        const bool inverted = decode.Count() >= 2 && decode[0] == 1 && decode[1] == 0;
        return std::make_shared<KvelBlend::StencilMask>(picture->GetSource(), placed, inverted);
    }

    // A soft-mask image of its own size masks the picture through a mask
    // content: the soft-mask image's picture over the same square, its
    // luminosity the mask.
    std::shared_ptr<KvelBlend::Transparency> ReadImageSoftMask(GOImage& image, const Transformation& absolute,
                                                               const Transformation& placed) {
        GSharedObject<GOImageResource> resource;
        image.GetSoftMask(resource);
        if (!resource) return nullptr;
        const std::unique_ptr<GOImage> soft(new GOImage(resource.Get()));
        auto content = std::make_shared<FormContent>(&fDocument, false);
        content->SetSetting(kEditorGraySpace);
        KvelColor::SeparationSet& inks = content->GetColorList();
        KvelColor::EnsureBlack(inks);
        PdfPaintReader paints(inks, fDocument);
        const std::shared_ptr<KvelImg::PictureData> picture = GetImagePicture(*soft, fDocument);
        if (!picture) return nullptr;
        PictureAlpha none;
        const Fillable::PaintPointer paint = MakePicturePaint(picture, *soft, paints.GetColorantMap(), inks, false,
                                                              std::vector<bool>(), none, placed);
        auto* path = new Path(UnitSquare());
        path->SetTransformation(absolute, Transformable::kGeometryOnly);
        path->SetFillRule(Fillable::kNonZero);
        path->SetFillPaint(paint);
        content->AddObject(path);
        Bind(*path, nullptr, nullptr);
        return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content,
                                                     KvelColor::WithBlackFull(inks), false, false);
    }

    // A picture that cannot be read leaves the object without a paint, bound
    // to its image, with the failure reported.
    std::shared_ptr<KvelImg::PictureData> PictureOf(GOImage& image, bool& fresh) {
        DocumentResourceRegistry* registry = fDocument.GetResourceRegistry();
        fresh = registry == nullptr || !registry->FindImagePicture(image);
        return GetImagePicture(image, fDocument);
    }
    std::shared_ptr<KvelImg::PictureData> PictureOf(GOInlineImage& image, bool& fresh) {
        DocumentResourceRegistry* registry = fDocument.GetResourceRegistry();
        fresh = registry == nullptr || !registry->FindInlinePicture(image);
        return GetInlineImagePicture(image, fDocument);
    }
    // The picture source of an image XObject maps its samples through the
    // Decode already; an inline image's source hands them on as stored.
    static std::vector<bool> SampleInversions(GOImage&) { return {}; }
    static std::vector<bool> SampleInversions(GOInlineImage& image) { return ReadDecodeInversions(image); }
    static PictureAlpha AlphaOf(GOImage& image, const KvelImg::PictureData& picture) {
        return ReadPictureAlpha(image, picture);
    }
    static PictureAlpha AlphaOf(GOInlineImage&, const KvelImg::PictureData&) { return PictureAlpha(); }

    // The fill overprint of the image's state is its mapping's overprint:
    // separations it does not paint keep what lies below.
    template <class Image>
    Fillable::PaintPointer ReadPicturePaint(Image& image, bool overprint, const Transformation& placed,
                                            PictureAlpha& alpha) {
        return Reported([&]() -> Fillable::PaintPointer {
            bool fresh = false;
            const std::shared_ptr<KvelImg::PictureData> picture = PictureOf(image, fresh);
            if (!picture) return nullptr;
            if (fresh) {
                // The file behind the innermost OPI form names the picture
                // and links it.
                const KvelImg::OpiInfo* opi = FindOpiInformation();
                picture->SetFileSpec(ResolveImageLink(opi, fDocument));
                if (opi != nullptr) picture->SetName(opi->GetName());
            }
            alpha = AlphaOf(image, *picture);
            return MakePicturePaint(picture, image, fPaints.GetColorantMap(), fContent.GetColorList(), overprint,
                                    SampleInversions(image), alpha, placed);
        });
    }

    static Fillable::PaintPointer MakePicturePaint(const std::shared_ptr<KvelImg::PictureData>& picture,
                                                   GOImageInterface& image, ColorantMap& colorants,
                                                   KvelColor::SeparationSet& inks, bool overprint,
                                                   const std::vector<bool>& inversions, const PictureAlpha& alpha,
                                                   const Transformation& placed) {
        KvelPaint::ChannelMapping mapping;
        mapping.SetAllValue(KvelPaint::PictureChannel{-1, false});
        mapping.SetSparse(overprint);
        MapPictureChannels(colorants, image, picture->GetColorSpace(), inversions, overprint, mapping, inks);
        return std::make_shared<KvelPaint::PicturePaint>(placed, picture,
                                                         alpha.channel, mapping, alpha.channel >= 0 && alpha.inverted);
    }

    // The OPI information of the innermost open form that has any.
    const KvelImg::OpiInfo* FindOpiInformation() const {
        for (auto at = fLevels.rbegin(); at != fLevels.rend(); ++at)
            if (auto* form = dynamic_cast<Form*>(at->group))
                if (const auto info = form->GetOpiInfo()) return info.get();
        return nullptr;
    }

    void ReadShading(GOShading& shading) {
        GOGraphicsState state;
        shading.GetGraphicsState(state);
        std::unique_ptr<Path> box(MakeInfiniteBoxPath());
        KvelObj::CompoundIterator compound = box->CompoundsBegin(1, 1.0);
        ContentObject* object = Top().marks->AddGeometry((*compound)->Clone());
        ++fCounts.shadings;
        SetInfiniteBox(*object, true);
        if (auto* shape = dynamic_cast<Fillable*>(object)) {
            shape->SetFillRule(Fillable::kNonZero);
            Transformation drawing = Top().absolute;
            drawing *= ToEditorTransformation(state.GetMatrix());
            try {
                shape->SetFillPaint(fPaints.ReadShadingPaint(shading, drawing, shading.GetFillOverprint()));
            } catch (const KvelSys::Core::Error& error) {
                fDocument.GetErrorAggregator().Report(error);
            } catch (const std::logic_error& error) {
                // Coordinates past the editor's range.
                fDocument.GetErrorAggregator().Report(KvelSys::Core::StdExceptionWrapper(error));
            }
        }
        Bind(*object, nullptr, &shading);
        Finish(*object, state, Transformation());
    }

    Content& fContent;
    Document& fDocument;
    ContentReadCounts& fCounts;
    ClipScores& fScores;
    PdfContentProcessingStrategy fStrategy;
    ReportingExHandler fHandler;
    PdfPaintReader fPaints;
    PdfTransparencyReader fTransparencies;
    LayerStates fLayerStates;
    std::vector<Level> fLevels;
    std::vector<bool> fMarkerKinds;
    std::vector<uint32_t> fOpenForms;
    std::vector<std::vector<std::unique_ptr<MarkReader>>> fPieceReaders;
    int64_t fFormPlacements = 0;
    KvelSys::StatusReporting* fReporter = nullptr;
    double fSum = 0, fReported = 0, fIncrement = 0;
};

// Each run of top-level objects that are not layers goes, in order, into a
// new unlayered-art layer where the run began.
void LayerLooseArt(Content& content) {
    std::vector<ContentObject*> top;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) top.push_back(*at);
    std::vector<std::unique_ptr<ContentObject>> taken;
    for (ContentObject* object : top) taken.emplace_back(object->Remove());
    Layer* open = nullptr;
    ContentObject* last = nullptr;
    for (auto& object : taken) {
        if (dynamic_cast<Layer*>(object.get()) != nullptr) {
            open = nullptr;
            last = object.get();
            content.AddObject(object.release());
            continue;
        }
        if (open == nullptr) {
            open = CreateDummyLayer();
            content.AddObject(open);
            last = open;
        }
        open->AddObject(object.release());
    }
    content.SetCurrentLayer(dynamic_cast<Group*>(last));
}

// A hidden or locked object hides or locks everything below it.
void PropagateFlags(Content& content) {
    ForEachContentObject(content, [](ContentObject& object) {
        auto* selectable = dynamic_cast<Selectable*>(&object);
        if (selectable == nullptr) return true;
        if (!selectable->IsHidden() && !selectable->IsLocked()) return true;
        const bool hidden = selectable->IsHidden(), locked = selectable->IsLocked();
        std::vector<ContentObject*> below;
        for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at)
            below.push_back(*at);
        while (!below.empty()) {
            ContentObject* child = below.back();
            below.pop_back();
            if (auto* inner = dynamic_cast<Selectable*>(child)) {
                if (hidden) inner->SetHidden(true);
                if (locked) inner->SetLocked(true);
            }
            for (ObjectIterator at = child->ChildrenBegin(), end = child->ChildrenEnd(); at != end; ++at)
                below.push_back(*at);
        }
        return false;
    });
}

// A page shown at a user scale has its top-level objects scaled by it.
// Done before the bindings are cleared: the scale is how the page reads, not
// an edit to write back.
void ApplyUserScaling(Content& content) {
    const double* scale = content.Find<double>(KvelSys::Core::uni16string(u"Content::UserScaling"));
    if (scale == nullptr || !std::isfinite(*scale) || *scale <= 0 || *scale == 1.0) return;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
        if (auto* transformable = dynamic_cast<Transformable*>(*at)) {
            Transformation scaled(*scale, 0, 0, *scale, 0, 0);
            scaled *= transformable->GetTransformation();
            transformable->SetTransformation(scaled, Transformable::kEverything);
        }
}

// A mask group is read in its form's space, and the writer writes it back
// through the inverse of its object's placement: its objects stand where the
// mask covers, in the space of the content that uses it. Done as a move of
// every top-level object, so that paints and inner masks go with them, and
// before the clip groups, whose top-level clips are placed by the same
// transformation when they are made.
const KvelSys::Core::uni16string& InitialTransformationKey() {
    static const KvelSys::Core::uni16string key(u"Content::InitialTransformation");
    return key;
}

void PlaceAtInitialTransformation(Content& content) {
    if (dynamic_cast<FormContent*>(&content) == nullptr || !content.Has(InitialTransformationKey())) return;
    const Transformation initial = GetInitialTransformation(content, InitialTransformationKey());
    const double det = initial.a * initial.d - initial.b * initial.c;
    if (initial == Transformation() || !std::isfinite(det) || std::fabs(det) <= 1e-12) return;
    std::vector<Transformable*> top;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
        if (auto* transformable = dynamic_cast<Transformable*>(*at)) top.push_back(transformable);
    for (Transformable* object : top) {
        Transformation placed = initial;
        placed *= object->GetTransformation();
        object->SetTransformation(placed, Transformable::kEverything);
    }
}

// A form content whose drawing reaches past its form's box is clipped by
// the box, as a form drawn on a page is: the box becomes a clipping group
// around the whole content. Its own top level has no element the writer
// could clip, and the box it writes is that of what the content draws.
// The group made, or null.
Group* ClipFormContentToItsBox(Content& content) {
    if (dynamic_cast<FormContent*>(&content) == nullptr) return nullptr;
    const auto binding = std::dynamic_pointer_cast<PdfFormContent>(content.GetSource());
    if (!binding || binding->GetForm() == nullptr) return nullptr;
    std::vector<ContentObject*> top;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) top.push_back(*at);
    if (top.empty()) return nullptr;
    GRectBase<double> bounds;
    binding->GetForm()->GetBBox(bounds);
    const KvelObj::Rectangle box = ToEditorRect(bounds);
    const Transformation initial = content.Has(InitialTransformationKey())
                                       ? GetInitialTransformation(content, InitialTransformationKey())
                                       : Transformation();
    const KvelObj::Rectangle placed = initial.Apply(box);
    const KvelObj::Rectangle drawn = content.GetBoundingBox(16, 1.0);
    if (drawn.width <= 0 && drawn.height <= 0) return nullptr;
    const bool inside = drawn.x >= placed.x - 1 && drawn.y >= placed.y - 1 &&
                        drawn.x + drawn.width <= placed.x + placed.width + 1 &&
                        drawn.y + drawn.height <= placed.y + placed.height + 1;
    if (inside) return nullptr;
    auto* group = new Group();
    for (ContentObject* object : top) group->AddObject(object->Remove());
    auto* compound = new KvelObj::Compound();
    compound->Append(KvelObj::MakeRectanglePath(box));
    auto* clip = new Path(compound);
    clip->SetTransformation(initial, Transformable::kGeometryOnly);
    clip->SetClippingPath(true);
    group->AddObject(clip);
    content.AddObject(group);
    return group;
}

// The elements of the objects a box clip was put around (the content's one
// group) hold no clip yet: once the content is written again, they take it.
void MarkBoxClipUnwritten(Content& content, Group& group) {
    ForEachContentObject(content, [&group](ContentObject& object) {
        if (&object == &group) return true;
        if (auto* clippable = dynamic_cast<Clippable*>(&object); clippable && clippable->IsClippingPath()) return true;
        if (const auto binding = GetPdfContentObject(object)) binding->SetChanges(0x040);
        return true;
    });
}

void ClearDirtyStates(Content& content) {
    if (const auto source = content.GetSource()) source->ClearDirtyState();
    ForEachContentObject(content, [](ContentObject& object) {
        if (const auto binding = GetPdfContentObject(object)) binding->ClearDirtyState();
        return true;
    });
}

}  // namespace

bool PdfContentProcessingStrategy::WantsObject(const GOTypeSet& kinds) const {
    return kinds.Intersects(GOFormResource::ClassTypeSet()) || kinds.Intersects(GOTypeSet(GOFormContent::kKind)) ||
           kinds.Intersects(GOTypeSet(GOPageContent::kKind)) ||
           kinds.Intersects(GOTypeSet(GOMarkedContainerContent::kKind)) ||
           kinds.Intersects(GOTypeSet(GOColorRetouchLayer::kKind));
}

int64_t CountContentObjects(GOContent& engine) {
    ProgressVisitor counter;
    engine.Accept(counter);
    return counter.count;
}

PdfContentReader::PdfContentReader(Content& content) : fContent(content) {}
PdfContentReader::~PdfContentReader() = default;

void PdfContentReader::ReadContent(GOContent& engine, KvelSys::StatusReporting* reporter) {
    Document* document = fContent.GetDocument();
    if (document == nullptr) throw std::logic_error("a content of no document cannot be read");
    ContentVisitor visitor(fContent, *document, fCounts, fScores);
    struct Finisher {
        KvelSys::StatusReporting* reporter;
        ~Finisher() {
            if (reporter != nullptr) reporter->Finish();
        }
    } finisher{reporter};
    if (reporter != nullptr) {
        const int64_t steps = CountContentObjects(engine);
        reporter->Start(20.0f);
        visitor.SetReporter(reporter, steps);
    }
    engine.Accept(visitor);
    // Content whose parse stopped short (nesting past the parser's limits)
    // is not the whole content.
    if (!engine.IsLoaded())
        if (const auto source = fContent.GetSource()) source->SetReadFailed(true);
}

std::shared_ptr<KvelImg::PictureData> GetImagePicture(GOImage& image, Document& document) {
    DocumentResourceRegistry* registry = document.GetResourceRegistry();
    if (registry != nullptr)
        if (auto found = registry->FindImagePicture(image)) return found;
    auto picture = KvelImg::PictureData::Create(std::make_shared<KvelImg::EmbeddedPictureSource>(image, true));
    if (registry != nullptr) registry->RegisterImagePicture(image, picture);
    return picture;
}

std::shared_ptr<KvelImg::PictureData> GetInlineImagePicture(GOInlineImage& image, Document& document) {
    DocumentResourceRegistry* registry = document.GetResourceRegistry();
    if (registry != nullptr)
        if (auto found = registry->FindInlinePicture(image)) return found;
    auto picture = KvelImg::PictureData::Create(std::make_shared<KvelImg::InlinePictureSource>(image));
    if (registry != nullptr) registry->RegisterInlinePicture(image, picture);
    return picture;
}

void ReadAndTidy(Content& content, GOContent* engineContent, GODocument* engineDocument,
                 KvelSys::StatusReporting* reporter) {
    if (engineContent == nullptr) return;
    Document* document = content.GetDocument();
    if (document == nullptr) return;
    if (engineDocument == nullptr) engineDocument = document->GetEngineDocument();
    // Listeners hear of the content once, when it is read and tidied.
    struct ChangeBracket {
        ChangeBracket() { ChangesNotifier::Instance().BeginChanges(); }
        ~ChangeBracket() { ChangesNotifier::Instance().EndChanges(); }
    } bracket;
    GOContextScope scope(engineDocument);
    // Every error of the reading names the content it came from.
    struct ErrorContext {
        Content& content;
        ErrorAggregator& errors;
        uint32_t first;
        ~ErrorContext() {
            for (uint32_t i = first; i < errors.GetCount(); ++i)
                if (KvelSys::Core::ErrorPtr& error = errors.GetError(i))
                    if (error->Find<Content*>(kErrorContent) == nullptr) error->Set<Content*>(kErrorContent, &content);
        }
    } context{content, document->GetErrorAggregator(), document->GetErrorAggregator().GetCount()};
    content.SetBool(BeingParsedKey(), true);
    struct Unmark {
        Content& content;
        ~Unmark() { content.RemoveProperty(BeingParsedKey()); }
    } unmark{content};
    const auto failed = [&content]() {
        if (const auto source = content.GetSource()) source->SetReadFailed(true);
    };
    // The phases opened on the reporter, closed however the reading ends,
    // and the reporter finished.
    struct Progress {
        KvelSys::StatusReporting* reporter;
        int open = 0;
        void Push(float from, float to) {
            reporter->PushPhase(from, to);
            ++open;
        }
        void Pop() {
            if (open == 0) return;
            reporter->PopPhase();
            --open;
        }
        void PopAll() {
            while (open > 0) Pop();
        }
        ~Progress() {
            if (reporter == nullptr) return;
            try {
                PopAll();
                reporter->Finish();
            } catch (...) {
                // A reporter failing at the end changes nothing read.
            }
        }
    } progress{reporter};
    try {
        PdfContentReader reader(content);
        if (reporter != nullptr) {
            reporter->Start(1.0f);
            progress.Push(0.0f, 0.3f);
        }
        reader.ReadContent(*engineContent, reporter);
        if (reporter != nullptr) {
            progress.Pop();
            reporter->SetValue(0.3f);
        }
        PlaceAtInitialTransformation(content);
        ApplyPageSeparationOrder(content);
        // The document's order of inks decides; inks it does not list keep
        // the page's order after them.
        document->GetSeparationInfo().SortColorList(content.GetColorList());
        MakeClippingGroups(content, reader.GetClipScores(), reporter);
        Group* boxed = ClipFormContentToItsBox(content);
        const bool page = engineContent->GetTypeSet().Intersects(GOTypeSet(GOPageContent::kKind));
        if (page) LayerLooseArt(content);
        PropagateFlags(content);
        if (reporter != nullptr && PostReadStepCount() > 0) progress.Push(0.65f, 1.0f);
        RunPostReadSteps(content, reporter);
        progress.PopAll();
        ApplyUserScaling(content);
        ClearDirtyStates(content);
        if (boxed != nullptr) MarkBoxClipUnwritten(content, *boxed);
        // The nearest engine steps learn where the page's objects stand in
        // the engine page, for their undo and redo.
        if (page) {
            if (PdfAction* done = LastDonePdfAction(*document)) done->RefreshAfterSnapshot();
            if (PdfAction* undone = FirstUndonePdfAction(*document)) undone->RefreshBeforeSnapshot();
        }
    } catch (const ContentParseException& error) {
        document->GetErrorAggregator().Report(error);
        failed();
    } catch (const GException& error) {
        document->GetErrorAggregator().Report(GExceptionWrapper(error));
        failed();
    } catch (const KvelSys::Core::Error& error) {
        document->GetErrorAggregator().Report(error);
        failed();
    } catch (const std::exception& error) {
        // What was read is not the whole content: say so rather than leave
        // a half-read content that looks complete.
        document->GetErrorAggregator().Report(KvelSys::Core::StdExceptionWrapper(error));
        failed();
    } catch (...) {
        document->GetErrorAggregator().Report(KvelSys::Core::Error(3));
        failed();
    }
}

void RegisterPdfContentReader() { SetContentReader(&ReadAndTidy); }

}  // namespace KvelDoc
