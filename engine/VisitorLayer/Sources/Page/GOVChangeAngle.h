#pragma once
// The fix that sets the angle of each selected object to a required value:
// it reads the object's angle from its matrix and turns it by the
// difference about its own centre. An object already at that angle is
// left alone.
#include <cstdint>
#include <memory>

#include "GOVOwnMatrixChange.h"

class GOVChangeRotate;

class GOVChangeAngle : public GOVOwnMatrixChange {
public:
    static constexpr int32_t kIdentity = 4300;

    explicit GOVChangeAngle(double angle);
    // The settings; nothing of a run.
    GOVChangeAngle(const GOVChangeAngle& other);
    ~GOVChangeAngle() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeAngle(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogContentObject(GOContentObject* object) override;
    void LogClippingObject(GOClippingObject* object) override;
    void EndPage(GOPage* page) override;

    double GetAngle() const { return fAngle; }

protected:
    int32_t ChangeOwnMatrix(GOContentObject* object, const Matrix& own) override;

private:
    double fAngle;
    std::unique_ptr<GOVChangeRotate> fRotate;
};
