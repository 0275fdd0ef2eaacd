#pragma once
// Selection of the document by a state of its file: flag kind 1 (identity
// 4216) selects the document whose needs-repair state equals the expected
// flag, kind 2 (identity 4217) the one whose Fast Web View state differs
// from it. Another kind leaves the identity unset and selects nothing. It
// stores nothing: its user sets it up through the constructor.
#include <cstdint>

#include "GOVDocumentSelect.h"

class GOVSelectDocumentFlags : public GOVDocumentSelect {
public:
    static constexpr int32_t kRepairIdentity = 4216;
    static constexpr int32_t kWebViewIdentity = 4217;

    GOVSelectDocumentFlags(int32_t flag, bool expected);
    GOVSelectDocumentFlags(const GOVSelectDocumentFlags& other) = default;

    GOVisitorBase* Clone() const override { return new GOVSelectDocumentFlags(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool GetExpected() const { return fExpected; }

protected:
    bool Decide(GODocument& document) override;

private:
    bool fExpected;
};
