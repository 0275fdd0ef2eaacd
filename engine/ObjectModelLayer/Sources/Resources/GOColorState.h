#pragma once
// The stroke and fill colours of a graphics state. Graphics states share one
// colour state until one of them changes a colour: the holder then replaces
// its reference by a private copy first (MakePrivate).
#include "GOColorSpec.h"
#include "GRefCount.h"
#include "GSharedObject.h"

class GOCloneStrategy;

class GOColorState : public GRefCount, public GFastAllocatable {
public:
    // Strokes and fills black: the shared DeviceGray space with tint 0.
    GOColorState();
    ~GOColorState() override;
    GOColorState(const GOColorState&) = delete;
    GOColorState& operator=(const GOColorState&) = delete;

    // A new state (count 0) whose colours are copied for the strategy's target.
    virtual GOColorState* Clone(GOCloneStrategy& strategy) const;

    // Replaces the space of one colour; the space converts the held value.
    void SetStrokeColorSpace(GOColorSpaceResource* space) { fStroke.SetColorSpace(space); }
    void SetFillColorSpace(GOColorSpaceResource* space) { fFill.SetColorSpace(space); }
    // Replaces the value of one colour (owned), converted by its space.
    void SetStrokeColorValue(GOColorValue* value) { fStroke.SetValue(value); }
    void SetFillColorValue(GOColorValue* value) { fFill.SetValue(value); }
    void SetStrokeColor(const GOColorSpec& color) { fStroke = color; }
    void SetFillColor(const GOColorSpec& color) { fFill = color; }
    const GOColorSpec& GetStrokeColor() const { return fStroke; }
    const GOColorSpec& GetFillColor() const { return fFill; }

    // Before a holder changes its state: a state shared with other holders
    // is replaced in `holder` by a private copy.
    static void MakePrivate(GSharedObject<GOColorState>& holder);

private:
    GOColorState(const GOColorState& other, GOCloneStrategy& strategy);

    GOColorSpec fStroke;
    GOColorSpec fFill;
};
