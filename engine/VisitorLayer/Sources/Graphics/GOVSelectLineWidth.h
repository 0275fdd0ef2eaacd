#pragma once
// Selects the stroked paths and stroked texts whose visual line width
// compares with the width by the comparator code (1 less than, 2 less than
// or equal, 3 equal, 4 not equal, 5 greater than or equal, 6 greater than),
// within the engine's tolerance.
#include <cstdint>
#include <vector>

#include "GOVLineArtFacts.h"

class GOVSelectLineWidth : public GOVLineArtSelect {
public:
    static constexpr int32_t kIdentity = 1232;

    GOVSelectLineWidth(int32_t comparator = 1, double width = 0.25);
    GOVSelectLineWidth(const GOVSelectLineWidth& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The comparator under stored key 0, the width under key 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool Selects(GOElement* element) override;

    int32_t GetComparator() const { return fComparator; }
    double GetWidth() const { return fWidth; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fComparator;
    double fWidth;
};
