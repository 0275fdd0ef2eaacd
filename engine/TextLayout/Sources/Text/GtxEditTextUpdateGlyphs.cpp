/*
 * Refreshes glyph positions and sizes from the page objects they stand for. Page text and clip
 * text take the same path: the part's glyph is looked up, the gathering visitor is sent to the
 * part's owner object, and the record it leaves in the report is copied into the glyph. The report
 * is scratch space, emptied before and after each measurement.
 */
#include "GtxEditTextUpdateGlyphs.h"

#include "GOClipText.h"
#include "GOObject.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GtxEditText.h"
#include "GtxEditTextGlyph.h"
#include "GtxGatherTextItemsVisitor.h"
#include "GtxTextInfoReport.h"

namespace {

// Content containers, clipping objects and marked-container contents.
constexpr int32_t kGtxUpdateContentContainers = 7;
constexpr int32_t kGtxUpdateClippingObjects = 47;
constexpr int32_t kGtxUpdateMarkedContents = 55;
constexpr uint32_t kGtxUpdateCertifyFlags = 0;

}  // namespace

// The gathering visitor holds a bare pointer to the report, so the report has to be made first;
// the order in which the fields are declared ensures that. Passing false measures unselected text
// too.
GtxEditTextUpdateGlyphs::GtxEditTextUpdateGlyphs(GtxEditText& text)
    : fText(text),
      fReport(std::make_shared<GtxTextInfoReport>()),
      fGather(std::make_shared<GtxGatherTextItemsVisitor>(false, fReport.get())),
      fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(kGtxUpdateContentContainers));
    fStrategy.AddTypes(GOTypeSet(kGtxUpdateClippingObjects));
    fStrategy.AddTypes(GOTypeSet(kGtxUpdateMarkedContents));
    SetCertifyCategory(kGtxUpdateCertifyFlags);
}

// Report and gathering visitor are shared as a pair, which keeps the visitor's bare report pointer
// valid for as long as any copy lives. The handler is built anew because it refers to its own
// visitor.
GtxEditTextUpdateGlyphs::GtxEditTextUpdateGlyphs(const GtxEditTextUpdateGlyphs& other)
    : GOVisitorBase(other),
      fText(other.fText),
      fReport(other.fReport),
      fGather(other.fGather),
      fStrategy(other.fStrategy),
      fHandler(this) {}

GtxEditTextUpdateGlyphs::~GtxEditTextUpdateGlyphs() = default;

void GtxEditTextUpdateGlyphs::VisitText(GOText* object) {
    if (object) UpdateGlyph(object);
}

void GtxEditTextUpdateGlyphs::VisitClipText(GOClipText* object) {
    if (object) UpdateGlyph(object);
}

void GtxEditTextUpdateGlyphs::UpdateGlyph(GOTextBase* part) {
    GtxEditTextGlyphBase* glyph = fText.GlyphOfTextPart(part);
    if (!glyph) return;
    // The report holds one object's record at a time.
    fReport->Clear();
    part->GetOwnerObject()->Accept(*fGather);
    // Text without start and end points yields no record, and its glyph then keeps its old
    // position and size.
    if (fReport->Count() > 0) {
        // A reference into the report, so it must not be used after the report is cleared.
        const GtxTextInfo& info = fReport->At(0);
        glyph->SetPosition(info.start, info.end);
        glyph->SetSize(info.size);
    }
    fReport->Clear();
}
