#pragma once
// Selects the paths of which at least one sub-path is selected; sub-paths
// keep their own state and every other object is left unselected. Only
// mode 0 is defined: another mode is stored as given and selects as 0.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectPathFromSubPath : public GOVDefaultSelect {
public:
    explicit GOVSelectPathFromSubPath(int32_t mode = 0);
    GOVisitorBase* Clone() const override { return new GOVSelectPathFromSubPath(*this); }
    // The mode under key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    // A path's sub-paths are visited before it, so their entries of this
    // step are on top when the path is judged.
    bool SelectPath(GOPath* object) override;
    bool SelectSubPath(GOSubPath* object) override;

    int32_t GetMode() const { return fMode; }

private:
    int32_t fMode;
};
