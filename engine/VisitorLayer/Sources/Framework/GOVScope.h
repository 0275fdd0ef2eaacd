#pragma once
// The pages a run covers: every page of the document (kind 0, the page set
// is not looked at) or the pages of the page set (kind 1; an empty set
// covers no page). The actor interprets it.
#include <cstdint>

#include "GPageSet.h"

class GOVScope {
public:
    enum Kind : int32_t { kEveryPage = 0, kPageSet = 1 };

    explicit GOVScope(int32_t kind) : fKind(kind) {}
    GOVScope(int32_t kind, const GPageSet& pages) : fKind(kind), fPages(pages) {}
    virtual ~GOVScope();

    int32_t GetKind() const { return fKind; }
    const GPageSet& GetPages() const { return fPages; }

private:
    int32_t fKind;
    GPageSet fPages;
};
