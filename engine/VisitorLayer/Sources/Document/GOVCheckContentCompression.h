#pragma once
// Check that reports each page or form content whose content stream is not
// compressed (identity 2098).
#include <cstdint>

#include "GOVCheck.h"
#include "GOVDefaultSelect.h"

class GAStream;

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

    // Compressed: a filter other than the ASCII encodings.
    static bool IsCompressed(const GAStream& stream);

private:
    // Selects the page and form contents whose content stream is not
    // compressed: no filter, or ASCII encodings only. A page content counts
    // when any of its streams is not compressed.
    class ContentRule : public GOVDefaultSelect {
    public:
        GOVisitorBase* Clone() const override { return new ContentRule(*this); }
        void SaveParameters(GOValueDict&) override {}
        void LoadParameters(const GOValueDict&) override {}
        bool SelectBeginPageContent(GOPageContent* object) override;
        bool SelectBeginFormContent(GOFormContent* object) override;
    };

    // A hit when the content is selected and the selection program marks it.
    template <class Content, class Visit>
    void CheckContent(Content* object, Visit visit);
};
