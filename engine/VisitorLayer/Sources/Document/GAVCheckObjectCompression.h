#pragma once
// Walked over the objects of a file, it notes whether it met an object
// stored in an object stream (or marked to be stored in one when the file is
// saved); it tests nothing more after the first such object.
#include "GAVisitor.h"

class GAVCheckObjectCompression : public GAVisitor {
public:
    void VisitObject(const GAObject& object) override;

    // An object in an object stream was met.
    bool FoundCompressed() const { return fCompressed; }
    // An object marked compressed only for the next save was met. The
    // object layer answers both questions with one flag, so this stays
    // false: a marked object counts as compressed.
    bool FoundMarkedCompressed() const { return fMarked; }

private:
    bool fCompressed = false;
    bool fMarked = false;
};
