#pragma once
// Check that every embedded file is a PDF/A-1 or PDF/A-2 file itself
// (identity 4791), as far as its bytes tell without opening it: a PDF
// header in its first kilobyte and, in its XMP, an identification of part
// 1 or 2. A conforming file's metadata stream is never filtered, so its
// packet is plain among the file's bytes. One hit per embedded file that
// fails, with its name; files beyond the reading limits (of one file and
// of all of them) or whose data is damaged are not judged. Embedded files
// of embedded files are never looked at.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GInStream;

class GOVCheckEmbeddedPDFA : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4791;
    // The most decoded bytes read of one embedded file.
    static constexpr int64_t kReadLimit = int64_t(64) << 20;
    // The most decoded bytes read of all the embedded files of a document;
    // the files after it are not judged.
    static constexpr int64_t kDocumentLimit = int64_t(256) << 20;

    enum Verdict : int32_t { kClaimsPDFA = 0, kNotPDF, kNoClaim, kUnjudged };

    GOVCheckEmbeddedPDFA();
    GOVCheckEmbeddedPDFA(const GOVCheckEmbeddedPDFA& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckEmbeddedPDFA(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument*) override {}
    void EndDocument(GODocument* document) override;

    // The verdict on a file's bytes, read from the stream's position on up
    // to `limit` bytes; `consumed`, when given, receives how many were read.
    static Verdict Judge(GInStream& data, int64_t limit = kReadLimit, int64_t* consumed = nullptr);
};
