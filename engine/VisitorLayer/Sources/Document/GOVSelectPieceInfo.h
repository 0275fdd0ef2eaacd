#pragma once
// Selects the pages whose "PieceInfo" dictionary holds private data of at
// least one application; a page without one, an empty one or one that
// cannot be read is not selected.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectPieceInfo : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2083;

    GOVSelectPieceInfo();
    GOVSelectPieceInfo(const GOVSelectPieceInfo& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectBeginPage(GOPage* object) override;
    // The objects of a selected page are selected with it.
    bool SelectObject(GOObject* object) override;

private:
    bool fPageSelected = false;
};
