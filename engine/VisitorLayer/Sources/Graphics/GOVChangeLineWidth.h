#pragma once
// Sets the line width of the selected stroked paths and stroked texts so
// that their visual width becomes the value. Only the selected objects
// change: a line state they share with others is copied first.
#include <cstdint>
#include <vector>

#include "GOVLineArtFacts.h"

class GOVChangeLineWidth : public GOVLineArtChange {
public:
    static constexpr int32_t kIdentity = 1010;

    explicit GOVChangeLineWidth(double width = 0.25);
    GOVChangeLineWidth(const GOVChangeLineWidth& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The width under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    // A width to set that is negative is refused too.
    bool IsReady(GString& message) override;

    double GetWidth() const { return fWidth; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;
    bool Apply(GOElement* element) override;
    double GetValue() const override { return fWidth; }

private:
    double fWidth;
};
