#include "GOCloneStrategyReplaceRes.h"

#include "GAArray.h"
#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GAStream.h"
#include "GAVisitor.h"
#include "GAShallowCloneReplaceStrategy.h"
#include "GOColorSpaceResource.h"
#include "GOObjectFactory.h"
#include "GOResource.h"
#include "GOSoftMaskDict.h"

namespace {

// Whether any object below `source` is a key of the replacements.
class GOReplacedBelow : public GAVisitor {
public:
    explicit GOReplacedBelow(GAObjectMap& replacements) : fReplacements(replacements) {}
    void VisitObject(const GAObject& object) override {
        if (!fFound && fReplacements.Lookup(object)) fFound = true;
    }
    bool Run(const GAObject& source) {
        GADeepProcessingStrategy strategy;
        switch (source.GetType()) {
            case kGAStream: GAStream(source).Accept(*this, strategy); break;
            case kGADict: GADict(source).Accept(*this, strategy); break;
            case kGAArray: GAArray(source).Accept(*this, strategy); break;
            default: break;
        }
        return fFound;
    }

private:
    GAObjectMap& fReplacements;
    bool fFound = false;
};

}  // namespace

GOCloneStrategyReplaceRes::GOCloneStrategyReplaceRes(GAObjectMap& replacements, const GADoc& document)
    : GOCloneStrategy(document, new GAShallowCloneReplaceStrategy(replacements)), fReplacements(replacements) {}

GOCloneStrategyReplaceRes::~GOCloneStrategyReplaceRes() = default;

GOResource* GOCloneStrategyReplaceRes::CloneResource(GOResource* resource) {
    if (!resource) return nullptr;
    const GAObject source = resource->GetObject();
    if (const GAObject* replacement = fReplacements.Lookup(source)) {
        if (replacement->IsValid()) {
            GOObjectFactory* factory = GOObjectFactory::GetInstance();
            if (GOResource* cached = factory ? factory->FindCachedResource(*replacement) : nullptr) return cached;
            if (GOResource* made = resource->CreateFromObject(*replacement)) return made;
        }
    }
    // A resource that names nothing replaced stays itself, under its own
    // object number.
    if (!GOReplacedBelow(fReplacements).Run(source)) return resource;
    GOResource* copy = static_cast<GOResource*>(resource->Clone(*this));
    if (copy) fReplacements.Set(source, copy->GetObject());
    return copy;
}

GOSoftMaskDict* GOCloneStrategyReplaceRes::CloneSoftMask(GOSoftMaskDict* mask) {
    if (!mask) return nullptr;
    const GADict& source = mask->GetDict();
    if (const GAObject* replacement = fReplacements.Lookup(source))
        if (replacement->IsValid() && replacement->GetType() == kGADict)
            if (GOSoftMaskDict* found = GOSoftMaskDict::FromDict(GADict(*replacement))) return found;
    GOSoftMaskDict* copy = mask->Clone(*this);
    fReplacements.Set(source, copy->GetDict());
    return copy;
}

GOColorSpaceResource* GOMakeReplacedColorSpace(GOColorSpaceResource* space, GAObjectMap& replacements,
                                               const GADoc& target) {
    GOCloneStrategyReplaceRes strategy(replacements, target);
    GOResource* made = strategy.CloneResource(space);
    if (!made || !made->GetTypeSet().Intersects(GOTypeSet(GOColorSpaceResource::kKind))) return nullptr;
    return static_cast<GOColorSpaceResource*>(made);
}
