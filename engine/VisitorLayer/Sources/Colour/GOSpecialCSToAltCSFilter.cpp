/*
 * Feeds each pixel of the stage before through the tint transform of that stage's colour space.
 * Configure takes the alternate space and the transform when a stage is set or replaced, and the
 * other methods work from those two fields. A source whose space is not special leaves both empty,
 * so the component count is 0 and ReadPixels returns false.
 */
#include "GOSpecialCSToAltCSFilter.h"

#include "GOColorSpaceResource.h"
#include "GOFunction.h"
#include "GOSpecialColorSpace.h"
#include "GOUniformColorSpace.h"

GOSpecialCSToAltCSFilter::GOSpecialCSToAltCSFilter(GOImageFilter* source) : GOImageChainingFilter(source) {
    if (source) Configure();
}

GOSpecialCSToAltCSFilter::~GOSpecialCSToAltCSFilter() = default;

void GOSpecialCSToAltCSFilter::SetSource(GOImageFilter* source) {
    const bool differs = source != GetSource();
    GOImageChainingFilter::SetSource(source);
    if (source && differs) Configure();
}

void GOSpecialCSToAltCSFilter::Configure() {
    // Emptied first, so that nothing of an earlier source's space remains when the new one fails
    // the cast, null included.
    fAlternateSpace = GSharedObject<GOColorSpaceResource>();
    fTintTransform = GSharedObject<GOFunction>();
    auto* special = dynamic_cast<GOSpecialColorSpace*>(Source().GetColorSpace());
    if (!special) return;
    fAlternateSpace = GSharedObject<GOColorSpaceResource>(special->GetAlternateSpace());
    fTintTransform = GSharedObject<GOFunction>(special->GetTintTransform());
}

int32_t GOSpecialCSToAltCSFilter::GetNumberOfComponents() {
    GOColorSpaceResource* space = fAlternateSpace.Get();
    if (!space || !space->IsUniform()) return 0;
    return static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
}

GOColorSpaceResource* GOSpecialCSToAltCSFilter::GetColorSpace() { return fAlternateSpace.Get(); }

bool GOSpecialCSToAltCSFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    values.RemoveAll();
    const GOFunction* transform = fTintTransform.Get();
    const int32_t inputs = Source().GetNumberOfComponents();
    if (!transform || inputs <= 0) return false;
    if (!Source().ReadPixels(fRead, pixels)) return false;
    // Integer division drops a trailing partial pixel: 10 values at 4 inputs make 2 pixels.
    const int32_t whole = fRead.Count() / inputs;
    for (int32_t p = 0; p < whole; ++p) {
        fIn.RemoveAll();
        fIn.AppendRange(fRead.Data() + static_cast<size_t>(p) * inputs, inputs);
        transform->Evaluate(fIn, fOut);
        values.AppendRange(fOut.Data(), fOut.Count());
    }
    return values.Count() > 0;
}
