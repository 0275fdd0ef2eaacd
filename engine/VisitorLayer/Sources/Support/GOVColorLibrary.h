#pragma once
// A named list of named colours that editors and fixes look colours up in.
#include <cstdint>
#include <memory>

#include "GString.h"
#include "GTable.h"

class GOVLibraryColor;

class GOVColorLibrary {
public:
    virtual ~GOVColorLibrary();

    virtual const GString& GetName() const = 0;
    // Replaces `out` by the colour names, in the library's order.
    virtual void GetColorNames(GTable<GString>& out) const = 0;
    virtual int32_t GetCount() const = 0;
    // The colour of the first entry with the name; for an unknown name a
    // colour with an empty name and no colour value (never null).
    virtual std::unique_ptr<GOVLibraryColor> FindColor(const GString& name) const = 0;
    // The colour of the entry at `index`; null for an index outside the list.
    virtual std::unique_ptr<GOVLibraryColor> GetColor(int32_t index) const = 0;
    virtual bool Contains(const GString& name) const = 0;
};
