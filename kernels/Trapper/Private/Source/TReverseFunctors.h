#pragma once
// Two rule functors besides the lightness functor: reverse traps where
// each colour has an ink the other lacks (placed by a parameter into the
// lighter side, the darker side or both), and the decision from two roles
// that the database gives each fill.
#include <cstdint>

#include "TCollapsion.h"
#include "TRuleFunctor.h"

namespace Trapper {

class TPreventOverprintFunctor : public TRuleFunctor {
public:
    explicit TPreventOverprintFunctor(TDataBase* database);

    TAction& Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges) override;
    const char* GetName() const override { return "TRP_TPreventOverprintFunctor"; }
    bool SetParameter(const char* name, const void* value) override;
    const void* GetParameter(const char* name) const override;
    int32_t GetParameterType(const char* name) const override;

private:
    TAction DecideAt(TFillRef a, TFillRef b, TSample point);

    int32_t fNumSamples = 6;
    TPointArray fSamples;
    int32_t fCTDirection = 0;
    int32_t fTrapDirection = 0;
    ADT::TDynArray<TAction> fDecisions;
    TDataBase* fDataBase;
};

class TRUGFunctor : public TRuleFunctor {
public:
    explicit TRUGFunctor(TDataBase* database);

    TAction& Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges) override;
    const char* GetName() const override { return "TRP_TRUGFunctor"; }
    bool SetParameter(const char*, const void*) override { return false; }
    const void* GetParameter(const char*) const override { return nullptr; }

private:
    TDataBase* fDataBase;
};

}  // namespace Trapper
