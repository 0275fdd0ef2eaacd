/*
 * Decides whether a page needs flattening by walking its content until something calls for it.
 * PageNeedsFlattening first tries the parameters that decide alone, then loads the print states
 * and sends the visitor through the content. Each visit method either calls Stop, which throws, or
 * passes the object on to GOVDefault so that the walk continues. The visitor's handler rethrows,
 * so the exception reaches PageNeedsFlattening, where it means yes; a walk that reaches its end
 * means no.
 */
#include "QVFlattenCheckVisitor.h"

#include "FlattenerParameters.h"
#include "GADict.h"
#include "GAObjectImp.h"
#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVTransparencyFacts.h"
#include "GTable.h"

using namespace FlattenerParameters;

namespace {

// Carries the answer "needs flattening" out of the walk. It works because PageNeedsFlattening
// catches it as a GException; a handler that swallowed it would lose the answer.
[[noreturn]] void Stop() { throw GAbortException(); }

// What an element fills and strokes; a form counts as filled only (what its
// content strokes is checked there).
void PaintedParts(GOElement* element, bool& filled, bool& stroked) {
    GOVTransparencyFacts::PaintedParts(element, filled, stroked);
    if (dynamic_cast<GOForm*>(element)) stroked = false;
}

// Spaces reach their bases in a few steps; a chain longer than this is
// malformed and ends the search.
constexpr int kMaxSpaceDepth = 32;

}  // namespace

// Several parameters fold into one switch where they have the same effect on the check: one of the
// four shading parameters is enough to make any shading stop the walk.
QVFlattenCheckVisitor::QVFlattenCheckVisitor(const KvelSys::ParameterList& list)
    : fShadingsNeedWork(list.Get<bool>(kFlattenAllBlends) || list.Get<bool>(kFlattenNonSeparable) ||
                        list.Get<bool>(kShadingsToImages) || list.Get<bool>(kConvertPSBlends)),
      fDeviceNNeedsWork(list.Get<bool>(kSplitDeviceN)),
      fOverprintCounts(list.Get<bool>(kFlattenOverprint) || list.Get<bool>(kFlattenBlackOverprintText) ||
                       list.Get<bool>(kKnockOutOpaque)),
      fHiddenContentNeedsWork(list.Get<bool>(kRemoveNonPrinting)) {
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
}

QVFlattenCheckVisitor::~QVFlattenCheckVisitor() = default;

// Follows the chain of base spaces looking for DeviceN. An indexed space over DeviceN stops at the
// second step: the first type is indexed, its base is DeviceN. The call to Stop stays outside the
// inner try, whose catch would take it for a failed lookup and end the search quietly.
void QVFlattenCheckVisitor::VisitColorSpaceResource(GOColorSpaceResource* object) {
    if (fDeviceNNeedsWork) {
        GOColorSpaceResource* space = object;
        for (int depth = 0; space != nullptr && depth < kMaxSpaceDepth; ++depth) {
            const int32_t type = space->GetColorSpaceType();
            if (type == GOColorSpaceResource::kDeviceN) Stop();
            // Only these reach a base; asking a coloured pattern for one is
            // an error of the engine, not of the page.
            if (type != GOColorSpaceResource::kIndexed && type != GOColorSpaceResource::kPatternWithBase &&
                type != GOColorSpaceResource::kUncoloredTilingPattern)
                break;
            GOColorSpaceResource* base = nullptr;
            try {
                base = space->GetBaseSpace();
            } catch (const GException&) {
                break;
            }
            // A space that names itself as its base would otherwise repeat until the depth limit.
            if (base == space) break;
            space = base;
        }
    }
    GOVDefault::VisitColorSpaceResource(object);
}

void QVFlattenCheckVisitor::VisitShading(GOShading* object) {
    if (fShadingsNeedWork) Stop();
    GOVDefault::VisitShading(object);
}

void QVFlattenCheckVisitor::BeginMarkedContainer(GOMarkedContainer* object) {
    if (fHiddenContentNeedsWork && object && object->HasProperties()) {
        GAObject properties;
        object->GetProperties(properties);
        // Property lists that are not optional content come back as visible, so ordinary marked
        // content passes.
        if (properties.IsValid() && properties.GetType() == kGADict && !fPrintStates.IsVisible(GADict(properties)))
            Stop();
    }
    GOVDefault::BeginMarkedContainer(object);
}

void QVFlattenCheckVisitor::VisitInlineImage(GOInlineImage* object) {
    if (object && object->IsImageMask()) Stop();
    GOVDefault::VisitInlineImage(object);
}

// Masks count whatever the parameters say, as for inline images.
void QVFlattenCheckVisitor::VisitImage(GOImage* object) {
    if (object && (object->IsImageMask() || object->HasSoftMask())) Stop();
    GOVDefault::VisitImage(object);
}

void QVFlattenCheckVisitor::VisitText(GOText* object) {
    if (fOverprintCounts && object) {
        GOGraphicsState state;
        object->GetGraphicsState(state);
        if (!state.GetTextKnockout()) Stop();
    }
    GOVDefault::VisitText(object);
}

// Serves walks that start at the document; EndDocument empties the table again.
// PageNeedsFlattening starts at the page content and loads the table itself.
void QVFlattenCheckVisitor::VisitDocument(GODocument* object) {
    if (object) fPrintStates.Load(object->GetGADoc());
    GOVDefault::VisitDocument(object);
}

void QVFlattenCheckVisitor::BeginForm(GOForm* object) {
    if (object && object->IsTransparencyGroup()) Stop();
    GOVDefault::BeginForm(object);
}

// Blend modes and soft masks count for every element, but alpha and overprint count just for the
// parts it paints. A path that is filled and not stroked passes with stroke alpha 0.5, while fill
// alpha 0.99 stops the walk, since the comparison with 1.0 is exact.
void QVFlattenCheckVisitor::VisitElement(GOElement* object) {
    if (object) {
        GOGraphicsState state;
        object->GetGraphicsState(state);
        GTable<GBuffer> modes;
        state.GetBlendModes(modes);
        static const GBuffer kNormal("Normal"), kCompatible("Compatible");
        for (int32_t i = modes.Count() - 1; i >= 0; --i)
            if (modes[i] != kNormal && modes[i] != kCompatible) Stop();
        if (state.GetSoftMask() != nullptr) Stop();
        bool filled = false, stroked = false;
        PaintedParts(object, filled, stroked);
        if (filled && ((fOverprintCounts && state.GetFillOverprint()) || state.GetFillAlpha() != 1.0)) Stop();
        if (stroked && ((fOverprintCounts && state.GetStrokeOverprint()) || state.GetStrokeAlpha() != 1.0)) Stop();
    }
    GOVDefault::VisitElement(object);
}

void QVFlattenCheckVisitor::EndDocument(GODocument* object) {
    fPrintStates.Clear();
    GOVDefault::EndDocument(object);
}

// Errors lean towards true: content that cannot be checked is treated as needing work. A page
// without content needs none, unless one of the parameters tested first has already decided.
bool PageNeedsFlattening(GOPage& page, const KvelSys::ParameterList& list) {
    if (list.Get<bool>(kRemoveTechnicalVarnish)) return true;
    if (list.Get<bool>(kWriteClipInFront) || list.Get<bool>(kWriteClipBehind)) return true;
    try {
        QVFlattenCheckVisitor check(list);
        // Must come before the walk, since hidden groups would otherwise count as visible.
        if (GODocument* document = page.GetDocument()) check.LoadPrintStates(document->GetGADoc());
        GOContent* content = page.GetContent();
        if (content == nullptr) return false;
        content->Accept(check);
    } catch (const GException&) {
        return true;
    }
    return false;
}
