#pragma once
// The run's progress for a terminal: "page n of m" lines on a stream while
// the pages are walked, at most one per interval (the first page and the
// last always show).
#include <chrono>
#include <cstdint>
#include <iosfwd>

#include "GPrProgressor.h"

class PageProgress : public GPrProgressor {
public:
    PageProgress(std::ostream& out, std::chrono::milliseconds interval);

    bool ReportPage(double fractionDone, int32_t page, int32_t pageCount, int32_t stage) override;

private:
    std::ostream& fOut;
    std::chrono::milliseconds fInterval;
    std::chrono::steady_clock::time_point fLastShown;
    int32_t fLastPage = 0;
};
