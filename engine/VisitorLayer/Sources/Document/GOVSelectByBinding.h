#pragma once
// Selection of the document whose binding side (1 left, 2 right, from the
// viewer preferences' reading direction) is the required one (identity
// 3112).
#include <cstdint>

#include "GOVDocumentSelect.h"

class GOVSelectByBinding : public GOVDocumentSelect {
public:
    static constexpr int32_t kIdentity = 3112;

    explicit GOVSelectByBinding(int32_t binding);
    GOVSelectByBinding(const GOVSelectByBinding& other) = default;

    // The prototype selects a left binding.
    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Key 1: the binding; any stored value but 2 reads back as left.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    // Takes the named value only when it is a binding (1 or 2).
    void ApplyParameters() override;

    int32_t GetBinding() const { return fBinding; }

protected:
    bool Decide(GODocument& document) override;

private:
    int32_t fBinding;
};
