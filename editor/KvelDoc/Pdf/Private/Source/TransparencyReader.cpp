/*
 * Turns the engine's transparency state into the editor's transparency object. Without a usable
 * mask the result is a plain transparency; otherwise the mask's group becomes a form content,
 * found in the document's resource registry or created, bound and registered there. The group's
 * colour space then decides which inks the content needs and how the backdrop numbers are
 * understood, so the binding has to be in place before those steps.
 */
#include "TransparencyReader.h"

#include <string>

#include "ColorConversions.h"
#include "ColorantMap.h"
#include "ContentClasses.h"
#include "DocumentResourceRegistry.h"
#include "GBuffer.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOForm.h"
#include "GOFunction.h"
#include "GOFunctionType2.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyState.h"
#include "GTable.h"
#include "PdfBindings.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

// An absent transfer function, the identity, and the exponential 0 → 0,
// 1 → 1 of exponent 1 leave the mask as it is; any other inverts it.
bool Inverts(GOSoftMaskDict& mask) {
    // The calculator function the writer emits for an inverted mask is neither identity nor
    // exponential, so it reads back as an inversion.
    GOFunction* transfer = mask.GetTransfer();
    if (transfer == nullptr) return false;
    const int32_t type = transfer->GetFunctionType();
    if (type == GOFunction::kIdentityFunction || type == -1) return false;
    if (type != GOFunction::kExponentialFunction) return true;
    // The cast rests on the type test above.
    const auto& exponential = static_cast<const GOFunctionType2&>(*transfer);
    const GTable<double>& c0 = exponential.GetC0();
    const GTable<double>& c1 = exponential.GetC1();
    // The counts are tested before the elements are touched. An exponential from 1 to 0 fails the
    // test and counts as an inversion.
    const bool plain = transfer->GetOutputCount() == 1 && c0.Count() == 1 && c1.Count() == 1 && c0[0] == 0 &&
                       c1[0] == 1 && exponential.GetN() == 1;
    return !plain;
}

std::string BlendName(const GOTransparencyState& state) { return BufferBytes(state.GetBlendMode()); }

}  // namespace

PdfTransparencyReader::PdfTransparencyReader(Content& content) : fContent(&content) {}

std::shared_ptr<KvelBlend::Transparency> PdfTransparencyReader::ReadTransparency(
    const GOTransparencyState& state, const GOGraphicsState& graphics, bool isolated, bool knockout,
    const KvelObj::Transformation& transformation) {
    const auto mode = static_cast<KvelBlend::BlendMode>(BlendModeFromName(BlendName(state)));
    const float fill = static_cast<float>(state.GetFillAlpha());
    const float stroke = static_cast<float>(state.GetStrokeAlpha());
    GOSoftMaskDict* mask = state.GetSoftMask();
    Document* document = fContent->GetDocument();
    // A mask needs both a group to draw and a document to hold its content; lacking either, the
    // object keeps its blend mode and opacities and is read as unmasked.
    if (mask == nullptr || mask->GetGroup() == nullptr || document == nullptr)
        return std::make_shared<KvelBlend::Transparency>(mode, fill, stroke, isolated, knockout, state.GetAlphaIsShape());

    GOXObjectResource* group = mask->GetGroup();
    // One form content per mask group of the document.
    std::shared_ptr<FormContent> content;
    DocumentResourceRegistry* registry = document->GetResourceRegistry();
    // The cast is unchecked, so whatever is registered under a mask group must be a FormContent.
    if (registry != nullptr) content = std::static_pointer_cast<FormContent>(registry->Find(group));
    if (!content) {
        // A copy with the identity matrix: the form is read in its own coordinates and the
        // caller's state stays untouched. Where the object stands is kept apart, in the content's
        // initial transformation.
        GOGraphicsState placed(graphics);
        placed.SetMatrix(GMatrixBase<double>());
        content = std::make_shared<FormContent>(document, false);
        // The content reads its objects through its own binding, and the
        // writer finds the form through the document's: one binding serves
        // both, or the mask is written back without what it holds.
        if (const auto binding = std::dynamic_pointer_cast<PdfFormContent>(content->GetSource())) {
            binding->Bind(new GOForm(group, placed), true);
            document->GetRegistries().GetFormBindings()[content->GetID()] = binding;
        }
        if (registry != nullptr) registry->Register(group, content);
    }
    content->Set(KvelSys::Core::uni16string(u"Content::InitialTransformation"), transformation);

    const bool alpha = mask->IsAlpha();
    // Stays null for an alpha mask, which takes its values from the group's alpha and not from its
    // colours, and for a group that names no colour space.
    GOColorSpaceResource* space = nullptr;
    if (!alpha) {
        const std::shared_ptr<PdfFormContent> binding = GetPdfFormContent(content->GetID(), *document);
        if (binding && binding->GetForm() != nullptr) space = binding->GetForm()->GetGroupColorSpace();
        content->SetSetting(ColorSpaceKindOf(space));
    }
    KvelColor::SeparationSet& inks = content->GetColorList();
    const int32_t code = content->GetSetting();
    // A set that stands for all inks needs no additions. Otherwise CMYK and RGB groups get the
    // process inks and a gray group gets black; with any other code the set stays as it is.
    if (!inks.IsAll()) {
        if (code == kEditorCmykSpace || code == kEditorRgbSpace)
            KvelColor::EnsureProcessSeparations(inks);
        else if (code == kEditorGraySpace)
            KvelColor::EnsureBlack(inks);
    }
    // Left empty for an alpha mask, where a backdrop colour has no effect.
    KvelColor::TintList backdrop;
    if (!alpha) {
        GTable<double> numbers;
        mask->GetBackdrop(numbers);
        // Numbers mean a colour only together with the group's space; without either, the backdrop
        // is full black, the default PDF gives a luminosity mask.
        if (numbers.Count() > 0 && space != nullptr) {
            ColorantMap colorants(*document);
            backdrop = colorants.ConvertColor(GOColorSpec(space, new GOColorNValue(numbers)), inks, false, false);
        } else {
            backdrop = KvelColor::WithBlackFull(inks);
        }
    }
    return std::make_shared<KvelBlend::SoftMask>(mode, fill, stroke, isolated, knockout, state.GetAlphaIsShape(), content,
                                                 backdrop, alpha, Inverts(*mask));
}

}  // namespace KvelDoc
