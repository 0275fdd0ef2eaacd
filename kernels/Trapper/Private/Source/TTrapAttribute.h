#pragma once
// The trap engine's element attributes: the one attribute of rich black
// areas, and the attribute of one trap piece, which carries the pair's
// decision into the planar map so that the map can order and paint it.
#include <cstdint>

#include "TAction.h"
#include "TAttribute.h"
#include "TDataBase.h"

namespace Trapper {

class TRichAttribute : public GeoMapper::TOpaqueElementAttribute {
public:
    // The program's one instance.
    static const TRichAttribute& Instance();

private:
    TRichAttribute() = default;
};

class TElementAttribute : public GeoMapper::TOpaqueElementAttribute {
public:
    // A trap piece of `element` with the decision `spec`: effective values
    // from the parameters; an intensity of 0.99 or less as the database
    // adjusts it for the element in the context.
    TElementAttribute(const void* element, intptr_t source, const TAction& spec, TDataBase* database,
                      const TEngineParameters& parameters, const void* context);

    // The database's judgement of the two attributes.
    virtual bool Compare(const GeoMapper::TElementAttribute* other) const;

    // 1 for a pullback trap, else the intensity.
    double GetEffectiveIntensity() const { return fPullbackTrap ? 1.0 : double(fIntensity); }
    TDataBase* GetDataBase() const { return fDataBase; }
    const void* GetElement() const { return fElement; }
    intptr_t GetSource() const { return fSource; }
    bool IsNormalTrap() const { return fNormalTrap; }
    bool IsPullbackTrap() const { return fPullbackTrap; }
    bool IsReverseTrap() const { return fReverseTrap; }
    bool IsBothWays() const { return fBothWays; }
    float GetIntensity() const { return fIntensity; }
    int32_t GetPullbackInk() const { return fPullbackInk; }
    TPaintHandle GetTrapPaint() const { return fTrapPaint; }
    uint32_t GetModes() const { return fModes; }
    int32_t GetImageTrapColor() const { return int32_t(fModes & 7u); }
    int32_t GetJoinMode() const { return int32_t((fModes >> 3) & 7u); }
    int32_t GetReach() const { return fReach; }

private:
    TDataBase* fDataBase;
    const void* fElement;
    intptr_t fSource;
    bool fNormalTrap;
    bool fPullbackTrap;
    bool fReverseTrap;
    bool fBothWays;
    float fIntensity;
    int32_t fPullbackInk;
    TPaintHandle fTrapPaint;
    uint32_t fModes;
    int32_t fReach;
};

}  // namespace Trapper
