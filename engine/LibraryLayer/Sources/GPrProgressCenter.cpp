/*
 * Turns the end of each progress step into a page report and keeps a cancel answer until the run
 * can stop. EndStep sends the report and may set the cancel flag, and CheckAbort later turns that
 * flag into an exception. The installed centre is also remembered in a file-level pointer that
 * does not own it.
 */
#include "GPrProgressCenter.h"

#include <memory>

#include "GException.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPrProgressor.h"

namespace {

// The centre made by CreateProgressCenter while it lives: installing another
// current centre destroys it, and its destructor clears this.
GPrProgressCenter* gLibraryCenter = nullptr;

}  // namespace

GPrProgressCenter::GPrProgressCenter() : fStage(kStageIdle), fCancelRequested(false), fPageProgressor(nullptr) {}

GPrProgressCenter::~GPrProgressCenter() {
    // Compares first, because an older centre may die after a newer one has been stored.
    if (gLibraryCenter == this) gLibraryCenter = nullptr;
}

void GPrProgressCenter::EndStep() {
    // Closed before reporting, so that GetProgress already counts this step.
    CloseStep();
    if (!fPageProgressor) return;
    int32_t page = 0;
    int32_t pageCount = 0;
    int32_t stage = fStage;
    if (fStage == kStagePages || fStage == kStageNoPage) {
        GODocument* document = GOContext::CurrentDocument();
        if (!document) {
            stage = kStageStarting;
        } else {
            const GTable<GOPage*>& pages = GOContext::PageStack();
            const GOPage* top = pages.IsEmpty() ? nullptr : pages[pages.Count() - 1];
            if (top) {
                // The index counts from 0: index 4 of 10 pages is reported as page 5 of 10.
                page = top->GetIndex() + 1;
                pageCount = document->GetPageCount();
            } else {
                stage = kStageNoPage;
            }
        }
    }
    // Only ever sets the flag, so a later false answer cannot withdraw a cancel.
    if (fPageProgressor->ReportPage(GetProgress(), page, pageCount, stage)) fCancelRequested = true;
}

void GPrProgressCenter::SetProgressor(GProgressor* progressor) {
    if (progressor != fPageProgressor) fPageProgressor = nullptr;
    GDefaultProgressCenter::SetProgressor(progressor);
}

void GPrProgressCenter::ResetProgressor() {
    fStage = kStageIdle;
    fCancelRequested = false;
}

void GPrProgressCenter::CheckAbort() {
    if (!fCancelRequested) return;
    // Cleared before the throw, otherwise the next CheckAbort would abort again.
    fCancelRequested = false;
    throw GAbortException();
}

void GPrProgressCenter::SetPageProgressor(GPrProgressor* progressor) {
    GDefaultProgressCenter::SetProgressor(progressor);
    fPageProgressor = progressor;
}

GPrProgressCenter* GPrProgressCenter::CreateProgressCenter() {
    std::unique_ptr<GPrProgressCenter> center(new GPrProgressCenter());
    GProgressCenter::SetDefault(center.get());
    gLibraryCenter = center.release();
    return gLibraryCenter;
}

GPrProgressCenter* GPrProgressCenter::GetProgressCenter() { return gLibraryCenter; }
