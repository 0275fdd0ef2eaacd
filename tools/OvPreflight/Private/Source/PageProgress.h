#pragma once
// The run's progress for the user, on a stream, while the pages are walked
// and the report is written. As lines ("NAME: page n of m"; without a name
// "page n of m"), at most one per interval, the first page and the last
// always shown; or, on a terminal, one line rewritten in place with the
// name, the page, the percentage done and the stage, cleared at the end.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "GPrProgressor.h"

class PageProgress : public GPrProgressor {
public:
    PageProgress(std::ostream& out, std::chrono::milliseconds interval, std::string name = std::string(),
                 bool inPlace = false);
    ~PageProgress() override;

    bool ReportPage(double fractionDone, int32_t page, int32_t pageCount, int32_t stage) override;
    // The job's own stage after the pages ("writing the report"): shown in
    // place only.
    void ShowStage(const std::string& text);
    // Clears the line in place; nothing for lines.
    void Finish();

private:
    void Show(const std::string& text);

    std::ostream& fOut;
    std::chrono::milliseconds fInterval;
    std::string fName;
    bool fInPlace;
    bool fShowing = false;
    std::chrono::steady_clock::time_point fLastShown;
    int32_t fLastPage = 0;
    int32_t fLastStage = 0;
};
