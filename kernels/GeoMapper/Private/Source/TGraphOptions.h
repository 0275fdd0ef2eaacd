#pragma once
// The options of a map build and its progress sink. A build reports
// exactly 1,000 steps over its two stages: the first stage's share of them
// spread evenly over its input items, the rest over the second stage's
// chains, and the finish tops the count up to 1,000.
#include <cstdint>

namespace GeoMapper {

class TProgress;

struct TGraphOptions {
    // Not owned; null: no reporting.
    TProgress* progress = nullptr;
    void* observer = nullptr;
    // Build the exact map first and derive the integer map from it.
    int32_t secondStage = 1;
    int32_t neckMode = 0;
    // Keep the exact map's coincident chains apart.
    uint8_t noChainMerge = 0;
    // Regions narrower than this (map units) are cut at their necks; 0 or
    // less: never.
    double neckWidth = 0.0;
};

class TProgress {
public:
    TProgress() = default;
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;
    virtual ~TProgress();

    virtual void Begin(int32_t totalSteps) = 0;
    virtual void Step() = 0;
    // Not called by the map.
    virtual void Reserved();
    virtual void End() = 0;

    // The share s of the steps (clamped to 0..1) for n first-stage items.
    void Start(int32_t n, double share);
    void FirstStageItemDone();
    void StartSecondStage(int32_t n);
    void SecondStageItemDone();
    void Finish();

    int32_t firstTotal = 0;
    int32_t firstDone = 0;
    int32_t secondTotal = 0;
    int32_t secondDone = 0;
    int32_t firstSteps = 0;
    int32_t secondSteps = 0;
    double firstRate = 0;
    double secondRate = 0;
};

// The build's reporting through its options: nothing without a sink; the
// first stage takes half of the steps when a second stage follows.
void ReportStart(const TGraphOptions& options, int32_t inputItems);
void ReportFirstStageItem(const TGraphOptions& options);
void ReportSecondStage(const TGraphOptions& options, int32_t chains);
void ReportSecondStageItem(const TGraphOptions& options);
void ReportFinish(const TGraphOptions& options);

}  // namespace GeoMapper
