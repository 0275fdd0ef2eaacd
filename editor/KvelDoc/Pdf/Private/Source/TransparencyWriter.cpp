/*
 * Writes an object's transparency into the engine's graphics state. A soft mask is written first,
 * as a form XObject and a dictionary naming it, and only then is the element's own state made
 * unique and filled in. The form is drawn in the object's coordinates, through the inverse of its
 * transformation, and the state's mask matrix puts that transformation back; the two must stay a
 * pair. The backdrop is reduced to as many numbers as the group's colour space has components.
 */
#include "TransparencyWriter.h"

#include <string>
#include <vector>

#include "ColorConversions.h"
#include "ColorConverter.h"
#include "ContentClasses.h"
#include "Document.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyState.h"
#include "PdfBindings.h"
#include "PdfContentCreator.h"
#include "Separation.h"
#include "TintTransforms.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

// A process ink is its own full channel whatever its representation says: index 1 gives 0 1 0 0.
// Other inks use their representation, filled up with zeros to four values.
std::vector<float> CmykEquivalent(const KvelColor::Separation& separation) {
    const int32_t index = separation.GetIndex();
    if (separation.IsProcess() && index >= 0 && index < 4) {
        std::vector<float> unit(4, 0.0f);
        unit[static_cast<size_t>(index)] = 1.0f;
        return unit;
    }
    std::vector<float> cmyk = separation.GetRepresentation().GetCmyk();
    cmyk.resize(4, 0.0f);
    return cmyk;
}

// The transparency-only parts of the state back to their defaults; what
// the state says of overprint and rendering stays.
void ResetTransparency(GOTransparencyState& state) {
    state.SetBlendMode(GBuffer("Normal"));
    state.SetFillAlpha(1.0);
    state.SetStrokeAlpha(1.0);
    state.SetAlphaIsShape(false);
    state.SetSoftMask(nullptr, GMatrixBase<double>());
}

// The kind is compared as well, so a soft mask whose other values are all plain is still not a
// default.
bool IsDefault(const KvelBlend::Transparency& transparency) {
    const KvelBlend::Transparency plain;
    return transparency.GetKind() == plain.GetKind() && transparency == plain;
}

// Transparency entered PDF with version 1.4: 1.3 is raised to 1.4, while 1.7 and 2.0 stay. The
// starting values make a version that is not filled in count as high enough.
void RaiseToTransparencyVersion(GODocument& document) {
    int32_t major = 1, minor = 4;
    document.GetVersion(major, minor);
    if (major == 1 && minor < 4) document.SetVersion(1, 4);
}

GADict WriteSoftMaskGroup(const KvelBlend::SoftMask& mask, const KvelObj::Transformation& objectTransformation,
                          const KvelObj::Transformation& inverse, GODocument& document, PdfPatternCache& patterns) {
    const std::shared_ptr<FormContent> content = mask.GetMaskSource();
    Document* editable = content->GetDocument();
    std::shared_ptr<PdfFormContent> binding =
        editable != nullptr ? GetPdfFormContent(content->GetID(), *editable) : nullptr;
    if (!binding) throw std::logic_error("a soft mask's content outside a document");
    const GADoc& doc = document.GetGADoc();
    // A mask content without a form yet gets a new one, sized from the content's bounds. It is
    // marked as read because the content, not the new form, holds the objects.
    if (binding->GetForm() == nullptr) {
        binding->Bind(new GOForm(doc, ToEngineRect(content->GetBoundingBox(4, 1.0))), true);
        binding->SetRead(true);
    }
    GOForm& form = *binding->GetForm();
    GOContent* target = form.GetContent();
    if (target == nullptr) throw std::logic_error("a soft mask's form without content");
    // The inverse takes the object's placement out of the drawing. With the object moved by 10, a
    // mask point at 15 is written at 5, and the mask matrix set by WriteTransparency moves it
    // back.
    CreatePdfContent(*target, *content, patterns, false, false, inverse);
    form.SetFormMatrix(GMatrixBase<double>());
    // Space and backdrop both follow from the content's setting, which keeps the number of "BC"
    // values equal to the group's components.
    GSharedObject<GOColorSpaceResource> space = DeviceColorSpaceFor(content->GetSetting(), document);
    form.SetGroupColorSpace(space.Get());
    // The box goes through the same inverse as the drawing; in other coordinates it would clip the
    // mask in the wrong place.
    form.SetBBox(ToEngineRect(inverse.Apply(content->GetBoundingBox(16, 1.0))));
    // The changed content becomes the form's stream before the mask names it.
    form.WriteContent(true);

    GADict dict(doc, kGAIndirect);
    GOFormResource* resource = form.GetFormResource();
    if (resource == nullptr) throw std::logic_error("a soft mask's form without its stream");
    dict.Put(GName("G"), resource->GetObject());
    dict.Put(GName("Type"), GAName(doc, GBuffer("Mask"), kGADirect));
    // The function maps 0.25 to 0.75. Without inversion the key is left out, and a missing "TR"
    // means identity.
    if (mask.IsInverted()) dict.Put(GName("TR"), MakeCalculatorFunction("{ 1.0 exch sub }", 1, 1, doc));
    GAArray backdrop(doc, kGADirect);
    for (double value : SoftMaskBackdrop(mask.GetBackdrop(), content->GetSetting()))
        backdrop.Append(GANumber(doc, value, kGADirect));
    dict.Put(GName("BC"), backdrop);
    dict.Put(GName("S"), GAName(doc, GBuffer(mask.IsAlpha() ? "Alpha" : "Luminosity"), kGADirect));
    // Only now, with form and dictionary complete, does the content count as unmodified; an
    // exception on the way leaves the mark standing.
    binding->ClearChanges(PdfContent::kModified);
    (void)objectTransformation;
    return dict;
}

}  // namespace

std::vector<double> SoftMaskBackdrop(const KvelColor::TintList& backdrop, int32_t groupSpace) {
    const size_t count = groupSpace == kEditorRgbSpace ? 3 : groupSpace == kEditorGraySpace ? 1 : 4;
    if (backdrop.IsAll()) return std::vector<double>(count, backdrop.GetAllValue());
    float cmyk[4] = {0, 0, 0, 0};
    for (const auto& entry : backdrop.GetEntries()) {
        const std::vector<float> k = CmykEquivalent(entry.GetSeparation());
        // The inks multiply as in MultiplyBlendText: a channel at 0.5 that meets an ink
        // contributing 0.4 becomes 1 - 0.6 · 0.5 = 0.7. The order of the entries does not matter.
        for (size_t i = 0; i < 4; ++i) cmyk[i] = 1.0f - (1.0f - entry.value * k[i]) * (1.0f - cmyk[i]);
    }
    if (count == 4) return {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    // A backdrop of black alone is the group space's own gray: through the
    // profiles black 1.0 would come out a dark gray, and where the mask draws
    // nothing it would let a fifth of the object through (black is also the
    // backdrop a mask without one is read with).
    if (cmyk[0] == 0 && cmyk[1] == 0 && cmyk[2] == 0) return std::vector<double>(count, 1.0 - cmyk[3]);
    const std::shared_ptr<KvelColor::ColorConverter> converter =
        KvelColor::CreateCmykConverter(count == 3 ? KvelColor::Rgb : KvelColor::Gray, 0);
    // Room for four values although one or three are kept.
    float out[4] = {0, 0, 0, 0};
    converter->Convert(cmyk, out, 4, 1);
    return std::vector<double>(out, out + count);
}

void WriteTransparency(const std::shared_ptr<KvelBlend::Transparency>& transparency, GOGraphicsState& state,
                       const KvelObj::Transformation& objectTransformation, GODocument& document,
                       PdfPatternCache& patterns, const KvelObj::Transformation& base) {
    if (!transparency) {
        // The state may be shared with other elements, so it is made this element's own before
        // anything in it changes.
        state.MakeTransparencyStateUnique();
        if (GOTransparencyState* own = state.GetTransparencyState()) ResetTransparency(*own);
        return;
    }
    if (!IsDefault(*transparency)) RaiseToTransparencyVersion(document);
    GADict maskDict;
    // A soft mask without a source has nothing to draw; the dictionary then stays invalid and any
    // mask already in the state is cleared below.
    if (const auto mask = KvelBlend::AsSoftMask(transparency); mask && mask->GetMaskSource()) {
        // Refused before anything is written when the object cannot be
        // mapped back.
        const KvelObj::Transformation inverse = objectTransformation.Inverse();
        maskDict = WriteSoftMaskGroup(*mask, objectTransformation, inverse, document, patterns);
    }
    // Follows the mask on purpose: if writing the group throws, the element's state has not been
    // touched.
    state.MakeTransparencyStateUnique();
    GOTransparencyState* own = state.GetTransparencyState();
    if (own == nullptr) return;
    if (maskDict.IsValid()) {
        KvelObj::Transformation placement = base;
        // The content writer's base comes first and the object's transformation is composed onto
        // it, since the form itself holds neither.
        placement *= objectTransformation;
        own->SetSoftMask(GOSoftMaskDict::FromDict(maskDict), ToEngineMatrix(placement));
    } else {
        own->ClearSoftMask();
    }
    own->SetBlendMode(GBuffer(BlendModeName(transparency->GetBlendMode())));
    own->SetFillAlpha(transparency->GetFillOpacity());
    own->SetStrokeAlpha(transparency->GetStrokeOpacity());
    own->SetAlphaIsShape(transparency->IsAlphaIsShape());
}

}  // namespace KvelDoc
