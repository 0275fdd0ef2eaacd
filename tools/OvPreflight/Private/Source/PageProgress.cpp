#include "PageProgress.h"

#include <ostream>

PageProgress::PageProgress(std::ostream& out, std::chrono::milliseconds interval)
    : fOut(out), fInterval(interval) {}

bool PageProgress::ReportPage(double, int32_t page, int32_t pageCount, int32_t) {
    if (page <= 0 || pageCount <= 0 || page == fLastPage) return false;
    const auto now = std::chrono::steady_clock::now();
    const bool edge = fLastPage == 0 || page == pageCount;
    if (!edge && now - fLastShown < fInterval) return false;
    fOut << "page " << page << " of " << pageCount << std::endl;
    fLastShown = now;
    fLastPage = page;
    return false;
}
