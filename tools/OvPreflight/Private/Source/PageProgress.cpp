/*
 * Shows page and stage progress on a stream, either as separate lines or as one terminal line that
 * is rewritten. ReportPage decides whether a call is worth showing, and Show writes the text and
 * notes the time that the next interval is measured from.
 */
#include "PageProgress.h"

#include <cmath>
#include <ostream>

#include "GPrProgressCenter.h"

namespace {

// The start of a terminal line again, and the line erased to its end.
const char kPpRewrite[] = "\r\033[K";

bool PpReportStage(int32_t stage) {
    return stage == GPrProgressCenter::kStageFinishingReport || stage == GPrProgressCenter::kStageWritingReport ||
           stage == GPrProgressCenter::kStageExtractingReport;
}

}  // namespace

PageProgress::PageProgress(std::ostream& out, std::chrono::milliseconds interval, std::string name, bool inPlace)
    : fOut(out), fInterval(interval), fName(std::move(name)), fInPlace(inPlace) {}

PageProgress::~PageProgress() { Finish(); }

void PageProgress::Show(const std::string& text) {
    const std::string line = fName.empty() ? text : fName + ": " + text;
    if (fInPlace) {
        fOut << kPpRewrite << line << std::flush;
        fShowing = true;
    } else {
        fOut << line << std::endl;
    }
    fLastShown = std::chrono::steady_clock::now();
}

bool PageProgress::ReportPage(double fractionDone, int32_t page, int32_t pageCount, int32_t stage) {
    // In place, a report stage is shown when it differs from the last one shown; repeated calls go
    // on to the page checks.
    if (fInPlace && PpReportStage(stage) && stage != fLastStage) {
        fLastStage = stage;
        ShowStage("writing the report");
        return false;
    }
    if (page <= 0 || pageCount <= 0 || page == fLastPage) return false;
    const auto now = std::chrono::steady_clock::now();
    const bool edge = fLastPage == 0 || page == pageCount;
    // A page held back here is not recorded in fLastPage, so a later call for it can still show
    // it.
    if (!edge && now - fLastShown < fInterval) return false;
    fLastPage = page;
    std::string text = "page " + std::to_string(page) + " of " + std::to_string(pageCount);
    if (fInPlace) {
        // A fraction outside (0, 1] is replaced by the page ratio: page 3 of 8 gives 37%.
        double fraction = fractionDone > 0 && fractionDone <= 1 ? fractionDone : double(page) / pageCount;
        text += " (" + std::to_string(static_cast<int>(std::floor(fraction * 100))) + "%)";
    }
    Show(text);
    return false;
}

void PageProgress::ShowStage(const std::string& text) {
    if (fInPlace) Show(text);
}

void PageProgress::Finish() {
    // fShowing is set in place only, so line output is untouched and a second call, as from the
    // destructor, does nothing.
    if (!fShowing) return;
    fOut << kPpRewrite << std::flush;
    fShowing = false;
}
