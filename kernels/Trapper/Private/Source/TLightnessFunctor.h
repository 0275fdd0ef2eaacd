#pragma once
// The normal trap decision: the lighter colour spreads into the darker
// one, refined by ink strength, opaque inks, a lightness window for
// visible traps, pullback thresholds and, for continuous-tone fills,
// colours sampled along the edges. Every question about colours goes to
// the trap database.
#include <cstdint>

#include "TCollapsion.h"
#include "TRuleFunctor.h"

namespace Trapper {

class TLightnessFunctor : public TRuleFunctor {
public:
    // The most samples a pass takes along the edges of a pair.
    static constexpr int32_t kMaxSamples = 65536;

    explicit TLightnessFunctor(TDataBase* database, bool allowPullback = true, bool allowTrivialCTPullback = true);

    TAction& Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges) override;
    const char* GetName() const override { return "TRP_TLightnessFunctor"; }
    bool SetParameter(const char* name, const void* value) override;
    const void* GetParameter(const char* name) const override;
    int32_t GetParameterType(const char* name) const override;

    // The values the parameters give.
    double GetTrapWindow() const { return fTrapWindow; }
    double GetPullbackRatio() const { return fPullbackRatio; }
    double GetPullbackDelta() const { return fPullbackDelta; }
    int32_t GetFineCount() const { return fFineCount; }
    int32_t GetCoarseCount() const { return fCoarseCount; }
    double GetFineSpacing() const { return fFineSpacing; }
    double GetCoarseSpacing() const { return fCoarseSpacing; }
    double GetPeekDistance() const { return fPeekDistance; }
    double GetInkThreshold() const { return fInkThreshold; }

private:
    TAction FlatDecision(TFillRef a, TFillRef b, TSample sampleA, TSample sampleB, int32_t ink, bool sampled);
    TAction TrivialPullback(TFillRef a, TFillRef b);
    bool SampledDecision(TFillRef a, TFillRef b, const TCollapsionList* edges, bool fine, int32_t ink, TAction& d,
                         int32_t* outDirection, int32_t* outInk);
    void SetTrapSensitivity(int32_t s);
    void SetPullbackSensitivity(int32_t s);
    void SetSampleCount(int32_t n);

    TDataBase* fDataBase;
    bool fPermissionA = true;
    bool fPermissionB = true;
    int32_t fInkOpacityMode = 0;
    int32_t fSmallDensityDelta = 10;
    double fInkThreshold = 10.0;
    bool fAllowPullback;
    bool fComputeTrapPaints = false;
    bool fAllowCTPullback = false;
    bool fAllowTrivialCTPullback;
    int32_t fCTDirection = 0;
    int32_t fTrapSensitivity = 30;
    double fTrapWindow = 14.0;
    double fMinimumTrapLightness = 0.0;
    int32_t fPullbackSensitivity = 50;
    double fPullbackRatio = 20.0;
    double fPullbackDelta = 45.0;
    int32_t fSampleSensitivity = 1;
    int32_t fMinimumTrappingSamples = 1;
    bool fReportNoActions = true;
    bool fReportNoActionsForCTs = true;
    double fMinimumCommonLightnessDelta = 3.5;
    double fPeekDistance = 0.0;
    double fFineSpacing = 0.1;
    double fCoarseSpacing = 0.2;
    int32_t fFineCount = 32;
    int32_t fCoarseCount = 8;
};

}  // namespace Trapper
