#pragma once
// The flattener's mix objects and blend groups: what the mixer knows of an
// object or group, plus its blend mode, whether it takes part in
// transparency, and where its flattened result goes in the content.
#include <cstdint>
#include <memory>

#include "CQVFlattener.h"
#include "GMatrixBase.h"
#include "PaintStack.h"

class CQVFlattener::FlattenerPaintMixObject : public KvelTrapper::PaintMixObject {
public:
    FlattenerPaintMixObject(int32_t kind, int32_t variation, int32_t fillRule, int32_t clip, int32_t maskDepth,
                            int32_t maskFirst, int32_t maskLast, bool transparent, int32_t blendMode);
    ~FlattenerPaintMixObject() override;

    // Equivalent for mixing only when both take part in transparency or
    // neither does; equal only with the same blend mode besides.
    bool MixingExtras(const KvelTrapper::PaintMixObject& other) const override;
    bool EqualityExtras(const KvelTrapper::PaintMixObject& other) const override;
    GOContentObject* GetPosition() const override { return fPosition; }
    void SetPosition(GOContentObject* position) override { fPosition = position; }

    int32_t GetBlendMode() const { return fBlendMode; }
    bool IsTransparent() const { return fTransparent; }
    bool IsText() const { return fText; }
    void SetText(bool text) { fText = text; }
    const GMatrixBase<double>* GetPositionMatrix() const { return fPositionMatrix.get(); }
    void SetPositionMatrix(const GMatrixBase<double>* matrix);

private:
    int32_t fBlendMode;
    GOContentObject* fPosition = nullptr;
    std::unique_ptr<GMatrixBase<double>> fPositionMatrix;
    bool fTransparent;
    bool fText = false;
};

class CQVFlattener::FlattenerBlendGroup : public KvelTrapper::BlendGroup {
public:
    FlattenerBlendGroup() = default;
    ~FlattenerBlendGroup() override;

    int32_t blendMode = 0;
    double alpha = 1;
    bool isolated = false;
    bool knockout = false;
    bool marked = false;
};
