#include "GcwEditLogRecord.h"

void GcwEditLogRecord::AddPage(int32_t page) {
    if (!fPages.empty() && fPages.back().page == page) return;
    PageEntry entry;
    entry.page = page;
    fPages.push_back(entry);
}

void GcwEditLogRecord::AddArea(const GRectBase<double>& area) {
    if (!fPages.empty()) fPages.back().areas.push_back(area);
}
