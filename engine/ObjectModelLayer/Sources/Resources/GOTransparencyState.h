#pragma once
// The part of the graphics state that only an ExtGState sets: overprint,
// rendering intent, blend modes, constant alpha, soft mask, alpha-is-shape,
// text knockout, smoothness, black generation, undercolour removal,
// transfer functions and halftone. Shared by the elements painted under
// the same settings; a holder copies it before it changes it.
#include <cstdint>
#include <memory>

#include "GAObject.h"
#include "GAllocator.h"
#include "GBuffer.h"
#include "GOFunction.h"
#include "GOSoftMaskDict.h"
#include "GMatrixBase.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOCloneStrategy;
class GOGraphicsState;

class GOTransparencyState : public GRefCount, public GFastAllocatable {
public:
    // How many distinct rendering-intent names, and how many blend-mode
    // names, the process can tell apart; one more is refused with
    // kTooManyNamesMessage.
    static constexpr int32_t kMaxNames = 32768;
    static constexpr int32_t kTooManyNamesMessage = 1113000;
    // Lowers the number of names a table may hold (at most kMaxNames),
    // answering the previous limit: lets tests reach the limit cheaply.
    static int32_t SetNameLimit(int32_t limit);
    static int32_t GetBlendModeNameCount();

    GOTransparencyState();
    // The copy for `strategy`.
    GOTransparencyState(const GOTransparencyState& other, GOCloneStrategy& strategy);
    GOTransparencyState(const GOTransparencyState&) = delete;
    GOTransparencyState& operator=(const GOTransparencyState&) = delete;
    ~GOTransparencyState() override;

    virtual GOTransparencyState* Clone(GOCloneStrategy& strategy) const;

    void SetOverprintStroke(bool on) { SetFlag(kOverprintStroke, on); }
    void SetOverprintFill(bool on) { SetFlag(kOverprintFill, on); }
    void SetOverprintMode(bool on) { SetFlag(kOverprintMode, on); }
    bool GetOverprintStroke() const { return (fFlags & kOverprintStroke) != 0; }
    bool GetOverprintFill() const { return (fFlags & kOverprintFill) != 0; }
    bool GetOverprintMode() const { return (fFlags & kOverprintMode) != 0; }

    // A new name past kMaxNames throws GOSimpleException (as SetBlendMode
    // and SetBlendModes do).
    void SetRenderingIntent(const GBuffer& name);
    // The empty name when none is set.
    GBuffer GetRenderingIntent() const;
    void SetBlendMode(const GBuffer& name);
    void SetBlendModes(const GTable<GBuffer>& names);
    // The mode in force: the first of the list.
    GBuffer GetBlendMode() const;
    void GetBlendModes(GTable<GBuffer>& out) const;

    double GetFillAlpha() const { return fFillAlpha; }
    void SetFillAlpha(double alpha) { fFillAlpha = alpha; }
    double GetStrokeAlpha() const { return fStrokeAlpha; }
    void SetStrokeAlpha(double alpha) { fStrokeAlpha = alpha; }
    // -1 when not set.
    double GetSmoothness() const { return fSmoothness; }
    void SetSmoothness(double smoothness) { fSmoothness = smoothness; }
    bool GetAlphaIsShape() const { return fAlphaIsShape; }
    bool SetAlphaIsShape(bool value) { return fAlphaIsShape = value; }
    bool GetTextKnockout() const { return fTextKnockout; }
    void SetTextKnockout(bool value) { fTextKnockout = value; }

    GOSoftMaskDict* GetSoftMask() const { return fSoftMask.Get(); }
    bool IsSoftMaskNone() const { return fSoftMaskNone; }
    // Takes the mask with the matrix in force; no mask drops the matrix.
    void SetSoftMask(GOSoftMaskDict* mask, const GMatrixBase<double>& matrix);
    // As above with the state's current matrix.
    void SetSoftMask(GOSoftMaskDict* mask, const GOGraphicsState& state);
    // Overwrites the matrix only while a soft mask is set.
    void SetSoftMaskMatrix(const GMatrixBase<double>& matrix);
    // The identity when no matrix is held.
    GMatrixBase<double> GetSoftMaskMatrix() const;
    // The soft mask set to "None".
    void ClearSoftMask();

    GOFunction* GetBlackGeneration() const { return fBlackGeneration.Get(); }
    void SetBlackGeneration(GOFunction* function) { fBlackGeneration = function; }
    GOFunction* GetUndercolorRemoval() const { return fUndercolorRemoval.Get(); }
    void SetUndercolorRemoval(GOFunction* function) { fUndercolorRemoval = function; }
    // The first transfer function becomes `function`; the others are cleared.
    void SetTransfer(GOFunction* function);
    GOFunction* GetTransfer() const { return fTransfers[0].Get(); }
    // 0 entries clear all, 1 acts as SetTransfer, 4 set all; other counts change nothing.
    void SetTransfers(const GTable<GOFunction*>& functions);
    // 0, 1 or 4 entries.
    void GetTransfers(GTable<GOFunction*>& out) const;
    bool HasComponentTransfers() const { return fTransfers[1] || fTransfers[2] || fTransfers[3]; }

    // Kept as given: a halftone dictionary or stream, or a name (/Default);
    // the null object or an empty handle stores no halftone.
    void SetHalftone(const GAObject& halftone);
    // The halftone as given, or the null object when none was.
    GAObject GetHalftone() const { return fHalftone.IsValid() ? fHalftone : GAObject(); }
    // Whether the halftone is the output device's own: none given, null or
    // a name such as /Default.
    static bool IsDeviceHalftone(const GAObject& halftone);
    void SetHalftonePhase(int16_t x, int16_t y) {
        fHalftonePhaseX = x;
        fHalftonePhaseY = y;
    }
    int16_t GetHalftonePhaseX() const { return fHalftonePhaseX; }
    int16_t GetHalftonePhaseY() const { return fHalftonePhaseY; }

private:
    enum : uint8_t { kOverprintStroke = 1, kOverprintFill = 2, kOverprintMode = 4 };
    void SetFlag(uint8_t flag, bool on) { fFlags = on ? static_cast<uint8_t>(fFlags | flag) : static_cast<uint8_t>(fFlags & ~flag); }

    uint8_t fFlags = 0;
    int16_t fRenderingIntent = -1;
    GTable<int16_t> fBlendModes;
    double fFillAlpha = 1.0;
    double fStrokeAlpha = 1.0;
    double fSmoothness = -1.0;
    bool fAlphaIsShape = false;
    bool fTextKnockout = true;
    GSharedObject<GOSoftMaskDict> fSoftMask;
    bool fSoftMaskNone = false;
    std::unique_ptr<GMatrixBase<double>> fSoftMaskMatrix;
    GSharedObject<GOFunction> fBlackGeneration;
    GSharedObject<GOFunction> fUndercolorRemoval;
    GSharedObject<GOFunction> fTransfers[4];
    GAObject fHalftone{static_cast<GAObjectImp*>(nullptr)};  // empty for none
    int16_t fHalftonePhaseX = 0;
    int16_t fHalftonePhaseY = 0;
};
