/*
 * Applies one matrix, given in page or viewer space, to the content a walk visits.
 * GetEffectiveMatrix converts it to the coordinates of the current content, and the Change hooks
 * join the result to the matrices of elements, clips and patterns or apply it to sub-paths and
 * annotations. Around them, BeginForm and EndForm count the forms that move as a whole, so that
 * their content is not moved again, and keep a stack of matrices for OPI positions. The end hooks
 * drop the cached conversion. The settings are also published as named parameters, which must be
 * kept in step with the members.
 */
#include "GOVChangeMatrix.h"

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOAnnotLine.h"
#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOImage.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOPathBase.h"
#include "GOShadingColorSpace.h"
#include "GOSubPath.h"
#include "GOTilingColorSpace.h"
#include "GOTilingPatternContent.h"
#include "GOType3GlyphContent.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrRecordConfiguration.h"
#include "GrValueBool.h"
#include "GrValueNumber.h"
#include "GrValueTable.h"

namespace {

constexpr uint32_t kGOVChangeMatrixCategory = 0x4400;
constexpr int32_t kGOVChangeMatrixMessage = 4309515;
constexpr int32_t kGOVChangeMatrixBoxText = 4308604;
constexpr int32_t kGOVChangeMatrixTransformName = 311004;
constexpr int32_t kGOVChangeMatrixDescription = 410355;
// Page contents, form contents, clipping objects, sub-paths and both
// pattern colour spaces, besides what the family walks.
constexpr int32_t kGOVChangeMatrixKinds[] = {GOPageContent::kKind,      GOFormContent::kKind,
                                             GOClippingObject::kKind,   GOSubPath::kKind,
                                             GOTilingColorSpace::kKind, GOShadingColorSpace::kKind};

const char* const kGOVChangeMatrixParamMatrix = "OriginalChangeMatrix";
const char* const kGOVChangeMatrixParamSubAction = "SubActionID";
const char* const kGOVChangeMatrixParamBox = "PageBox";
const char* const kGOVChangeMatrixParamViewer = "InViewerSpace";

// The name text of a sub-action with a name of its own, else 0.
int32_t GOVChangeMatrixNamedText(int32_t subAction) {
    switch (subAction) {
        case GOVChangeMatrix::kMoveSelection: return 311000;
        case GOVChangeMatrix::kScaleSelection: return 311001;
        case GOVChangeMatrix::kRotateSelection: return 311002;
        case GOVChangeMatrix::kShearSelection: return 311003;
        default: return 0;
    }
}

GAutoPtr<GrValue> GOVChangeMatrixValue(const GMatrixBase<double>& m) {
    // The table lists the six numbers in the order a to f; Release passes it on to the pointer of
    // the base type that is returned.
    GAutoPtr<GrValueTable> table(new GrValueTable());
    for (double number : {m.a, m.b, m.c, m.d, m.e, m.f}) table->Append(GAutoPtr<GrValue>(new GrValueNumber(number)));
    return GAutoPtr<GrValue>(table.Release());
}

void GOVChangeMatrixRegister() {
    GOVRegistry::RegisterPrototype(new GOVChangeMatrix(GOPage::kCropBox, GOVChangeMatrix::kIdentity));
}

}  // namespace

GOVChangeMatrix::GOVChangeMatrix(const Matrix& matrix, bool inViewerSpace, GOPage::PageBoxType box, int32_t subAction)
    : fChangeMatrix(matrix), fInViewerSpace(inViewerSpace), fPageBox(box), fEffective(matrix), fSubAction(subAction) {
    Construct();
}

// The matrix keeps its default until SetMatrix, LoadParameters or ApplyParameters supplies one.
GOVChangeMatrix::GOVChangeMatrix(GOPage::PageBoxType box, int32_t subAction)
    : fInViewerSpace(true), fPageBox(box), fSubAction(subAction) {
    Construct();
}

// Only the settings and the last effective matrix are copied. Walk state such as the form marks
// and the pattern copies is left out, and the OPI stack starts with its single base entry.
GOVChangeMatrix::GOVChangeMatrix(const GOVChangeMatrix& other)
    : GOVDefaultChange(other),
      fChangeMatrix(other.fChangeMatrix),
      fOPIStack(1, Matrix()),
      fInViewerSpace(other.fInViewerSpace),
      fPageBox(other.fPageBox),
      fEffective(other.fEffective),
      fSubAction(other.fSubAction) {
    PublishParameters();
}

GOVChangeMatrix::~GOVChangeMatrix() = default;

void GOVChangeMatrix::Construct() {
    for (int32_t kind : kGOVChangeMatrixKinds) GetStrategy().AddTypes(GOTypeSet(kind));
    // Every sub-action shares this one identity number; fSubAction alone tells them apart.
    SetIdentityNumber(kIdentity);
    PublishParameters();
    // The base entry serves objects outside any form; BeginForm stacks its matrices on top of it.
    fOPIStack.assign(1, Matrix());
    SetCertifyCategory(kGOVChangeMatrixCategory);
}

void GOVChangeMatrix::Register() { GOVChangeMatrixRegister(); }

void GOVChangeMatrix::GetName(GString& out) const {
    const int32_t text = GOVChangeMatrixNamedText(fSubAction);
    GStringTable::GetString(text ? text : kGOVChangeMatrixTransformName, out);
}

void GOVChangeMatrix::GetDescription(GString& out) const {
    const int32_t text = GOVChangeMatrixNamedText(fSubAction);
    GStringTable::GetString(text ? text : kGOVChangeMatrixDescription, out);
}

void GOVChangeMatrix::SaveParameters(GOValueDict& stored) {
    stored.PutMatrix(1, fChangeMatrix);
    stored.PutLong(2, fSubAction);
    stored.PutLong(3, fPageBox);
    stored.PutBool(4, fInViewerSpace);
}

// The keys 1 to 4 must match those in SaveParameters. Without a stored page box the MediaBox is
// used, and without a stored space flag viewer space.
void GOVChangeMatrix::LoadParameters(const GOValueDict& stored) {
    stored.GetMatrix(1, fChangeMatrix);
    stored.GetLong(2, fSubAction);
    // The number goes through a plain integer because the member is an enumeration.
    int32_t box = GOPage::kMediaBox;
    if (!stored.GetLong(3, box)) box = GOPage::kMediaBox;
    fPageBox = static_cast<GOPage::PageBoxType>(box);
    if (!stored.GetBool(4, fInViewerSpace)) fInViewerSpace = true;
}

void GOVChangeMatrix::PublishParameters() {
    SetParameter(GBuffer(kGOVChangeMatrixParamMatrix), GValue(fChangeMatrix));
    SetParameter(GBuffer(kGOVChangeMatrixParamSubAction), GValue(fSubAction));
    SetParameter(GBuffer(kGOVChangeMatrixParamBox), GValue(fPageBox));
    SetParameter(GBuffer(kGOVChangeMatrixParamViewer), GValue(fInViewerSpace));
}

// Overwrites the values that PublishParameters set under the same four names. Call it after
// changing the members, or the published parameters fall behind.
void GOVChangeMatrix::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVChangeMatrixParamMatrix), GValue(fChangeMatrix));
    ReplaceParameter(GBuffer(kGOVChangeMatrixParamSubAction), GValue(fSubAction));
    ReplaceParameter(GBuffer(kGOVChangeMatrixParamBox), GValue(fPageBox));
    ReplaceParameter(GBuffer(kGOVChangeMatrixParamViewer), GValue(fInViewerSpace));
}

void GOVChangeMatrix::ApplyParameters() {
    auto read = [this](const char* name, auto& field) {
        const GValue* value = FindParameter(GBuffer(name));
        // A parameter that is absent or of another type than the field is passed over, and the
        // field keeps its value. The decay strips the reference from the deduced type before the
        // type lookup.
        if (value && value->GetType() == GValueTypeOf<std::decay_t<decltype(field)>>::kType) value->GetValue(field);
    };
    read(kGOVChangeMatrixParamMatrix, fChangeMatrix);
    read(kGOVChangeMatrixParamSubAction, fSubAction);
    read(kGOVChangeMatrixParamBox, fPageBox);
    read(kGOVChangeMatrixParamViewer, fInViewerSpace);
}

void GOVChangeMatrix::SetUpMessages() {
    SetMessage(kGOVChangeMatrixMessage);
    // Each constant only when the message shows it.
    auto constant = [this](const char* name, GAutoPtr<GrValue> value) {
        // A constant that the message does not use is dropped without touching the configuration.
        if (!UsesVariable(GName(name))) return;
        if (GrRecordConfiguration* configuration = GetConfiguration()) configuration->SetPendingValue(GName(name), value);
    };
    constant("OriginalChangeMatrix", GOVChangeMatrixValue(fChangeMatrix));
    // This is the matrix as last converted; nothing is recomputed here, so it belongs to the
    // content for which GetEffectiveMatrix last ran.
    constant("RotatedMatrix", GOVChangeMatrixValue(fEffective));
    // The text number is the base plus the box number, so box 2 gives 4308606. The texts must
    // therefore be numbered in the order of the page box enumeration.
    SetRecordValue(GBuffer("BoxType"), kGOVChangeMatrixBoxText + fPageBox);
    constant("InViewerSpace", GAutoPtr<GrValue>(new GrValueBool(fInViewerSpace)));
}

void GOVChangeMatrix::SetMatrix(const Matrix& matrix, bool inViewerSpace, GOPage::PageBoxType box,
                                int32_t subAction) {
    fChangeMatrix = matrix;
    fInViewerSpace = inViewerSpace;
    fPageBox = box;
    fSubAction = subAction;
    fEffective = matrix;
    // The cache is keyed by content alone. Without this reset, the next call within the same
    // content would return the conversion of the old matrix.
    fCachedContent = nullptr;
    UpdateParameters();
}

// Compares entry by entry within the engine's tolerances. It serves both as the test for identity
// and to find a pattern copy that can be used again.
bool GOVChangeMatrix::IsEqualMatrix(const Matrix& a, const Matrix& b) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    const double left[6] = {a.a, a.b, a.c, a.d, a.e, a.f};
    const double right[6] = {b.a, b.b, b.c, b.d, b.e, b.f};
    for (int32_t i = 0; i < 6; ++i)
        if (!GIsEqualDouble(left[i], right[i], tolerance.tolerance, tolerance.relative)) return false;
    return true;
}

// True inside pattern-like content and inside a form that already moves as a whole. Most hooks
// then leave their object alone, since the surrounding object carries it along.
bool GOVChangeMatrix::InsideUntransformable() const { return GOContext::PatternLikeCount() > 0 || fMovedForms > 0; }

// In content drawn at twice its size on the page, a page shift of 10 becomes a shift of 5 here: x
// goes to 2x, then 2x + 10, then x + 5. The reference returned is to a member, so a later call
// within another content overwrites what it shows.
const GOVChangeMatrix::Matrix& GOVChangeMatrix::GetEffectiveMatrix() {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    const GOContent* current = contents.IsEmpty() ? nullptr : contents[contents.Count() - 1];
    // With no current content the conversion is done on every call, as there is nothing to key the
    // cache on.
    if (!current || current != fCachedContent) {
        // W x M x W^-1, W mapping the content to page space and, in viewer
        // space, on to the view of the page box.
        GOContext::ConvertPageTransform(fChangeMatrix, fEffective, fPageBox, fInViewerSpace);
        fCachedContent = current;
    }
    return fEffective;
}

// --- OPI positions

GAObject GOVChangeMatrix::MovedOPI(const GAObject& opi, const Matrix& m) {
    // An invalid object tells the callers that there is nothing to set.
    if (!opi.IsValid() || opi.GetType() != kGADict) return GAObject(static_cast<GAObjectImp*>(nullptr));
    GAObject copy(opi);
    GADeepCloneStrategy deep;
    // The numbers are changed in a deep copy, so the dictionary passed in keeps its old positions.
    // An identity matrix returns the copy as it is.
    copy.Clone(deep, opi.GetDoc());
    if (IsEqualMatrix(m, Matrix())) return copy;
    const GADict dict(copy);
    for (const char* version : {"1.3", "2.0"}) {
        GAObject entry;
        dict.Get(entry, GName(version));
        if (!entry.IsValid() || entry.GetType() != kGADict) continue;
        GAObject position;
        GADict(entry).Get(position, GName("Position"));
        if (!position.IsValid() || position.GetType() != kGAArray) continue;
        const GAArray array(position);
        double numbers[8];
        bool complete = true;
        for (int32_t i = 0; i < 8 && complete; ++i) {
            GAObject element;
            array.Get(element, i);
            // All eight numbers are read before any is written. One missing or non-numeric entry
            // leaves the whole Position as it was, not half moved.
            complete = element.IsValid() && element.GetType() == kGANumber;
            if (complete) numbers[i] = GANumber(element).GetValue();
        }
        if (!complete) continue;
        for (int32_t i = 0; i < 8; i += 2) {
            // The numbers are taken as four x y pairs. A shift of 10 and 5 turns the pair 100 200
            // into 110 205.
            GPointBase<double> point(numbers[i], numbers[i + 1]);
            point.Transform(m);
            array.Put(i, GANumber(opi.GetDoc(), point.x, kGADirect));
            array.Put(i + 1, GANumber(opi.GetDoc(), point.y, kGADirect));
        }
    }
    return copy;
}

void GOVChangeMatrix::VisitImage(GOImage* object) {
    if (object) {
        // Starts from what the surrounding forms have gathered and adds the change for a selected
        // image. OPI positions use the change matrix as given, not the effective matrix of the
        // content.
        Matrix m = fOPIStack.empty() ? Matrix() : fOPIStack.back();
        if (object->IsSelected() && !IsEqualMatrix(fChangeMatrix, Matrix())) m.Concat(fChangeMatrix);
        GAObject opi;
        object->GetOPI(opi);
        const GAObject moved = MovedOPI(opi, m);
        if (moved.IsValid()) object->SetOPI(moved);
    }
    GOVDefaultChange::VisitImage(object);
}

void GOVChangeMatrix::BeginForm(GOForm* object) {
    Matrix top = fOPIStack.empty() ? Matrix() : fOPIStack.back();
    if (object && object->IsSelected() && !IsEqualMatrix(fChangeMatrix, Matrix())) top.Concat(fChangeMatrix);
    // Pushed even for a null form or one that is not selected, because EndForm pops one entry in
    // every case.
    fOPIStack.push_back(top);
    if (object) {
        const GAObject moved = MovedOPI(object->GetOPI(), top);
        if (moved.IsValid()) object->SetOPI(moved);
    }
    // A selected object inside a form that moves as a whole would otherwise
    // move twice: once with the form and once on its own.
    const bool movesAsWhole = object && object->IsSelected() && !InsideUntransformable();
    // The count rises only after this call, so that any hook it runs for the form itself still
    // finds the form movable.
    GOVDefaultChange::BeginForm(object);
    // Each form leaves a mark, moved or not. With a selected form inside another selected form the
    // marks are true, false and the count stays 1: the inner one is carried by the outer.
    fFormMoved.push_back(movesAsWhole);
    if (movesAsWhole) ++fMovedForms;
}

void GOVChangeMatrix::EndForm(GOForm* object) {
    if (!fOPIStack.empty()) fOPIStack.pop_back();
    if (!fFormMoved.empty()) {
        // Only a form marked as moved lowers the count, which thus equals the number of true
        // marks.
        if (fFormMoved.back()) --fMovedForms;
        fFormMoved.pop_back();
    }
    GOVDefaultChange::EndForm(object);
}

void GOVChangeMatrix::EndPage(GOPage* object) {
    // All walk state goes back to its start, so forms left open by a walk that broke off cannot
    // block or shift objects on the next page.
    fCachedContent = nullptr;
    fOPIStack.assign(1, Matrix());
    fFormMoved.clear();
    fMovedForms = 0;
    GOVDefaultChange::EndPage(object);
}

void GOVChangeMatrix::EndPageContent(GOPageContent* object) {
    // The same content can be met again under another matrix, as when two placements use one form.
    // The pointer would then match while the conversion is stale, so the end hooks for contents
    // drop the cache.
    fCachedContent = nullptr;
    GOVDefaultChange::EndPageContent(object);
}

void GOVChangeMatrix::EndFormContent(GOFormContent* object) {
    fCachedContent = nullptr;
    GOVDefaultChange::EndFormContent(object);
}

void GOVChangeMatrix::EndTilingPatternContent(GOTilingPatternContent* object) {
    fCachedContent = nullptr;
    GOVDefaultChange::EndTilingPatternContent(object);
}

void GOVChangeMatrix::EndType3GlyphContent(GOType3GlyphContent* object) {
    fCachedContent = nullptr;
    GOVDefaultChange::EndType3GlyphContent(object);
}

void GOVChangeMatrix::EndMarkedContainerContent(GOMarkedContainerContent* object) {
    fCachedContent = nullptr;
    GOVDefaultChange::EndMarkedContainerContent(object);
}

void GOVChangeMatrix::EndContent(GOContent* object) {
    fCachedContent = nullptr;
    GOVDefaultChange::EndContent(object);
}

// --- the hooks

int32_t GOVChangeMatrix::ChangeElement(GOElement* object) {
    if (!object || InsideUntransformable()) return 0;
    const Matrix& effective = GetEffectiveMatrix();
    Matrix matrix;
    object->GetMatrix(matrix);
    // The change is joined after the object's own matrix, because it is expressed in content
    // coordinates. With an object scaled by 2 and a shift of 10, the point 1 goes to 2 and then
    // 12; the other order would give 22.
    matrix.Concat(effective);
    object->SetMatrix(matrix);
    // The soft mask has a matrix of its own. Left alone, it would stay in place while the object
    // moved away under it.
    if (object->GetSoftMask()) {
        Matrix mask;
        object->GetSoftMaskMatrix(mask);
        mask.Concat(effective);
        object->SetSoftMaskMatrix(mask);
    }
    LogInstance();
    return 3;
}

// The text part's or path part's matrix of a clip.
template <class Clip>
int32_t GOVChangeMatrix::ChangeClipMatrix(Clip* object) {
    if (!object || InsideUntransformable()) return 0;
    Matrix matrix;
    object->GetMatrix(matrix);
    // Same order as for elements: the clip's own matrix first, then the change.
    matrix.Concat(GetEffectiveMatrix());
    object->SetMatrix(matrix);
    LogInstance();
    return 3;
}

int32_t GOVChangeMatrix::ChangeClipText(GOClipText* object) { return ChangeClipMatrix(object); }

int32_t GOVChangeMatrix::ChangeClipPath(GOClipPath* object) { return ChangeClipMatrix(object); }

int32_t GOVChangeMatrix::ChangeSubPath(GOSubPath* object) {
    if (!object || InsideUntransformable()) return 0;
    GOPathBase* owner = object->GetOwner();
    // A selected path is moved through its own matrix, which carries its sub-paths; moving them
    // here as well would apply the change twice.
    if (owner && owner->IsSelected()) return 0;
    const Matrix& effective = GetEffectiveMatrix();
    // The effective matrix in the path's own coordinates: P x E x P^-1.
    Matrix owned;
    if (owner) owner->GetMatrix(owned);
    Matrix inverse = owned;
    inverse.Invert();
    // With a path scaled by 2 and a shift of 10, the point 3 goes to 6, then 16, then back to 8.
    // The sub-path moves by 5 in its own coordinates and by 10 in those of the content.
    Matrix local = owned;
    local.Concat(effective);
    local.Concat(inverse);
    object->Transform(local);
    // A box computed before the points moved would no longer fit them.
    object->ClearCachedBox();
    LogInstance();
    return 3;
}

int32_t GOVChangeMatrix::ChangeColorSpaceResource(GOColorSpaceResource* object) {
    if (!object || InsideUntransformable()) return 0;
    auto* tiling = dynamic_cast<GOTilingColorSpace*>(object);
    auto* shading = tiling ? nullptr : dynamic_cast<GOShadingColorSpace*>(object);
    // Other colour spaces have no pattern matrix to move.
    if (!tiling && !shading) return 0;
    Matrix pattern;
    if (tiling)
        tiling->GetMatrix(pattern);
    else
        shading->GetMatrix(pattern);
    // A pattern's matrix leads to the space of the content, not of the object painted with it.
    // Moving the object alone would leave the pattern behind.
    pattern.Concat(GetEffectiveMatrix());

    // Copies are kept per original and per resulting matrix. Two uses that end with the same
    // matrix share one copy; a use in content with another matrix gets a second one.
    PatternEntry& entry = fPatternCopies[object];
    if (!entry.original) entry.original = object;
    GOColorSpaceResource* copy = nullptr;
    for (const PatternCopy& made : entry.copies)
        if (IsEqualMatrix(made.matrix, pattern)) copy = made.copy.Get();
    if (!copy) {
        // The pattern is cloned, not changed in place, because objects that do not move may use it
        // too.
        GOCloneStrategyDeepRes deep(object->GetObject().GetDoc(), 1);
        GSharedObject<GOColorSpaceResource> made(static_cast<GOColorSpaceResource*>(deep.CloneResource(object)));
        // If cloning fails, the object goes on using the original pattern.
        if (!made) return 0;
        if (auto* madeTiling = dynamic_cast<GOTilingColorSpace*>(made.Get()))
            madeTiling->SetMatrix(pattern);
        else if (auto* madeShading = dynamic_cast<GOShadingColorSpace*>(made.Get()))
            madeShading->SetMatrix(pattern);
        entry.copies.push_back(PatternCopy{pattern, made});
        copy = made.Get();
    }
    // Forgetting the original makes the walk offer it again where another
    // content uses it, with that content's matrix.
    GetWalkStrategy()->ReplaceResource(object, copy, true);
    // The resource visited is itself unchanged, so the answer is 0 and no instance is logged, even
    // after a replacement.
    return 0;
}

int32_t GOVChangeMatrix::ChangeAnnotation(GOAnnotation* object) {
    if (!object) return 0;
    const Matrix& effective = GetEffectiveMatrix();
    // A line annotation stores its end points apart from its rectangle, so both must be moved.
    if (auto* line = dynamic_cast<GOAnnotLine*>(object)) {
        GPointBase<double> start, end;
        line->GetLine(start, end);
        start.Transform(effective);
        end.Transform(effective);
        line->SetLine(start, end);
    }
    GRectBase<double> rect;
    object->GetRect(rect);
    rect.Transform(effective);
    object->SetRect(rect);
    const GADict& dict = object->GetDict();
    GAObject quads;
    dict.Get(quads, GName("QuadPoints"));
    if (quads.IsValid() && quads.GetType() == kGAArray) {
        const GAArray array(quads);
        const GADoc doc = dict.GetDoc();
        // The moved points go into a new array, which takes the place of the old one only once all
        // are done.
        GAArray moved(doc, kGADirect);
        const int32_t count = array.GetCount();
        // Eight numbers make one quadrilateral, as four x y pairs. An array of 16 runs through two
        // groups and gives 16 moved numbers.
        for (int32_t group = 0; group < count; group += 8) {
            for (int32_t i = group; i < group + 8; i += 2) {
                GANumber x, y;
                array.GetNumber(x, i);
                array.GetNumber(y, i + 1);
                GPointBase<double> point(x.GetValue(), y.GetValue());
                point.Transform(effective);
                moved.Append(GANumber(doc, point.x, kGADirect));
                moved.Append(GANumber(doc, point.y, kGADirect));
            }
        }
        dict.Put(GName("QuadPoints"), moved);
    }
    LogInstance();
    return 3;
}
