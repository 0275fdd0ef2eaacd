#pragma once
// Sent by the object layer around a replacement of pages; receivers compare
// the document first.
#include <cstdint>

#include "GADoc.h"

class GADocReplacePagesMessage {
public:
    GADocReplacePagesMessage(const GADoc& doc, int32_t firstPage, int32_t lastPage)
        : fDoc(doc), fFirstPage(firstPage), fLastPage(lastPage) {}

    const GADoc& GetDoc() const { return fDoc; }
    int32_t GetFirstPage() const { return fFirstPage; }
    int32_t GetLastPage() const { return fLastPage; }

private:
    GADoc fDoc;
    int32_t fFirstPage;
    int32_t fLastPage;
};
