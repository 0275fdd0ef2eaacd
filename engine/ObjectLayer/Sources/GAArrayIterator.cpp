#include "GAArrayIterator.h"

#include "GAArray.h"
#include "GAArrayIteratorImp.h"
#include "GADoc.h"
#include "GAObjectFactory.h"

GAArrayIterator::GAArrayIterator(const GAArray& array, bool backwards) : fImp(nullptr) {
    // An in-memory array outlives the loaded state of its document; without
    // an object factory it is walked directly.
    GAObjectFactory* factory = array.GetDoc().GetObjectFactory();
    fImp = factory ? factory->CreateArrayIterator(array, backwards)
                   : GAObjectFactory::NewInlineArrayIterator(array, backwards);
}

GAArrayIterator::~GAArrayIterator() { delete fImp; }

bool GAArrayIterator::Next(GAObject& out) { return fImp->Next(out); }

int32_t GAArrayIterator::GetIndex() const { return fImp->GetIndex(); }
