#pragma once
// Reports the selected paths and clipping paths with more nodes than the
// limit, with their node count.
#include <cstdint>
#include <vector>

#include "GOVLineArtFacts.h"

class GOVCheckPathLength : public GOVLineArtCheck {
public:
    static constexpr int32_t kIdentity = 1123;

    explicit GOVCheckPathLength(int32_t numNodes = 1000);
    GOVCheckPathLength(const GOVCheckPathLength& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The limit under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;

    int32_t GetNumNodes() const { return fNumNodes; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;
    void Judge(GOContentObject* object) override;

private:
    int32_t fNumNodes;
};
