#pragma once
// Selects the pages whose media box, as stored, does not start at (0, 0),
// compared exactly. Only the page is selected, not its objects.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOPage;

class GOVSelectMediaBoxOrigin : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4510;

    GOVSelectMediaBoxOrigin();
    GOVSelectMediaBoxOrigin(const GOVSelectMediaBoxOrigin& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectMediaBoxOrigin(*this); }
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectBeginPage(GOPage* page) override;
};
