#pragma once
// Writes the PDF side of a bookmark for the document model; made by the
// implementation factory and owned by the object it serves. The structural
// operations keep the links and every affected "Count" of the outline
// consistent. An inserted item must be unlinked (no "Parent", "Prev" or
// "Next").
#include <cstdint>

#include "GNonCopyable.h"

class GOBookmark;
class GORGBValue;

class GOBookmarkImp : public GNonCopyable {
public:
    virtual ~GOBookmarkImp();

    // Appends `item` as the last child of the served item.
    virtual void AppendChild(GOBookmark* item) = 0;
    // Inserts `item` as the previous sibling of the served item.
    virtual void InsertBefore(GOBookmark* item) = 0;
    // Inserts `item` as the next sibling of the served item.
    virtual void InsertAfter(GOBookmark* item) = 0;
    // Unlink the next or previous sibling; nothing when there is none.
    virtual void RemoveNext() = 0;
    virtual void RemovePrevious() = 0;
    // Unlink the first or last child; nothing when there is none.
    virtual void RemoveFirstChild() = 0;
    virtual void RemoveLastChild() = 0;
    virtual void SetOpen(bool open) = 0;
    virtual void SetFlags(int32_t flags) = 0;
    // "C" becomes a new indirect array of the three components.
    virtual void SetColor(const GORGBValue& color) = 0;
};
