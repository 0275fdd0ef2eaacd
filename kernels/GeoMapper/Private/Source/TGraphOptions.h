#pragma once
// The options of a map build and its progress sink. A build reports
// exactly 1,000 steps over its two stages: the first stage's share of them
// spread evenly over its input items, the rest over the second stage's
// chains, and the finish tops the count up to 1,000.
#include <cstdint>

#include "TRatPoint.h"

namespace GeoMapper {

class TProgress;

// Told what a build's sweeps meet: each sweep's begin and end and, at an
// event point where more than one active entry meets, a meeting call
// followed by the point itself (exact at a crossing, an input point at a
// vertex). Every call does nothing unless overridden.
class TGraphObserver {
public:
    TGraphObserver() = default;
    TGraphObserver(const TGraphObserver&) = delete;
    TGraphObserver& operator=(const TGraphObserver&) = delete;
    virtual ~TGraphObserver();

    virtual void SweepBegins();
    virtual void Meeting(int32_t kind);
    virtual void ExactPoint(const ADT::TRatPoint& point);
    virtual void InputPoint(const ADT::TIntPoint& point);
    // Not called by the map.
    virtual void Reserved();
    virtual void SweepEnds();
};

struct TGraphOptions {
    // Not owned; null: no reporting.
    TProgress* progress = nullptr;
    // Not owned; null: nobody is told.
    TGraphObserver* observer = nullptr;
    // Build the exact map, round its chains onto the grid through the hot
    // points of its arrangement (a rounding sweep routes them), then sweep
    // the rounded chains into the integer map; 0: one sweep that rounds
    // crossings as it meets them (or keeps the exact map, below).
    int32_t secondStage = 1;
    int32_t neckMode = 0;
    // Without the second stage: the exact map is the result. With it:
    // chains that fold back along each other are kept apart.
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
