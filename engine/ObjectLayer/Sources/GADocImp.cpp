#include "GADocImp.h"

#include "GAObjectFactory.h"
#include "GAObjectImp.h"

GADocImp::GADocImp() : fUndoManager(this) {}

GADocImp::~GADocImp() {}

bool GADocImp::IsIdle() {
    GAObjectFactory* factory = GetObjectFactory();
    if (factory) factory->ReleaseUnheldInlineObjects();
    return GetObjectImp()->GetRefCount() == 1;
}

int32_t GADocImp::SummarizePermissions(int32_t revision, int32_t permissions, int32_t docMDP, bool encryptMetadata) {
    const uint32_t p = static_cast<uint32_t>(permissions);
    auto bit = [p](int n) { return (p & (1u << (n - 1))) != 0; };
    const bool print = bit(3);
    const bool modify = (revision == 0 || bit(4)) && docMDP != 0;
    const bool copy = bit(5);
    const bool annotate = bit(6) && (docMDP & 1) != 0;
    const bool fillForms = bit(9) && (docMDP & 2) != 0;
    const bool extract = bit(10);
    const bool assemble = bit(11) && docMDP != 0;
    const bool printHigh = bit(12);

    if (revision == 0) return modify ? -1 : -37;

    int32_t code = 0;
    if (revision == 2) {
        if (print) code = 3;
        if (modify) code |= 0x24;
        if (copy) code |= 0xC0;
        if (annotate) code |= 0x18;
    } else if (revision >= 3) {
        // From revision 3 on assembly has its own bit: the modify bit covers
        // every change except those of the annotate, fill-in and assemble bits.
        if (print) code = 1;
        if (modify) code |= 4;
        if (copy) code |= 0x80;
        if (annotate) code |= 0x18;
        if (fillForms) code |= 0x10;
        if (extract) code |= 0x40;
        if (assemble) code |= 0x20;
        if (printHigh) code |= 2;
    }
    if (encryptMetadata) code |= 0x100;
    return code;
}
