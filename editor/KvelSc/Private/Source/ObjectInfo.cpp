/*
 * Connects an info to its soft mask. CreateSoftMaskGetter runs when a derived info is activated;
 * PrepareSoftMaskLine then has to run before that info emits a line's spans, so that maskLine
 * describes the line they lie on.
 */
#include "ObjectInfo.h"

#include "SoftMaskGetter.h"

namespace KvelSc {

ObjectInfo::ObjectInfo(const KvelDoc::ContentObject* object, const Box& box,
                       const std::shared_ptr<const KvelBlend::Transparency>& transparency, bool usesSecondOpacity,
                       int32_t fillRule, const std::shared_ptr<Clip>& clip,
                       const std::shared_ptr<Collector>& maskContent)
    : contentObject(object),
      boundingBox(box),
      transparency(transparency),
      UsesSecondOpacity(usesSecondOpacity ? 1 : 0),
      coverage(fillRule, false),
      clip(clip),
      maskContent(maskContent) {}

ObjectInfo::~ObjectInfo() = default;

void ObjectInfo::CreateSoftMaskGetter(ScanConverterImpl& converter) {
    softMaskGetter = MakeSoftMaskGetter(converter, *this, transparency.get(), maskContent);
    // Clears the line state of an earlier getter; without a mask it stays like this.
    maskLine = MaskLine();
}

void ObjectInfo::PrepareSoftMaskLine(double y) {
    if (!softMaskGetter) return;
    softMaskGetter->PrepareLine(y);
    maskLine = softMaskGetter->Line();
}

}  // namespace KvelSc
