#pragma once
// Selects the objects of given kinds: an object is selected when its kind
// set shares a kind with the visitor's set (so asking for a base kind also
// selects its subclasses). The identity names the set: thirteen sets are
// offered to users under codes of their own, every other set is "Select
// objects by type" and stores its kinds.
#include <cstdint>

#include "GOTypeSet.h"
#include "GOVDefaultSelect.h"

class GOVRegistrationBlock;

class GOVSelectType : public GOVDefaultSelect {
public:
    // The identity of sets that have no code of their own.
    static constexpr int32_t kByTypeIdentity = 4740;

    explicit GOVSelectType(const GOTypeSet& kinds);

    // The thirteen prototypes, one per offered set.
    static void Register();
    static GOVRegistrationBlock* MakeRegistration();
    // The identity a set is offered under.
    static int32_t IdentityOf(const GOTypeSet& kinds);

    GOVisitorBase* Clone() const override { return new GOVSelectType(*this); }
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    bool SelectObject(GOObject* object) override;
    bool SelectSubPath(GOSubPath* object) override;

    const GOTypeSet& GetKinds() const { return fKinds; }
    // The kinds as codes, in increasing order.
    GTable<int32_t> GetKindCodes() const;

private:
    GOTypeSet fKinds;
};
