#pragma once
// Takes objects out of object streams for readers that need them as plain
// indirect objects: it clears the compressed flag of the objects a walk
// reaches, so that the next save writes them outside object streams.
//   mode 0: every compressed indirect object (walk the document information
//           dictionary with it);
//   mode 1: number-tree nodes, dictionaries whose "Type" is "Catalog",
//           "Pages" or "Page", and the indirect "Length" of compressed
//           streams (walk the catalog with it);
//   any other mode: nothing.
// Objects that are not compressed are left as they are (and not marked
// changed).
#include <cstdint>

#include "GAVisitor.h"

class GADict;

class GAVFixObjectCompressionForOldAcrobats : public GAVisitor {
public:
    explicit GAVFixObjectCompressionForOldAcrobats(int32_t mode);
    ~GAVFixObjectCompressionForOldAcrobats() override;

    void VisitObject(const GAObject& object) override;

    // Whether mode 1 takes the dictionary out of object streams.
    static bool KeepsPlain(const GADict& dict);
    // What the visitor of the mode does to the object it is at; with
    // `apply` false only whether it would change a flag, none is changed.
    static bool Fix(const GAObject& object, int32_t mode, bool apply);

private:
    int32_t fMode;
};
