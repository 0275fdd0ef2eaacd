#include "GAObjectInlineImp.h"

#include "GADoc.h"

GAObjectInlineImp::GAObjectInlineImp(const GADoc& doc)
    : fDocObject(doc.GetObjectImp()), fDocFlag(doc.IsModDateSet() ? 1 : 0) {
    GAAddRef(fDocObject);
}

GAObjectInlineImp::~GAObjectInlineImp() { GARelease(fDocObject); }

GADoc GAObjectInlineImp::GetDoc() const { return GADoc(fDocObject, fDocFlag); }

GAObjectImp* GAStoredValue(const GAObject& value) {
    return value.IsValid() ? value.GetObjectImp() : GetNullObject();
}
