#pragma once
// Gathers the output intents of the report (identity 4333): one record per
// entry of the catalog's "OutputIntents" with its subtype, the keys it
// carries and their texts, and the required keys it lacks ("No output
// intents" when there is none).
#include <cstdint>

#include "GOVInformLogWhenRun.h"

class GOOutputIntent;
class GOVRegistrationBlock;
class GString;

class GOVInformOutputIntent : public GOVInformLogWhenRun {
public:
    static constexpr int32_t kIdentity = 4333;

    GOVInformOutputIntent();
    GOVInformOutputIntent(const GOVInformOutputIntent& other) = default;

    GOVisitorBase* Clone() const override { return new GOVInformOutputIntent(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetCategory() const override { return 12; }
    int32_t GetNothingFoundMessage() const override { return 4309874; }
    void SetUpMessages() override;
    // Each intent is an object of its own: the default id numbered by the
    // intent's position.
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    void InformDocument(GODocument* object) override;

    // The profile's description; empty when the entry is no stream or its
    // data is no readable profile (read through the profile reader's bound).
    static GString ProfileDescription(const GOOutputIntent& intent);

    static GOVRegistrationBlock* MakeRegistration();

private:
    void InformIntent(const GOOutputIntent& intent);

    int32_t fIntentIndex = 0;
};
