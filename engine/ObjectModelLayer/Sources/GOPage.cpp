#include "GOPage.h"

#include <cmath>

#include "GAException.h"
#include "GAObjectImp.h"
#include "GDict.h"
#include "GName.h"
#include "GANumber.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOPageImp.h"
#include "GOVisitor.h"

namespace {

const char* const kGOPageViewModeKey = "ZQRN:ViewModeSupport";

// Walks from a page dictionary up its "Parent" chain. A chain that comes
// back to a node it has passed ends there, as a chain whose "Parent" is not
// a dictionary does.
class GOPageParentWalk {
public:
    explicit GOPageParentWalk(const GADict& page) : fNode(page) { fSeen.Set(fNode.GetObjectImp(), true); }

    const GADict& Node() const { return fNode; }
    // Moves to the parent; false at the top of the chain or on a cycle.
    bool Up() {
        GAObject parent;
        fNode.Get(parent, GName("Parent"));
        if (parent.GetType() != kGADict) return false;
        if (fSeen.Contains(parent.GetObjectImp())) return false;
        fNode = GADict(parent);
        fSeen.Set(fNode.GetObjectImp(), true);
        return true;
    }

private:
    GADict fNode;
    GDict<GAObjectImp*, bool> fSeen;
};

}  // namespace

const GOTypeSet& GOPage::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet(), &GOContainer::ClassTypeSet()});
    return set;
}

GOPage::GOPage() : fIndex(-1), fDocument(nullptr), fImp(nullptr) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakePageImp(this).Release();
}

GOPage::GOPage(GODocument* document, const GADict& dict, int32_t index)
    : fIndex(index), fDict(dict), fDocument(document), fImp(nullptr) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakePageImp(this).Release();
}

GOPage::~GOPage() { delete fImp; }

const GOTypeSet& GOPage::GetTypeSet() const { return ClassTypeSet(); }

void GOPage::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginPage(this); });
    GuardedVisit(visitor, [&] { visitor.EndPage(this); });
}

const char* GOPage::BoxKey(int32_t type) {
    switch (type) {
        case kCropBox:
            return "CropBox";
        case kArtBox:
            return "ArtBox";
        case kTrimBox:
            return "TrimBox";
        case kBleedBox:
            return "BleedBox";
        default:
            return "MediaBox";
    }
}

bool GOPage::HasBox(int32_t type) const {
    if (!fDict.IsValid()) return false;
    try {
        if (type == kCropBox) {
            GAObject viewMode;
            fDict.Get(viewMode, GName(kGOPageViewModeKey));
            if (viewMode.GetType() == kGADict) {
                const GADict modes(viewMode);
                if (modes.Has(GName("UsingAltCropBox"))) return modes.Has(GName("CropBox"));
            }
        }
        const GName key(BoxKey(type));
        const bool inherited = type == kMediaBox || type == kCropBox;
        GOPageParentWalk walk(fDict);
        for (;;) {
            GAObject box;
            walk.Node().Get(box, key);
            if (box.GetType() == kGAArray) return true;
            if (!inherited || !walk.Up()) return false;
        }
    } catch (GAException&) {
        return false;
    }
}

void GOPage::GetPageMatrix(GMatrixBase<double>& out, int32_t) const { out = GMatrixBase<double>(); }

int32_t GOPage::GetRotate() const {
    if (!fDict.IsValid()) return 0;
    try {
        GOPageParentWalk walk(fDict);
        for (;;) {
            GAObject rotate;
            walk.Node().Get(rotate, GName("Rotate"));
            if (rotate.GetType() == kGANumber) {
                // Truncated; a value beyond the 32-bit range is kept at its end.
                const double value = GANumber(rotate).GetValue();
                if (std::isnan(value)) return 0;
                if (value >= 2147483647.0) return 2147483647;
                if (value <= -2147483648.0) return -2147483647 - 1;
                return static_cast<int32_t>(value);
            }
            if (!walk.Up()) return 0;
        }
    } catch (GAException&) {
        return 0;
    }
}
