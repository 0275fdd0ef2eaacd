#pragma once
// An extended graphics state (an ExtGState resource, selected by gs). It
// works both ways: applied to a graphics state while content is read, and
// filled entry by entry through its setters while content is written, so
// that the written dictionary says exactly what the graphics state holds.
#include <cstdint>

#include "GADict.h"
#include "GBuffer.h"
#include "GOResource.h"
#include "GTable.h"

class GOFunction;
class GOGraphicsState;
class GOSoftMaskDict;

class GOExtGStateResource : public GOResource {
public:
    // Over an ExtGState dictionary; the readers and writers fail with
    // GAExWrongObjectType when the object is none.
    explicit GOExtGStateResource(const GAObject& dict);
    ~GOExtGStateResource() override;

    static constexpr int32_t kKind = 33;
    static constexpr int32_t kInvalidMessage = 1113000;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // The factory's resource of an ExtGState dictionary, cached under it.
    static GOExtGStateResource* FromDict(const GAObject& dict);

    const GOTypeSet& GetTypeSet() const override;
    // The dictionary cloned under the strategy's PDF strategy (the same
    // dictionary for a strategy that copies no PDF object), cached.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    GOResource* CreateFromObject(const GAObject& object) const override;
    void SetObject(const GAObject& object) override;

    GADict GetDict() const { return GADict(GetObject()); }

    // Sets what the dictionary says in `state`, entry by entry in the
    // dictionary's order. A failing entry ends with GOSimpleException
    // kInvalidMessage; the entries applied before it stay applied.
    virtual void ApplyTo(GOGraphicsState& state) const;

    virtual void SetOverprintStroke(bool on);
    virtual void SetOverprintFill(bool on);
    virtual void SetOverprintMode(int32_t mode);
    virtual void SetSmoothness(double value);
    // 0 off, 1 unset (SA removed), 2 on; other values change nothing.
    virtual void SetStrokeAdjustment(int32_t value);
    // A function goes under BG (BG2 removed); none writes BG2 /Default.
    virtual void SetBlackGeneration(GOFunction* function);
    virtual void SetUndercolorRemoval(GOFunction* function);
    virtual void SetTransfer(GOFunction* function);
    // 0 or 1 entries act as SetTransfer; 4 write an array, under TR2 when
    // an entry is none (written /Default), else under TR; other counts
    // change nothing.
    virtual void SetTransfers(const GTable<GOFunction*>& functions);
    virtual void SetHalftonePhase(int16_t x, int16_t y);
    virtual void SetAlphaIsShape(bool value);
    virtual void SetTextKnockout(bool value);
    virtual void SetFillAlpha(double alpha);
    virtual void SetStrokeAlpha(double alpha);
    // "Compatible" is written as "Normal".
    virtual void SetBlendMode(const GBuffer& name);
    // None removes BM; several distinct names (Compatible taken as Normal)
    // are written as an array.
    virtual void SetBlendModes(const GTable<GBuffer>& names);
    // None removes SMask.
    virtual void SetSoftMask(GOSoftMaskDict* mask);
    virtual void SetSoftMaskNone();
    // The halftone as given; the null object (no halftone) removes HT.
    virtual void SetHalftone(const GAObject& halftone);
    // HT /Default: back to the output device's own halftone.
    virtual void SetDeviceHalftone();

    // SM when it is a number, else 0.
    virtual double GetSmoothness() const;

protected:
    GOExtGStateResource(const GOExtGStateResource& other, const GAObject& dict) : GOResource(other, dict) {}

private:
    void PutName(const char* key, const char* name) const;
    void PutFunctionOrDefault(const char* key, const char* key2, GOFunction* function) const;
    // `object` made fit for the dictionary's document.
    GAObject Usable(const GAObject& object) const;
};
