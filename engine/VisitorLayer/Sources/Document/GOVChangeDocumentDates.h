#pragma once
// Fix that adds a creation date and a modification date where either the
// information dictionary or the XMP metadata lacks one (identity 3111).
// The date written is the time of the run, taken for each document: a
// clone of the registered prototype stamps its own run, not the time the
// prototype was made.
#include <cstdint>

#include "GOVChange.h"
#include "GString.h"

class GOVChangeDocumentDates : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3111;

    GOVChangeDocumentDates();
    GOVChangeDocumentDates(const GOVChangeDocumentDates& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeDocument(GODocument* document) override;

    // What the last run wrote and added.
    const GString& GetDateText() const { return fDate; }
    bool AddedCreationDate() const { return fCreationAdded; }
    bool AddedModificationDate() const { return fModificationAdded; }

private:
    GString fDate;
    bool fCreationAdded = false;
    bool fModificationAdded = false;
};
