#pragma once
// Gathers, for the file information of the report, the stream filters the
// file uses, whether its stream data is ASCII or binary and whether any
// stream is filtered. It reads the object graph, not the page content, at
// the end of the document; the metadata packets are left out.
#include <cstdint>

#include "GOVInform.h"

class GOVRegistrationBlock;

class GOVInformFilterFormatCompr : public GOVDefaultInform {
public:
    static constexpr int32_t kIdentity = 1208;
    static constexpr int32_t kMessage = 4309901;

    GOVInformFilterFormatCompr();
    static GOVRegistrationBlock* MakeRegistration();
    GOVisitorBase* Clone() const override { return new GOVInformFilterFormatCompr(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetCategory() const override { return 9; }
    void SetUpMessages() override;
    void InformEndDocument(GODocument* object) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The text logged for a filter kind (the report shows the text 4000000 lower).
    static int32_t KindText(int32_t kind);
};
