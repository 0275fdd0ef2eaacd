/*
 * Brackets a test with the layers it needs and builds small PDF objects for it. Setup goes from
 * the file layer to the object layer to the factory and then the documents, while teardown drops
 * the factory first and closes the documents before the object layer ends. The builders put their
 * objects in fDoc, so they work only between the two.
 */
#include "GOColorTestSupport.h"

#include "GADeepCloneStrategy.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GOObjectFactory.h"

namespace gocolortest {

void ColorTest::SetUp() {
    RegisterFileLayer();
    ASSERT_TRUE(InitializeObjectLayer());
    GOObjectFactory::SetInstance(new GOObjectFactory());
    fDoc.Open();
    fOther.Open();
}

void ColorTest::TearDown() {
    GOObjectFactory::SetInstance(nullptr);
    for (GADoc* doc : {&fDoc, &fOther}) {
        // A test may have closed a document itself, or setup may have stopped early, so validity
        // is checked. The empty handle then keeps no document past TerminateObjectLayer.
        if (doc->IsValid()) doc->Close();
        *doc = GADoc();
    }
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

GAString ColorTest::Str(const std::string& bytes) const {
    return GAString(fDoc, GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), kGADirect);
}

GAArray ColorTest::Arr(std::initializer_list<GAObject> items, int32_t mode) const {
    GAArray array(fDoc, mode);
    for (const GAObject& item : items) array.Append(item);
    return array;
}

GADict ColorTest::Dict(std::initializer_list<std::pair<const char*, GAObject>> entries, int32_t mode) const {
    GADict dict(fDoc, mode);
    for (const auto& entry : entries) dict.Put(GName(entry.first), entry.second);
    return dict;
}

GAArray ColorTest::Numbers(std::initializer_list<double> values) const {
    GAArray array(fDoc, kGADirect);
    for (double v : values) array.Append(Num(v));
    return array;
}

DeepResourceStrategy::DeepResourceStrategy(const GADoc& target) : GOCloneStrategy(target, new GADeepCloneStrategy()) {}

GOResource* DeepResourceStrategy::CloneResource(GOResource* resource) {
    return resource ? static_cast<GOResource*>(resource->Clone(*this)) : nullptr;
}

}  // namespace gocolortest
