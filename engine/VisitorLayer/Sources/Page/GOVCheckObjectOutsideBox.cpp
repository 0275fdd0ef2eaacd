/*
 * Finds painted elements that lie wholly outside a page box or a custom rectangle. The check does
 * no geometry of its own: AppendExpansion puts region and type selections in front of a clone of
 * the check, and LogElement reports what they let through. The fields are read when the expansion
 * is built, so a changed setting needs no selection rebuilt here, only the published parameters
 * brought into line. Report lines take their box name from the check's present settings through
 * BoxWord, not from the stored record.
 */
#include "GOVCheckObjectOutsideBox.h"

#include <climits>
#include <cstdio>

#include "GBuffer.h"
#include "GOAnnotation.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckObjectOutsideBoxName = 410645;
constexpr int32_t kGOVCheckObjectOutsideBoxMessage = 4310943;
constexpr int32_t kGOVCheckObjectOutsideBoxLine = 301048;
constexpr int32_t kGOVCheckObjectOutsideBoxCustom = 4310944;
constexpr uint32_t kGOVCheckObjectOutsideBoxCategory = 16416;
// "media box" .. "bleed box", by box code from 1.
constexpr int32_t kGOVOutsideLongNames = 4308605;
// Page contents and form contents.
constexpr int32_t kGOVOutsidePageContentKind = 6;
constexpr int32_t kGOVOutsideFormContentKind = 7;

}  // namespace

GOVCheckObjectOutsideBox::GOVCheckObjectOutsideBox(int32_t pageBox) : fPageBox(pageBox) {
    GetStrategy().AddTypes(GOTypeSet(kGOVOutsidePageContentKind));
    GetStrategy().AddTypes(GOTypeSet(kGOVOutsideFormContentKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckObjectOutsideBoxCategory);
}

GOVCheckObjectOutsideBox::GOVCheckObjectOutsideBox(const GOVCheckObjectOutsideBox& other)
    : GOVDefaultCheck(other), fPageBox(other.fPageBox), fBox(other.fBox), fSelectObjects(other.fSelectObjects) {
    // Publishes from the copied fields, so the parameters of the clone agree with its own values.
    PublishParameters();
}

void GOVCheckObjectOutsideBox::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckObjectOutsideBox(GOPage::kMediaBox));
}

void GOVCheckObjectOutsideBox::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckObjectOutsideBoxName, out);
}

// Builds a short program for the selection stack. Without "SelectObjects" and starting from
// selection S, the stack grows to S, S, region, type. The first And joins region and type, the
// second joins that with the copy of S, the clone checks the result, and Pop leaves S as it was.
// With "SelectObjects" the copy, the second And and the Pop are all left out, so the result stays
// on the stack. The three conditions must stay in step, or the stack ends unbalanced.
void GOVCheckObjectOutsideBox::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    if (!fSelectObjects) AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    if (fPageBox == kCustomBox)
        AppendStep(out, new GOVSelectInRegion(fBox, false, false, false));
    else
        AppendStep(out, new GOVSelectInRegion(fPageBox, false, false, false));
    GOTypeSet kinds(GOTypeSet::kPaintingElement);
    // Clipping kinds are taken out of the painting elements, so a clipping path outside the box is
    // not selected.
    kinds -= GOTypeSet(GOTypeSet::kAnyClip);
    AppendStep(out, new GOVSelectType(kinds));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    if (!fSelectObjects) AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    // A clone goes into the chain, carrying the settings as they are at this moment; later changes
    // to this object do not reach it.
    AppendStep(out, Clone());
    if (!fSelectObjects) AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVCheckObjectOutsideBox::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fPageBox);
    stored.PutDouble(2, fBox.left);
    stored.PutDouble(3, fBox.right);
    stored.PutDouble(4, fBox.bottom);
    stored.PutDouble(5, fBox.top);
    stored.PutBool(6, fSelectObjects);
}

void GOVCheckObjectOutsideBox::LoadParameters(const GOValueDict& stored) {
    int32_t box = 0;
    if (stored.GetLong(1, box)) fPageBox = box;
    // The order must match keys 2 to 5 as SaveParameters writes them: left, right, bottom, top.
    // For i = 2 the key is 4 and the side is the bottom.
    double* const sides[] = {&fBox.left, &fBox.right, &fBox.bottom, &fBox.top};
    for (int32_t i = 0; i < 4; ++i) {
        double value = 0;
        // A side whose key cannot be read keeps its present value, as do the box kind and the
        // flag.
        if (stored.GetDouble(2 + i, value)) *sides[i] = value;
    }
    bool select = false;
    if (stored.GetBool(6, select)) fSelectObjects = select;
    UpdateParameters();
}

void GOVCheckObjectOutsideBox::PublishParameters() {
    SetParameter(GBuffer("PageBox"), GValue(fPageBox));
    SetParameter(GBuffer("Box"), GValue(fBox));
    SetParameter(GBuffer("SelectObjects"), GValue(fSelectObjects));
}

void GOVCheckObjectOutsideBox::UpdateParameters() {
    ReplaceParameter(GBuffer("PageBox"), GValue(fPageBox));
    ReplaceParameter(GBuffer("Box"), GValue(fBox));
    ReplaceParameter(GBuffer("SelectObjects"), GValue(fSelectObjects));
}

void GOVCheckObjectOutsideBox::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageBox", fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "Box", fBox);
    GOVDocumentSupport::ReadParameter(*this, "SelectObjects", fSelectObjects);
}

int32_t GOVCheckObjectOutsideBox::BoxWord() const {
    if (fPageBox == kCustomBox) return kGOVCheckObjectOutsideBoxCustom;
    // Box 3 gives 4308607. A code outside 1 to 5 other than the custom one falls back to the media
    // box text.
    return kGOVOutsideLongNames + (fPageBox >= 1 && fPageBox <= 5 ? fPageBox - 1 : 0);
}

void GOVCheckObjectOutsideBox::SetUpMessages() {
    SetMessage(kGOVCheckObjectOutsideBoxMessage);
    SetRecordValue(GBuffer("BoxType"), BoxWord());
}

void GOVCheckObjectOutsideBox::LogElement(GOElement* element) {
    // What an annotation's appearance draws is the annotation's, not the page's.
    const GTable<GOAnnotation*>& annotations = GOContext::AnnotationStack();
    // Only the innermost entry of the stack counts, and a null entry there means that no
    // annotation is being drawn, so the element is reported.
    if (!element || (annotations.Count() > 0 && annotations[annotations.Count() - 1])) return;
    LogHit();
}

bool GOVCheckObjectOutsideBox::WriteRecordReport(XAReportRecordCursor& record) {
    GString box;
    GStringTable::GetString(BoxWord(), box);
    const int32_t severity = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(severity, GOVDocumentSupport::FormatText(kGOVCheckObjectOutsideBoxLine, box));
    // True only when the record's severity is a warning; the line is written in either case.
    return severity == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckObjectOutsideBox::DescribeArguments() const {
    std::string out = "(" + std::to_string(fPageBox) + ")";
    if (fSelectObjects) out += " SelectObjects";
    return out;
}
