#pragma once
// The caller's progress display for runs of the library: besides the
// position of a plain progressor it learns which page of how many a run is
// on and in which stage, and it answers whether the user asked to cancel.
#include <cstdint>

#include "GProgressor.h"

class GPrProgressor : public GProgressor {
public:
    GPrProgressor();
    ~GPrProgressor() override;

    // A report of the library's progress centre: the fraction of the run
    // done, the page (counted from 1) of the page count, both 0 outside the
    // pages, and the stage (GPrProgressCenter). True asks to cancel the run;
    // false here.
    virtual bool ReportPage(double fractionDone, int32_t page, int32_t pageCount, int32_t stage);
};
