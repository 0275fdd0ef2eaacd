#pragma once
// The fix "Remove object compression" (identity 3243): takes every object
// of the file out of compressed object streams, so that the next save
// writes plain objects only, and records the document once when it found
// one. The document's compression flag is set whether or not anything was
// converted.
#include <cstdint>

#include "GOVRemove.h"

class GADoc;
class GAPartialProcessingStrategy;

class GOVRemoveComprObjStreams : public GOVDefaultRemoveBase {
public:
    static constexpr int32_t kIdentity = 3243;

    GOVRemoveComprObjStreams();
    GOVRemoveComprObjStreams(const GOVRemoveComprObjStreams& other) = default;

    static void Register();
    // Converts the objects of the document; true when one was compressed.
    static bool RemoveObjectCompression(const GADoc& doc);
    // The walk of what the trailer reaches beyond the first walk: the
    // catalog and the Info dictionary are left out, and so are metadata
    // entries.
    static void RestOfTrailerWalk(const GADoc& doc, GAPartialProcessingStrategy& strategy);

    GOVisitorBase* Clone() const override { return new GOVRemoveComprObjStreams(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void VisitDocument(GODocument* document) override;
};
