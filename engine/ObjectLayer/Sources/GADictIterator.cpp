#include "GADictIterator.h"

#include "GADict.h"
#include "GADictIteratorImp.h"
#include "GADoc.h"
#include "GAObjectFactory.h"

GADictIterator::GADictIterator(const GADict& dict) : fImp(nullptr) {
    // An in-memory dictionary outlives the loaded state of its document;
    // without an object factory it is walked directly.
    GAObjectFactory* factory = dict.GetDoc().GetObjectFactory();
    fImp = factory ? factory->CreateDictIterator(dict) : GAObjectFactory::NewInlineDictIterator(dict);
}

GADictIterator::~GADictIterator() { delete fImp; }

bool GADictIterator::NextKey(GName& out) { return fImp->NextKey(out); }

bool GADictIterator::NextValue(GAObject& out) { return fImp->NextValue(out); }

bool GADictIterator::Next(GName& key, GAObject& value) { return fImp->Next(key, value); }
