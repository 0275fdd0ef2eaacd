#pragma once
// A shading pattern (PatternType 2) used as a colour: the pattern
// dictionary, its shading (made on first request) with the pattern's own
// matrix, and its graphics state. A pattern without a usable "Shading"
// answers the shading's questions with an object-model exception (1117000
// for colours at points, 1117002 for setting the colour space, 1117001 for
// the rest).
#include "GMatrixBase.h"
#include "GOPatternResource.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GSharedObject.h"

class GOColorNValue;
class GOExtGStateResource;
class GOShadingResource;

class GOShadingColorSpace : public GOPatternResource {
public:
    static constexpr int32_t kKind = 74;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // Over a pattern dictionary; reads nothing.
    explicit GOShadingColorSpace(const GAObject& object);
    ~GOShadingColorSpace() override;

    const GOTypeSet& GetTypeSet() const override;
    // The pattern's object copied for the strategy, nothing read yet.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // The space, then its shading as a child of the walk.
    void Accept(GOVisitor& visitor) override;

    void ClampValue(GOColorValue&) override {}
    // Patterns take no values: the value is deleted.
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override { return nullptr; }
    bool IsEqual(GOColorSpaceResource* other) override;
    int32_t GetColorSpaceType() override { return kShadingPattern; }
    void GetFamilyName(GBuffer& out) override { out = GBuffer("ShadingPattern"); }
    bool IsUniform() override { return false; }
    // The colour space of the shading.
    GOColorSpaceResource* GetBaseSpace() override;
    GOColorSpaceResource* GetFinalSpace() override;

    virtual void GetBBox(GRectBase<double>& out);
    virtual void SetColorSpace(GOColorSpaceResource* space);
    virtual int32_t GetShadingType();
    // The colour at a point of the pattern's target space: mapped back by
    // the inverse of the pattern matrix (1117000 when it cannot be read).
    virtual bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend);
    // "ExtGState", made on first request; null without one.
    virtual GOExtGStateResource* GetExtGState();
    // Writes the state's dictionary under "ExtGState"; null removes it.
    virtual void SetExtGState(GOExtGStateResource* state);
    // The shading under "Shading", made on first request; null when there
    // is none (asked again next time).
    virtual GOShadingResource* GetShading();
    // "Matrix", or the identity when there is no array there.
    virtual void GetMatrix(GMatrixBase<double>& out);
    void SetMatrix(const GMatrixBase<double>& matrix);

protected:
    GOShadingColorSpace(const GOShadingColorSpace& other, GOCloneStrategy& strategy);

private:
    // The shading, or the object-model exception `id` without one.
    GOShadingResource& RequireShading(int32_t id);

    GSharedObject<GOShadingResource> fShading;
    GSharedObject<GOExtGStateResource> fExtGState;
};
