#pragma once
// Check that reports each page or form content whose content stream is not
// compressed (identity 2098).
#include <cstdint>

#include "GOVCheck.h"

class GOVCheckContentCompression : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 2098;

    GOVCheckContentCompression();
    GOVCheckContentCompression(const GOVCheckContentCompression& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void BeginPageContent(GOPageContent* object) override;
    void BeginFormContent(GOFormContent* object) override;

private:
    // A hit when the content is selected and the selection program marks it.
    template <class Content, class Visit>
    void CheckContent(Content* object, Visit visit);
};
