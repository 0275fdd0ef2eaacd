#pragma once
// The engine's progress centre while the library is up. It keeps the
// accounting of its base, but reports to a page progressor only: how far the
// run is, on which page and in which stage. A cancel that the page progressor
// asks for is kept until the run's next CheckAbort, which the run calls at
// the points where it can stop; steps begun meanwhile go on.
//
// The centre and its fields are used on the thread of the run.
#include <cstdint>

#include "GDefaultProgressCenter.h"

class GPrProgressor;

class GPrProgressCenter : public GDefaultProgressCenter {
public:
    // Stages of a run.
    static constexpr int32_t kStageIdle = -4;
    static constexpr int32_t kStageStarting = -1;
    static constexpr int32_t kStagePages = -3;
    // Reported in the page stages while no page is being walked.
    static constexpr int32_t kStageNoPage = -2;
    static constexpr int32_t kStageFinishingReport = -6;
    static constexpr int32_t kStageWritingReport = -7;
    static constexpr int32_t kStageExtractingReport = -9;

    // Idle, no cancel request, no page progressor.
    GPrProgressCenter();
    ~GPrProgressCenter() override;

    // Advances the accounting, then tells the page progressor (if any) the
    // fraction done, the page and the stage; a cancel it asks for is kept.
    void EndStep() override;
    // A progressor attached here (owned by the centre) gets no page reports;
    // it replaces the page progressor, which the centre then destroys.
    void SetProgressor(GProgressor* progressor) override;
    // Idle again, with no cancel request; the progressor is left as it is.
    void ResetProgressor() override;
    // Throws GAbortException once for a kept cancel request, clearing it.
    void CheckAbort() override;
    // Attaches `progressor` (owned by the centre from now on; may be null) as
    // the progressor that receives the page reports.
    virtual void SetPageProgressor(GPrProgressor* progressor);

    void SetStage(int32_t stage) { fStage = stage; }
    int32_t GetStage() const { return fStage; }
    bool IsCancelRequested() const { return fCancelRequested; }
    GPrProgressor* GetPageProgressor() const { return fPageProgressor; }

    // Makes a centre, installs it as the engine's current one (destroying
    // the one before) and keeps it as the library's centre.
    static GPrProgressCenter* CreateProgressCenter();
    // The library's centre; null once it has been replaced or destroyed.
    static GPrProgressCenter* GetProgressCenter();

private:
    int32_t fStage;
    bool fCancelRequested;
    GPrProgressor* fPageProgressor;  // the attached progressor, or null
};
