#pragma once
// Reports every selected text and path that paints nothing (see
// GOVSelectInvisible), each with its page; the builders select text or
// paths before it. Every hit marks the shared compliance flag failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVSelectInvisible.h"

class GOVCheckInvisible : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3138;

    GOVCheckInvisible();
    GOVCheckInvisible(const GOVCheckInvisible& other) = default;
    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckInvisible(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogText(GOText* object) override;
    void LogPath(GOPath* object) override;
    // Only texts and paths can be invisible.
    void LogDocument(GODocument*) override {}

private:
    // Asked again, so that the check stays sound where it runs without its
    // expansion.
    GOVSelectInvisible fJudge;
};
