#pragma once
// Fix that rewrites creation and modification dates whose year was written
// as "19" followed by the years since 1900 ("19100" for 2000) (identity
// 2072). Other dates, and dates that do not parse, stay as they are.
#include <cstdint>

#include "GOVChange.h"
#include "GString.h"

class GBuffer;

class GOVChangePDFInfoDate : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2072;

    GOVChangePDFInfoDate();
    GOVChangePDFInfoDate(const GOVChangePDFInfoDate& other);

    static void Register();
    // The date text with the year written in four digits; false (and `out`
    // untouched) unless the text has the five-digit year fault. A text
    // without a time zone keeps its clock time and gets the machine's
    // current offset.
    static bool RepairDate(const GString& text, GString& out);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeDocument(GODocument* document) override;

    const GString& GetFoundCreationDate() const { return fFoundCreation; }
    const GString& GetRepairedCreationDate() const { return fRepairedCreation; }
    const GString& GetFoundModificationDate() const { return fFoundModification; }
    const GString& GetRepairedModificationDate() const { return fRepairedModification; }

private:
    GString fFoundCreation;
    GString fRepairedCreation;
    bool fCreationRepaired = false;
    GString fFoundModification;
    GString fRepairedModification;
    bool fModificationRepaired = false;
};
