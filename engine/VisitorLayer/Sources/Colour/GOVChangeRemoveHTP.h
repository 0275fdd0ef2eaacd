#pragma once
// Sets the halftone phase ("HTP") of every element back to 0 0 and, at the
// end of the document, deletes "HTP" from every ExtGState reachable from
// the page tree (inherited resources included), used by content or not.
#include <cstdint>

#include "GOVChange.h"

class GADoc;

class GOVChangeRemoveHTP : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3189;

    GOVChangeRemoveHTP();
    GOVChangeRemoveHTP(const GOVChangeRemoveHTP& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    // One object line per record: "Fixed" when the record's level is 13,
    // "Error" otherwise.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeElement(GOElement* element) override;
    int32_t ChangeEndDocument(GODocument* object) override;

    // Deletes "HTP" from everything the page tree reaches, each object
    // walked once; the number of dictionaries changed.
    static int32_t RemoveDocumentPhases(const GADoc& doc);
};
