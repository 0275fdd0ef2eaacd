#include "GAObjectFactory.h"

#include "GAArray.h"
#include "GAArrayInlineImp.h"
#include "GAArrayIteratorInlineImp.h"
#include "GABoolInlineImp.h"
#include "GADict.h"
#include "GADictInlineImp.h"
#include "GADictIteratorInlineImp.h"
#include "GADoc.h"
#include "GADocImp.h"
#include "GAException.h"
#include "GANameInlineImp.h"
#include "GANumberInlineImp.h"
#include "GAStringInlineImp.h"
#include "GBuffer.h"

namespace {

const int32_t kFactoryNoDocument = 1000102;

}  // namespace

GAObjectFactory::GAObjectFactory(GADocImp* doc) : fDoc(doc), fCreationCounter(0), fMade(7) {}

GAObjectFactory::~GAObjectFactory() {
    for (int32_t i = fMade.FirstEntry(); i >= 0; i = fMade.NextEntry(i)) fMade.KeyAt(i)->Release();
    fMade.RemoveAll();
}

GAObjectImp* GAObjectFactory::Made(GAObjectImp* object) {
    object->AddRef();
    try {
        fMade.Set(object, 1);
    } catch (...) {
        object->Release();
        throw;
    }
    return object;
}

void GAObjectFactory::Collect() {
    if (++fCreationCounter < kCollectInterval) return;
    Sweep();
    fCreationCounter = 0;
}

int32_t GAObjectFactory::Sweep() {
    // Removing an entry moves no other entry, so the walk goes on safely;
    // what a freed object releases is still held by the set.
    int32_t freed = 0;
    for (int32_t i = fMade.FirstEntry(); i >= 0; i = fMade.NextEntry(i)) {
        GAObjectImp* object = fMade.KeyAt(i);
        if (object->GetRefCount() != 1) continue;
        fMade.Remove(object);
        object->Release();
        ++freed;
    }
    return freed;
}

int32_t GAObjectFactory::ReleaseUnheldInlineObjects() {
    int32_t total = 0;
    for (int32_t freed = Sweep(); freed > 0; freed = Sweep()) total += freed;
    return total;
}

GAObjectImp* GAObjectFactory::CreateInlineArray() {
    Collect();
    return Made(new GAArrayInlineImp(GADoc(fDoc->GetObjectImp(), 0)));
}

GAArrayIteratorImp* GAObjectFactory::CreateInlineArrayIterator(const GAArray& array, bool backwards) {
    return NewInlineArrayIterator(array, backwards);
}

GAObjectImp* GAObjectFactory::CreateInlineBool(bool value) {
    Collect();
    return Made(new GABoolInlineImp(GADoc(fDoc->GetObjectImp(), 0), value));
}

GAObjectImp* GAObjectFactory::CreateInlineDict() {
    Collect();
    return Made(new GADictInlineImp(GADoc(fDoc->GetObjectImp(), 0)));
}

GADictIteratorImp* GAObjectFactory::CreateInlineDictIterator(const GADict& dict) {
    return NewInlineDictIterator(dict);
}

GAObjectImp* GAObjectFactory::CreateInlineName(const GBuffer& bytes) {
    Collect();
    return Made(new GANameInlineImp(GADoc(fDoc->GetObjectImp(), 0), bytes));
}

GAObjectImp* GAObjectFactory::CreateInlineNumber(double value) {
    Collect();
    return Made(new GANumberInlineImp(GADoc(fDoc->GetObjectImp(), 0), value));
}

GAObjectImp* GAObjectFactory::CreateInlineString(const GBuffer& bytes) {
    Collect();
    return Made(new GAStringInlineImp(GADoc(fDoc->GetObjectImp(), 0), bytes));
}

GAArrayIteratorImp* GAObjectFactory::NewInlineArrayIterator(const GAArray& array, bool backwards) {
    if (!array.IsInline()) throw GAExLowLevelNative(kFactoryNoDocument);
    return new GAArrayIteratorInlineImp(*static_cast<GAArrayInlineImp*>(array.GetObjectImp()->AsArray()), backwards);
}

GADictIteratorImp* GAObjectFactory::NewInlineDictIterator(const GADict& dict) {
    if (!dict.IsInline()) throw GAExLowLevelNative(kFactoryNoDocument);
    return new GADictIteratorInlineImp(*static_cast<GADictInlineImp*>(dict.GetObjectImp()->AsDict()));
}
