/*
 * Turns counts of finished items into 1,000 progress steps on a sink, and gives the observer hooks
 * empty defaults. Start splits the steps between two stages, each finished item emits what its
 * stage has newly earned, and Finish emits the remainder. The stages share one cap, so their step
 * counts are summed wherever it is tested.
 */
#include "TGraphOptions.h"

namespace GeoMapper {

namespace {
constexpr double kStepSlack = 1e-6;
}

TGraphObserver::~TGraphObserver() = default;
void TGraphObserver::SweepBegins() {}
void TGraphObserver::Meeting(int32_t) {}
void TGraphObserver::ExactPoint(const ADT::TRatPoint&) {}
void TGraphObserver::InputPoint(const ADT::TIntPoint&) {}
void TGraphObserver::Reserved() {}
void TGraphObserver::SweepEnds() {}

TProgress::~TProgress() = default;
void TProgress::Reserved() {}

void TProgress::Start(int32_t n, double share) {
    const double s = share < 0 ? 0 : (share > 1 ? 1 : share);
    firstRate = s;
    // Holds a bare share until StartSecondStage scales it to steps per item, so that call may come
    // only once per Start.
    secondRate = 1 - s;
    firstDone = firstSteps = secondSteps = 0;
    firstTotal = n;
    Begin(1000);
    if (n > 0) firstRate = 1000.0 / n * s;
}

// Steps round up: 3 items at share 0.5 make the rate 166.67, so the running totals are 167, 334
// and 500.
void TProgress::FirstStageItemDone() {
    if (firstTotal <= 0) return;
    ++firstDone;
    // A stage's last item lands on its share, not one step past it
    // through the rate's rounding; the build never exceeds its steps.
    while (firstDone * firstRate > firstSteps + kStepSlack && firstSteps + secondSteps < 1000) {
        Step();
        ++firstSteps;
    }
}

void TProgress::StartSecondStage(int32_t n) {
    secondSteps = secondDone = 0;
    secondTotal = n;
    if (n != 0) secondRate = 1000.0 / n * secondRate;
}

void TProgress::SecondStageItemDone() {
    if (secondTotal <= 0) return;
    ++secondDone;
    while (secondDone * secondRate > secondSteps + kStepSlack && firstSteps + secondSteps < 1000) {
        Step();
        ++secondSteps;
    }
}

void TProgress::Finish() {
    // Makes up for stages that had no items or stopped early; runs zero times once 1,000 steps are
    // out.
    for (int32_t i = firstSteps + secondSteps; i < 1000; ++i) Step();
    End();
}

void ReportStart(const TGraphOptions& options, int32_t inputItems) {
    if (options.progress) options.progress->Start(inputItems, options.secondStage ? 0.5 : 1.0);
}
void ReportFirstStageItem(const TGraphOptions& options) {
    if (options.progress) options.progress->FirstStageItemDone();
}
void ReportSecondStage(const TGraphOptions& options, int32_t chains) {
    if (options.progress) options.progress->StartSecondStage(chains);
}
void ReportSecondStageItem(const TGraphOptions& options) {
    if (options.progress) options.progress->SecondStageItemDone();
}
void ReportFinish(const TGraphOptions& options) {
    if (options.progress) options.progress->Finish();
}

}  // namespace GeoMapper
