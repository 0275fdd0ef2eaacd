#pragma once
// Selection of the document without XMP metadata or whose metadata lacks
// one of the file identifiers the identifiers check tests (identity 4410).
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectXMPFileIdentifiers : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4410;

    GOVSelectXMPFileIdentifiers();
    GOVSelectXMPFileIdentifiers(const GOVSelectXMPFileIdentifiers& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectXMPFileIdentifiers(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectDocument(GODocument* document) override;
};
