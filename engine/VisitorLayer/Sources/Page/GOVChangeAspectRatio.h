#pragma once
// The fix that brings each selected object to a required aspect ratio (the
// length of its vertical axis over that of its horizontal one) by
// stretching it vertically about the horizontal middle line of its box. A
// singular matrix, or a ratio that is not a positive finite number, leaves
// the object alone.
#include <cstdint>

#include "GOVOwnMatrixChange.h"

class GOVChangeAspectRatio : public GOVOwnMatrixChange {
public:
    static constexpr int32_t kIdentity = 4301;

    explicit GOVChangeAspectRatio(double ratio);
    GOVChangeAspectRatio(const GOVChangeAspectRatio& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeAspectRatio(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    double GetRatio() const { return fRatio; }
    // The aspect ratio of a matrix; 0 when its horizontal axis has no length.
    static double RatioOf(const Matrix& m);

protected:
    int32_t ChangeOwnMatrix(GOContentObject* object, const Matrix& own) override;

private:
    double fRatio;
};
