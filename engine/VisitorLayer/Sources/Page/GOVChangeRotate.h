#pragma once
// The fix that turns each selected object by an angle (degrees,
// counter-clockwise in page space) about the centre of its own bounding
// box. The object's matrix carries the turn; no coordinate is rewritten.
#include <cstdint>

#include "GOVObjectMatrixChange.h"

class GOVChangeRotate : public GOVObjectMatrixChange {
public:
    static constexpr int32_t kIdentity = 2057;

    explicit GOVChangeRotate(double angle);
    GOVChangeRotate(const GOVChangeRotate& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeRotate(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogContentObject(GOContentObject* object) override;
    void LogClippingObject(GOClippingObject* object) override;

    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;
    int32_t ChangeClipText(GOClipText* object) override;

    double GetAngle() const { return fAngle; }
    virtual void SetAngle(double angle);

    // Turns one object about its centre; 0 when it has no box to turn about.
    int32_t Turn(GOContentObject* object);

private:
    void LogTurn();

    double fAngle;
};
