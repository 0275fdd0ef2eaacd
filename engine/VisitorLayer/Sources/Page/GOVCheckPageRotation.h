#pragma once
// "Check page rotation angle": reports the pages whose /Rotate angle is not
// the required one, both brought to 0..359 (so -90 is 270). Its program
// selects the pages of the angle and takes the rest.
#include <cstdint>

#include "GOVCheck.h"

class GOPage;

class GOVCheckPageRotation : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4501;

    explicit GOVCheckPageRotation(int32_t rotation);
    GOVCheckPageRotation(const GOVCheckPageRotation& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPageRotation(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Copy of the selection, the pages of the angle, NOT, AND, the check,
    // removal of the top.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    // Its hits are pages: the document, which its program leaves selected
    // (it is no page of the angle), is never one.
    void LogDocument(GODocument*) override {}

    int32_t GetRotation() const { return fRotation; }

private:
    int32_t fRotation;
};
