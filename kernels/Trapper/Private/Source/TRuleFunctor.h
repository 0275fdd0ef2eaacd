#pragma once
// The base of every object that decides a pair of fills, counted by the
// rule variants that hold it (boost::intrusive_ptr), and the constant
// functor that always gives one decision.
#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "TAction.h"
#include "TDataBase.h"

namespace Trapper {

class TCollapsionList;

class TRuleFunctor {
public:
    TRuleFunctor() = default;
    TRuleFunctor(const TRuleFunctor&) = delete;
    TRuleFunctor& operator=(const TRuleFunctor&) = delete;
    virtual ~TRuleFunctor();

    // The decision for the ordered pair (a, b) along the edges.
    virtual TAction& Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges) = 0;
    virtual const TAction* GetConstantAction() const { return nullptr; }
    virtual const char* GetName() const { return "TRP_TRuleFunctor"; }
    // Names compare without regard to case; false for an unknown name.
    virtual bool SetParameter(const char* name, const void* value);
    virtual const void* GetParameter(const char* name) const;
    // 0 unknown (or set only), 1 int, 2 bool, 3 double.
    virtual int32_t GetParameterType(const char* name) const;

    int32_t RefCount() const { return fRefCount; }

private:
    friend void intrusive_ptr_add_ref(TRuleFunctor* f);
    friend void intrusive_ptr_release(TRuleFunctor* f);
    int32_t fRefCount = 0;
};

// A functor goes when the release of its last holder brings its count to 0
// or below.
void intrusive_ptr_add_ref(TRuleFunctor* f);
void intrusive_ptr_release(TRuleFunctor* f);

using TRuleFunctorPtr = boost::intrusive_ptr<TRuleFunctor>;

class TConstantRuleFunctor : public TRuleFunctor {
public:
    explicit TConstantRuleFunctor(const TAction& action) : fAction(action) {}
    TAction& Evaluate(TAction& out, TFillRef, TFillRef, const TCollapsionList*) override;
    const TAction* GetConstantAction() const override { return &fAction; }
    const char* GetName() const override { return "TRP_TConstantRuleFunctor"; }
    // The decision itself, for the tables that merge and adjust what they
    // recorded.
    TAction& Action() { return fAction; }

private:
    TAction fAction;
};

// Equal ignoring ASCII case; null equals only null.
bool SameNameIgnoringCase(const char* a, const char* b);

}  // namespace Trapper
