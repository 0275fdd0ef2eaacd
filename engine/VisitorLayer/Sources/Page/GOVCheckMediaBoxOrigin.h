#pragma once
// "Check media box origin": reports the pages whose media box, as stored,
// does not start at (0, 0) within 0.001 point.
#include <cstdint>

#include "GOVCheck.h"

class GODocument;
class GOPage;

class GOVCheckMediaBoxOrigin : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4502;

    GOVCheckMediaBoxOrigin();
    GOVCheckMediaBoxOrigin(const GOVCheckMediaBoxOrigin& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckMediaBoxOrigin(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    // The pages are judged, not the document.
    void LogDocument(GODocument*) override {}
};
