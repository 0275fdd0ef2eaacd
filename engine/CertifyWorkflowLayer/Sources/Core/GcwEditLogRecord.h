#pragma once
// One entry of a certified document's edit log: what was done (the action's
// description in each language), on which pages and where on them, whether
// it was a sign-off, and the category bits of the actions that did it.
#include <cstdint>
#include <vector>

#include "GPair.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"

class GcwEditLogRecord {
public:
    // Pairs of (language name, description).
    typedef GTable<GPair<GString, GString>> Descriptions;

    struct PageEntry {
        // The page index; -1 for a change made while no page was current.
        int32_t page = -1;
        std::vector<GRectBase<double>> areas;
    };

    explicit GcwEditLogRecord(const Descriptions& descriptions) : fDescriptions(descriptions) {}

    const Descriptions& GetDescriptions() const { return fDescriptions; }

    const std::vector<PageEntry>& GetPages() const { return fPages; }
    // Appends an entry for the page unless the last entry is for it.
    void AddPage(int32_t page);
    // Appends the area to the last page entry (none without one).
    void AddArea(const GRectBase<double>& area);

    bool IsSignOff() const { return fSignOff; }
    void SetSignOff(bool signOff) { fSignOff = signOff; }

    uint32_t GetCategory() const { return fCategory; }
    void SetCategory(uint32_t category) { fCategory = category; }
    void AddCategory(uint32_t bits) { fCategory |= bits; }

private:
    Descriptions fDescriptions;
    std::vector<PageEntry> fPages;
    bool fSignOff = false;
    uint32_t fCategory = 0;
};
