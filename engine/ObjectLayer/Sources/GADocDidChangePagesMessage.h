#pragma once
// Sent by the object layer after it changed the pages first to last; the
// kind says how.
#include <cstdint>

#include "GADoc.h"

class GADocDidChangePagesMessage {
public:
    // Kinds of change sent by the document model.
    enum Kind : int32_t {
        kBoxesChanged = 5,    // page boxes set, removed or transformed
        kRotationChanged = 6  // the page's rotation
    };

    GADocDidChangePagesMessage(const GADoc& doc, int32_t firstPage, int32_t lastPage, int32_t word, int32_t kind)
        : fDoc(doc), fFirstPage(firstPage), fLastPage(lastPage), fWord(word), fKind(kind) {}

    const GADoc& GetDoc() const { return fDoc; }
    int32_t GetFirstPage() const { return fFirstPage; }
    int32_t GetLastPage() const { return fLastPage; }
    int32_t GetWord() const { return fWord; }
    int32_t GetKind() const { return fKind; }

private:
    GADoc fDoc;
    int32_t fFirstPage;
    int32_t fLastPage;
    int32_t fWord;
    int32_t fKind;
};
