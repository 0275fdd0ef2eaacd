#pragma once
// The transparency of objects met in page content: blend mode, opacities and
// alpha-is-shape of the engine's transparency state, and, for a soft mask,
// its group as a form content of the document with the mask's backdrop,
// kind and inversion.
#include <memory>

#include "Geometry.h"
#include "Transparency.h"

class GOGraphicsState;
class GOTransparencyState;

namespace KvelDoc {

class Content;

class PdfTransparencyReader {
public:
    explicit PdfTransparencyReader(Content& content);

    // `transformation` is where the object stands (the enclosing group's
    // transformation composed with the object's matrix); the group flags
    // are the caller's. A mask group already read for the document is that
    // same form content: a group whose objects use their own mask again is
    // not read again here.
    std::shared_ptr<KvelBlend::Transparency> ReadTransparency(const GOTransparencyState& state,
                                                              const GOGraphicsState& graphics, bool isolated,
                                                              bool knockout, const KvelObj::Transformation& transformation);

private:
    Content* fContent;
};

// The same object as a soft mask: KvelBlend::AsSoftMask.

}  // namespace KvelDoc
