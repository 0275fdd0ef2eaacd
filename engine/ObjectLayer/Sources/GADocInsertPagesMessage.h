#pragma once
// Sent around an insertion of pages from one document into another: the
// target, the index after which the pages go (-1: before the first page),
// the source and the range of source pages.
#include <cstdint>

#include "GADoc.h"

class GADocInsertPagesMessage {
public:
    GADocInsertPagesMessage(const GADoc& target, int32_t after, const GADoc& source, int32_t firstPage,
                            int32_t lastPage)
        : fDoc(target), fAfter(after), fSource(source), fFirstPage(firstPage), fLastPage(lastPage) {}

    const GADoc& GetDoc() const { return fDoc; }
    int32_t GetAfter() const { return fAfter; }
    const GADoc& GetSource() const { return fSource; }
    int32_t GetFirstPage() const { return fFirstPage; }
    int32_t GetLastPage() const { return fLastPage; }
    // Two words a sender may use; the document model sets both to 0.
    int32_t GetWord1() const { return fWord1; }
    int32_t GetWord2() const { return fWord2; }
    void SetWords(int32_t word1, int32_t word2) {
        fWord1 = word1;
        fWord2 = word2;
    }

private:
    GADoc fDoc;
    int32_t fAfter;
    GADoc fSource;
    int32_t fFirstPage;
    int32_t fLastPage;
    int32_t fWord1 = 0;
    int32_t fWord2 = 0;
};
