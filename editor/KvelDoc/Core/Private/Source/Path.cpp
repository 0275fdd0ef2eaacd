#include <memory>

#include "ChangeReports.h"
#include "ContentClasses.h"
#include "PdfBindings.h"

namespace KvelDoc {

Path::Path(KvelObj::Outline* outline) { ReplaceSourceGeometry(new KvelObj::Compound(outline)); }

Path::Path(KvelObj::Compound* compound) { ReplaceSourceGeometry(compound); }

Path::Path(const Shape& source, KvelObj::Compound* compound, CopyContext& context) : Shape(source, context) {
    ReplaceSourceGeometry(compound);
}

void Path::ReplaceSourceGeometry(KvelObj::Compound* compound) {
    // Held until stored, so that a failing clear leaks nothing.
    std::unique_ptr<KvelObj::Compound> held(compound);
    ClearSourceGeometryReported();
    AddSourceGeometryReported(held.release());
}

KvelObj::Compound* Path::FirstSourceCompound() {
    KvelObj::CompoundIterator at = CompoundsBegin(1, 1.0);
    return at != CompoundsEnd(1, 1.0) ? *at : nullptr;
}

Path::OutlineIterator Path::OutlinesBegin() {
    KvelObj::Compound* compound = FirstSourceCompound();
    return compound != nullptr ? compound->begin() : OutlineIterator();
}

Path::OutlineIterator Path::OutlinesEnd() { return OutlineIterator(); }

void Path::OutlinesChangedReported() {
    GeometryChanged();
    if (Content* content = GetContent())
        if (const auto source = content->GetSource()) source->SetChanges(PdfContent::kModified);
    ReportGeometryChanged(this);
}

Path::OutlineIterator Path::AppendOutline(KvelObj::Outline* outline) {
    std::unique_ptr<KvelObj::Outline> held(outline);
    KvelObj::Compound* compound = FirstSourceCompound();
    if (compound == nullptr) {
        AddSourceGeometry(new KvelObj::Compound());
        compound = FirstSourceCompound();
    }
    const OutlineIterator at = compound->Append(held.release());
    OutlinesChangedReported();
    return at;
}

Path::OutlineIterator Path::EraseOutline(OutlineIterator at) {
    KvelObj::Compound* compound = FirstSourceCompound();
    if (compound == nullptr || at == OutlinesEnd()) return OutlinesEnd();
    const OutlineIterator next = compound->Erase(at);
    OutlinesChangedReported();
    return next;
}

}  // namespace KvelDoc
