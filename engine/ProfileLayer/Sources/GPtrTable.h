#pragma once
// A table of object pointers that may own its elements: an owning table
// deletes them when it is destroyed (or cleared), one that does not only
// forgets them.
#include <cstdint>

#include "GNonCopyable.h"
#include "GTable.h"

template <class T>
class GPtrTable : public GNonCopyable {
public:
    explicit GPtrTable(bool owns = true) : fOwns(owns) {}
    ~GPtrTable() { RemoveAll(); }

    bool OwnsElements() const { return fOwns; }
    int32_t Count() const { return fItems.Count(); }
    T* operator[](int32_t index) const { return fItems[index]; }
    void Append(T* item) { fItems.Append(item); }
    void RemoveAll() {
        // Deleting through an incomplete type would skip the destructor.
        static_assert(sizeof(T) > 0, "the element type must be complete where the table is destroyed");
        if (fOwns) {
            for (int32_t i = 0; i < fItems.Count(); ++i) delete fItems[i];
        }
        fItems.RemoveAll();
    }
    // Calls the member operation with one argument on every element in order.
    template <class A>
    void ForEach(void (T::*operation)(A), A argument) const {
        for (int32_t i = 0; i < fItems.Count(); ++i) (fItems[i]->*operation)(argument);
    }

private:
    GTable<T*> fItems;
    bool fOwns;
};
