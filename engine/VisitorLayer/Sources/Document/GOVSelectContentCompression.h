#pragma once
// Selects the pages whose content is not compressed with Flate: the page's
// "Contents" stream has no FlateDecode in its filter chain, or, for an
// array of streams, one of them has none. A page without "Contents" is not
// selected (identity 4215).
#include <cstdint>

#include "GOVDefaultSelect.h"

class GAStream;

class GOVSelectContentCompression : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4215;

    GOVSelectContentCompression();
    GOVisitorBase* Clone() const override { return new GOVSelectContentCompression(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectBeginPage(GOPage* object) override;

    static bool HasFlate(const GAStream& stream);
};
