#pragma once
// The pages of a run: every page, or ranges of page numbers kept ascending,
// merged where they overlap or touch. Adding changes nothing while the
// every-page flag is set.
#include <cstdint>

#include "GRangeSet.h"
#include "GTable.h"

class GString;

class GPageSet {
public:
    GPageSet() = default;
    GPageSet(const GPageSet&) = default;
    GPageSet& operator=(const GPageSet&) = default;

    bool IsEveryPage() const { return fSet.IsAll(); }
    void SetEveryPage() { fSet.SetAll(); }

    void AddPage(int32_t page);
    // A reversed range is swapped.
    void AddRange(int32_t first, int32_t last);
    // Digits, "-" and ","; blanks and tabs are ignored. False, with the set
    // unchanged, for any other character or a malformed text.
    bool Parse(const GString& text);

    // The number of pages (INT32_MAX with the every-page flag).
    int32_t Count() const { return fSet.Count(); }
    bool Contains(int32_t page) const { return fSet.IsAll() || fSet.Contains(page); }
    // The next page after `page`; `page` itself when there is none.
    int32_t Next(int32_t page) const;
    // The ranges as two parallel ascending tables.
    void GetRanges(GTable<int32_t>& starts, GTable<int32_t>& ends) const;

private:
    GRangeSet fSet;
};
