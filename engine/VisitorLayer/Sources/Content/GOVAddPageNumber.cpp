/*
 * Builds the steps that put a number made from a sample text on the selected pages, and keeps the
 * settings for it. AppendExpansion writes the program and puts a copy of the action at its head,
 * holding pointers to the later steps. When a page begins, AddBeginPage on that copy makes the
 * texts, places them and hands texts, area and background to those steps. Settings live in the
 * fields, are mirrored as named parameters, and are stored in one of two layouts depending on how
 * far the positions differ from a simple case.
 */
#include "GOVAddPageNumber.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVAddContentObject.h"
#include "GOVDefaultRemove.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVSelectHitElement.h"
#include "GOVSelectObjIfPageSel.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPageIfObjSel.h"
#include "GOVSelectType.h"
#include "GOVSetLastAdded.h"
#include "GOVSetReportContext.h"
#include "GOValueDict.h"
#include "GPtrTable.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVAddPageNumberName = 410300;
constexpr uint32_t kGOVAddPageNumberCertify = 0x0C01F080;
// Used both for the report context in the program and in SetUpMessages, so the two must keep
// sharing one value.
constexpr int32_t kGOVAddPageNumberMessage = 4308103;
constexpr int32_t kGOVAddPageNumberLine = 308103;
constexpr int32_t kGOVAddPageNumberNoSample = 471830;
const char* const kGOVAddPageNumberContainerName = "AddPageNumber";
// 2 mm around the number: the area of an old number and the background.
constexpr double kGOVAddPageNumberMargin = 5.67;

// Compares the offsets exactly, without tolerance: a custom position with x offset 10.5 instead of
// 10 already counts as different and makes SaveParameters choose the longer layout.
bool GOVAddPageNumberSame(const GOVPlacement& a, const GOVPlacement& b) {
    return a.GetReferenceBox() == b.GetReferenceBox() && a.GetReferenceBoxAnchor() == b.GetReferenceBoxAnchor() &&
           a.GetObjectsAnchor() == b.GetObjectsAnchor() && a.GetXOffset() == b.GetXOffset() &&
           a.GetYOffset() == b.GetYOffset();
}

// The united boxes of the texts; false when none has one.
bool GOVAddPageNumberBox(const std::vector<GOText*>& texts, GRectBase<double>& out) {
    // The result is false just when the table is empty. The first box is taken over as it is, so
    // the default rectangle never enters the union; starting from it could stretch the result
    // towards a place where no text lies. Boxes 10..20 and 18..30 across give 10..30.
    out = GRectBase<double>();
    bool any = false;
    for (GOText* text : texts) {
        GRectBase<double> box;
        text->GetBoundingBox(box);
        if (!any) {
            out = box;
            any = true;
        } else {
            out.left = std::min(out.left, box.left);
            out.bottom = std::min(out.bottom, box.bottom);
            out.right = std::max(out.right, box.right);
            out.top = std::max(out.top, box.top);
        }
    }
    return any;
}

// Concatenates onto the matrix a text already has instead of replacing it, so successive calls add
// up. AddBeginPage relies on this when it applies the sample's placement first and the move to the
// page position second.
void GOVAddPageNumberTransform(const std::vector<GOText*>& texts, const GMatrixBase<double>& by) {
    for (GOText* text : texts) {
        GMatrixBase<double> m;
        text->GetMatrix(m);
        m.Concat(by);
        text->SetMatrix(m);
    }
}

// The position GetPosition falls back to for an alignment outside the four known ones.
GOVPlacement GOVAddPageNumberFresh() { return GOVPlacement(0, 0, 1, 0, 0); }
}  // namespace

// Publishing comes last because it reads the fields, which have their defaults from the class
// definition by then.
GOVAddPageNumber::GOVAddPageNumber() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAddPageNumberCertify);
    PublishParameters();
}

// The step pointers are copied as they are, so both objects then refer to the same steps. The
// number area is left out and starts at its default until the copy prepares a page itself.
// Publishing again ties the parameters to the copied field values.
GOVAddPageNumber::GOVAddPageNumber(const GOVAddPageNumber& other)
    : GOVDefaultAdd(other),
      fRemoveOldNumber(other.fRemoveOldNumber),
      fRenumberOnly(other.fRenumberOnly),
      fAddBackground(other.fAddBackground),
      fAlignment(other.fAlignment),
      fPageNumberOffset(other.fPageNumberOffset),
      fSequence(other.fSequence),
      fSample(other.fSample),
      fLeft(other.fLeft),
      fCenter(other.fCenter),
      fRight(other.fRight),
      fCustom(other.fCustom),
      fOldNumberArea(other.fOldNumberArea),
      fBackground(other.fBackground),
      fNumber(other.fNumber) {
    PublishParameters();
}

GOVAddPageNumber::~GOVAddPageNumber() = default;

void GOVAddPageNumber::Register() { GOVRegistry::RegisterPrototype(new GOVAddPageNumber()); }

void GOVAddPageNumber::GetName(GString& out) const { GStringTable::GetString(kGOVAddPageNumberName, out); }

void GOVAddPageNumber::GetDescription(GString& out) const { GetName(out); }

bool GOVAddPageNumber::IsReady(GString& message) {
    if (fSample) return true;
    GStringTable::GetString(kGOVAddPageNumberNoSample, message);
    return false;
}

// An unknown alignment changes nothing here, while GetPosition answers it with the fallback
// position.
void GOVAddPageNumber::SetPosition(int32_t alignment, const GOVPlacement& position) {
    switch (alignment) {
        case kCustom: fCustom = position; break;
        case kLeft: fLeft = position; break;
        case kCenter: fCenter = position; break;
        case kRight: fRight = position; break;
        default: break;
    }
}

const GOVPlacement& GOVAddPageNumber::GetPosition(int32_t alignment) const {
    // Static because the method returns a reference, which must outlive the call.
    static const GOVPlacement fresh = GOVAddPageNumberFresh();
    switch (alignment) {
        case kCustom: return fCustom;
        case kLeft: return fLeft;
        case kCenter: return fCenter;
        case kRight: return fRight;
        default: return fresh;
    }
}

void GOVAddPageNumber::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    const bool remove = fRemoveOldNumber;
    const bool only = fRenumberOnly;
    // Remembers where this action's steps begin. If the table already holds 5 entries, the
    // preparing copy later goes in at index 5, after those entries and ahead of all the steps
    // appended below.
    const int32_t first = out.Count();
    GOVSelectHitElement* area = nullptr;
    GOVAddContentObject* background = nullptr;
    AppendStep(out, new GOVSetLastAdded(false));
    // Narrows the work to texts in the number area combined with pages. Taking a selection as one
    // stack entry and And or Or as merging two, the three selections, the page selection and the
    // three operators leave one entry over. The last pop of the program removes it, so that pop
    // must keep the same condition as this block.
    if (only || remove) {
        AppendStep(out, new GOVSelectObjIfPageSel());
        AppendStep(out, new GOVSelectType(GOTypeSet(GOText::kKind)));
        area = new GOVSelectHitElement();
        area->SetHitMode(1);
        AppendStep(out, area);
        AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
        if (only)
            AppendStep(out, new GOVSelectPageIfObjSel(true));
        else
            AppendStep(out, new GOVSelectType(GOTypeSet(GOPage::kKind)));
        AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kOr));
        AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
        // Removal has to run before the number is added: the area is that of the new number, so
        // the new texts would lie in it as well.
        if (remove) AppendStep(out, new GOVDefaultRemove(false));
    }
    // Added ahead of the number so that the rectangle ends up behind it. The block pops its own
    // selection, which lets it be left out without upsetting the steps around it.
    if (fAddBackground) {
        AppendStep(out, new GOVSelectObjIfPageSel());
        AppendStep(out, new GOVSelectType(GOTypeSet(GOPageContent::kKind)));
        AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
        background = new GOVAddContentObject();
        AppendStep(out, background);
        AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    }
    AppendStep(out, new GOVSelectObjIfPageSel());
    AppendStep(out, new GOVSelectType(GOTypeSet(GOPageContent::kKind)));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    // The context is set and reset closely around the number step, which keeps the removal and the
    // background outside it.
    AppendStep(out, new GOVSetReportContext(kGOVAddPageNumberMessage));
    GOVAddContentObject* number = new GOVAddContentObject();
    // The number step stands in for this action, so it takes over the levels and the sign-off
    // setting; the background step does not get them.
    number->SetLevel(GetLevel());
    number->SetFailureLevel(GetFailureLevel());
    number->SetAllowSignOff(GetAllowSignOff());
    AppendStep(out, number);
    AppendStep(out, new GOVResetReportContext());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    if (only || remove) AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));

    // The preparing copy goes first, so that it sees each page before the
    // steps that use what it prepares.
    GOVAddPageNumber* copy = new GOVAddPageNumber(*this);
    // Set on the copy alone; this object stays unchanged. The program owns the steps, so the
    // pointers are valid no longer than it is.
    copy->fOldNumberArea = area;
    copy->fBackground = background;
    copy->fNumber = number;
    out.InsertAt(first, copy);
}

void GOVAddPageNumber::SaveParameters(GOValueDict& stored) {
    stored.PutBool(0, fRemoveOldNumber);
    stored.PutBool(1, fRenumberOnly);
    stored.PutBool(2, fAddBackground);
    stored.PutLong(3, fAlignment);
    stored.PutLong(4, fPageNumberOffset);
    stored.PutLong(5, fSequence);
    stored.PutMatrix(6, fSample ? fSample->GetLineMatrix() : GMatrixBase<double>());
    stored.PutMatrix(7, fSample ? fSample->GetPlacementMatrix() : GMatrixBase<double>());

    const int32_t anchor = fLeft.GetReferenceBoxAnchor();
    // The short layout has room for one shared page box anchor and no box or custom position. It
    // is therefore chosen only if the three standard positions use box 2 with the same anchor, and
    // the custom one is neither in use nor changed. LoadParameters puts the 2 back as a constant,
    // so both places must agree.
    const bool simple = fLeft.GetReferenceBox() == 2 && fCenter.GetReferenceBox() == 2 &&
                        fRight.GetReferenceBox() == 2 && fCenter.GetReferenceBoxAnchor() == anchor &&
                        fRight.GetReferenceBoxAnchor() == anchor && fAlignment != kCustom &&
                        GOVAddPageNumberSame(fCustom, DefaultCustom());
    int32_t version = 2;
    if (simple) {
        version = 1;
        // With the default positions, key 8 gets 1, keys 9 to 11 get 1, 8 and 3, and keys 12 to 14
        // get the offset (10, 10) three times.
        stored.PutLong(8, anchor);
        const GOVPlacement* positions[] = {&fLeft, &fCenter, &fRight};
        for (int32_t i = 0; i < 3; ++i) {
            stored.PutLong(9 + i, positions[i]->GetObjectsAnchor());
            stored.PutPoint(12 + i, GPointBase<double>(positions[i]->GetXOffset(), positions[i]->GetYOffset()));
        }
        // The dictionary may have been filled before in the other layout; its keys go, so that no
        // outdated positions stay beside the new ones.
        for (int32_t key = 15; key <= 18; ++key) stored.Remove(key);
    } else {
        const GOVPlacement* positions[] = {&fLeft, &fCenter, &fRight, &fCustom};
        for (int32_t i = 0; i < 4; ++i) {
            GString text;
            positions[i]->ToText(text);
            stored.PutString(15 + i, text);
        }
        for (int32_t key = 8; key <= 14; ++key) stored.Remove(key);
    }
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(kKeyVersions, versions);

    GOContainerFile* container = GetValueContainer();
    // Without texts or a container the key is removed too, so that a later load does not fetch
    // objects for a sample that is gone.
    if (!fSample || !fSample->GetLine() || !container) {
        stored.Remove(kObjectsKey);
        return;
    }
    const GBuffer name = SampleName(stored, *container, kObjectsKey, GBuffer(kGOVAddPageNumberContainerName));
    // A non-owning view: the texts still belong to the sample.
    GPtrTable<GOContentObject> objects(false);
    const GPtrTable<GOText>& line = *fSample->GetLine();
    for (int32_t i = 0; i < line.Count(); ++i)
        if (line[i]) objects.Append(line[i]);
    container->StoreObjects(name, objects);
}

void GOVAddPageNumber::LoadParameters(const GOValueDict& stored) {
    // The short layout does not carry the custom position, and it was chosen because that position
    // had its default, so the default is restored before reading.
    fCustom = DefaultCustom();
    stored.GetBool(0, fRemoveOldNumber);
    stored.GetBool(1, fRenumberOnly);
    stored.GetBool(2, fAddBackground);
    stored.GetLong(3, fAlignment);
    stored.GetLong(4, fPageNumberOffset);
    stored.GetLong(5, fSequence);
    GMatrixBase<double> lineMatrix, placementMatrix;
    stored.GetMatrix(6, lineMatrix);
    stored.GetMatrix(7, placementMatrix);
    // Dropped first, so that a sample from before the load cannot survive when the dictionary or
    // the container provides none. IsReady then reports the action as not ready.
    fSample = Sample();
    GBuffer name;
    GOContainerFile* container = GetValueContainer();
    if (container && stored.GetBytes(kObjectsKey, name)) {
        GPtrTable<GOContentObject> fetched(false);
        container->FetchObjectsToScratch(name, fetched);
        GOVGrabbedTextInfo::Line line(new GPtrTable<GOText>(true));
        for (int32_t i = 0; i < fetched.Count(); ++i) {
            // The fetched table does not own its objects. Texts pass to the line, which does, and
            // anything else has to be deleted here or it would leak.
            if (auto* text = dynamic_cast<GOText*>(fetched[i]))
                line->Append(text);
            else
                delete fetched[i];
        }
        fSample = Sample(new GOVGrabbedTextInfo(line, lineMatrix, placementMatrix));
    }
    const int32_t version = GetStoredVersion(stored);
    // Rebuilds full placements from the short layout. Anchor 1 under key 8, 8 under key 10 and
    // (10, 10) under key 13 give the centre position (8, 1, 2, 10, 10), which is its default.
    if (version < 2) {
        int32_t anchor = fLeft.GetReferenceBoxAnchor();
        stored.GetLong(8, anchor);
        GOVPlacement* positions[] = {&fLeft, &fCenter, &fRight};
        for (int32_t i = 0; i < 3; ++i) {
            int32_t objectsAnchor = positions[i]->GetObjectsAnchor();
            stored.GetLong(9 + i, objectsAnchor);
            GPointBase<double> offset(positions[i]->GetXOffset(), positions[i]->GetYOffset());
            stored.GetPoint(12 + i, offset);
            *positions[i] = GOVPlacement(objectsAnchor, anchor, 2, offset.x, offset.y);
        }
    } else if (version == 2) {
        // The order must match the one in SaveParameters, since the key is 15 plus the index: the
        // custom position is under 18.
        GOVPlacement* positions[] = {&fLeft, &fCenter, &fRight, &fCustom};
        for (int32_t i = 0; i < 4; ++i) {
            GString text;
            if (stored.GetString(15 + i, text)) positions[i]->FromText(text);
        }
    }
    // Brings the parameters in line with the loaded fields; otherwise a later ApplyParameters
    // would write the earlier values back.
    UpdateParameters();
}

// The names here, in UpdateParameters and in ApplyParameters must match exactly. A new setting
// needs an entry in all three, and in the copy constructor.
void GOVAddPageNumber::PublishParameters() {
    SetParameter(GBuffer("RemoveOldNumber"), GValue(fRemoveOldNumber));
    SetParameter(GBuffer("RenumberOnly"), GValue(fRenumberOnly));
    SetParameter(GBuffer("AddBackground"), GValue(fAddBackground));
    SetParameter(GBuffer("Alignment"), GValue(fAlignment));
    SetParameter(GBuffer("PageNumberOffset"), GValue(fPageNumberOffset));
    SetParameter(GBuffer("VariableNumberSequence"), GValue(fSequence));
    SetParameter(GBuffer("GrabbedText"), GValue(fSample));
    SetParameter(GBuffer("LeftParameters"), GValue(fLeft));
    SetParameter(GBuffer("CenterParameters"), GValue(fCenter));
    SetParameter(GBuffer("RightParameters"), GValue(fRight));
    SetParameter(GBuffer("CustomParameters"), GValue(fCustom));
}

void GOVAddPageNumber::UpdateParameters() {
    ReplaceParameter(GBuffer("RemoveOldNumber"), GValue(fRemoveOldNumber));
    ReplaceParameter(GBuffer("RenumberOnly"), GValue(fRenumberOnly));
    ReplaceParameter(GBuffer("AddBackground"), GValue(fAddBackground));
    ReplaceParameter(GBuffer("Alignment"), GValue(fAlignment));
    ReplaceParameter(GBuffer("PageNumberOffset"), GValue(fPageNumberOffset));
    ReplaceParameter(GBuffer("VariableNumberSequence"), GValue(fSequence));
    ReplaceParameter(GBuffer("GrabbedText"), GValue(fSample));
    ReplaceParameter(GBuffer("LeftParameters"), GValue(fLeft));
    ReplaceParameter(GBuffer("CenterParameters"), GValue(fCenter));
    ReplaceParameter(GBuffer("RightParameters"), GValue(fRight));
    ReplaceParameter(GBuffer("CustomParameters"), GValue(fCustom));
}

void GOVAddPageNumber::ApplyParameters() {
    auto read = [this](const char* name, auto& field) {
        const GValue* value = FindParameter(GBuffer(name));
        using Field = std::decay_t<decltype(field)>;
        // A parameter that is missing or of another type leaves the field as it was. Values are
        // not checked for range, so an odd alignment gets through and meets the fallback in
        // GetPosition.
        if (value && value->GetType() == GValueTypeOf<Field>::kType) value->GetValue(field);
    };
    read("RemoveOldNumber", fRemoveOldNumber);
    read("RenumberOnly", fRenumberOnly);
    read("AddBackground", fAddBackground);
    read("Alignment", fAlignment);
    read("PageNumberOffset", fPageNumberOffset);
    read("VariableNumberSequence", fSequence);
    read("GrabbedText", fSample);
    read("LeftParameters", fLeft);
    read("CenterParameters", fCenter);
    read("RightParameters", fRight);
    read("CustomParameters", fCustom);
}

void GOVAddPageNumber::SetUpMessages() { SetMessage(kGOVAddPageNumberMessage); }

bool GOVAddPageNumber::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVAddPageNumberLine);
}

bool GOVAddPageNumber::UsesEmbeddedSubsetFont() const {
    if (!fSample || !fSample->GetLine()) return false;
    const GPtrTable<GOText>& line = *fSample->GetLine();
    // Both tests must hold for the same font; an empty entry or a text without a font is passed
    // over.
    for (int32_t i = 0; i < line.Count(); ++i) {
        GOFontResource* font = line[i] ? line[i]->GetFont() : nullptr;
        if (font && GOVFontFacts::IsEmbedded(font) && GOVFontFacts::IsSubset(font)) return true;
    }
    return false;
}

// Makes the number, measures it, moves it to its position and measures it again, then passes the
// results on. The added-objects table stays untouched because the later steps do the adding.
int32_t GOVAddPageNumber::AddBeginPage(GOPage* page, GOVAddedObjects&) {
    if (!page || !fSample) return 1;
    // The holder owns the new objects from the start; `texts` only views them.
    GOVAddContentObject::Holder holder = std::make_shared<GOVAddContentObject::Objects>();
    std::vector<GOText*> texts;
    {
        // Does not own its entries, since the holder takes them over in the loop. With the default
        // offset of 1, a page whose index is 4 gets the number 5.
        GPtrTable<GOText> made(false);
        fSample->ReplaceDigits(fSequence, page->GetIndex() + fPageNumberOffset, made);
        for (int32_t i = 0; i < made.Count(); ++i) {
            holder->Append(made[i]);
            if (made[i]) texts.push_back(made[i]);
        }
    }
    GOVAddPageNumberTransform(texts, fSample->GetPlacementMatrix());
    GRectBase<double> box;
    // Measured per page after the sample's own placement, because the anchoring below works from
    // the real extent of the text, and 100 is usually wider than 99.
    GOVAddPageNumberBox(texts, box);

    const GOVPlacement& position = GetPosition(fAlignment);
    const int32_t rotation = page->GetRotate();
    const GRectBase<double> reference = page->GetBox(position.GetReferenceBox(), true);
    GOVAddPageNumberTransform(texts, GAnchoredPlacement(box, position.GetObjectsAnchor(), 0, position.GetXOffset(),
                                                         position.GetYOffset(), reference,
                                                         position.GetReferenceBoxAnchor(), rotation));
    // The first box described the texts before the move; the area needs their final place.
    GOVAddPageNumberBox(texts, box);
    // A number at 100..120 across and 30..40 up gives the area 94.33..125.67 by 24.33..45.67.
    fArea = GRectBase<double>(box.left - kGOVAddPageNumberMargin, box.bottom - kGOVAddPageNumberMargin,
                              box.right + kGOVAddPageNumberMargin, box.top + kGOVAddPageNumberMargin);

    // The step pointers are null on an action that is not a program's preparing copy, and also
    // where the option for a step is off.
    if (fOldNumberArea) fOldNumberArea->SetRegion(fArea);
    if (fBackground) {
        GOPath* path = new GOPath();
        GOSubPath* rectangle = new GOSubPath();
        rectangle->SetRectangle(fArea);
        path->AppendSubPath(rectangle);
        // Filled without an outline, so the rectangle covers just the area. Zero in all four CMYK
        // inks is paper white.
        path->SetStroked(false);
        path->SetFillRule(2);
        path->SetFillColor(
            GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0, 0, 0)));
        fBackground->SetObject(path);
    }
    // The step shares ownership of the holder, which keeps the texts alive after this method
    // returns. A fresh holder per page keeps the numbers of different pages apart.
    if (fNumber) fNumber->SetObjects(holder);
    return 1;
}
