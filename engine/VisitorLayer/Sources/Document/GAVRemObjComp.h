#pragma once
// Walked over the objects of a file, it makes every object stored in an
// object stream a plain indirect object again, so that the next save writes
// no object streams, and tells whether it changed anything.
#include "GAVisitor.h"

class GAVRemObjComp : public GAVisitor {
public:
    void VisitObject(const GAObject& object) override;
    bool GetChanged() const { return fChanged; }

private:
    bool fChanged = false;
};
