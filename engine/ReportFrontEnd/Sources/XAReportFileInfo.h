#pragma once
// The file information of a checked document as the older report records
// keep it: the report generator writes it under "FileInfo" into each report
// it makes, beside the copied records.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GString.h"

class GODocument;

class XAReportFileInfo {
public:
    XAReportFileInfo() { Clear(); }

    // Every text empty and every number 0.
    void Clear();
    void SetProfile(const GString& name, const GString& author, const GString& company);
    // The facts of an open document, gathered as the report layer's file
    // information value gathers them (an exception of the object layer keeps
    // what was reached); the profile and the relative path are left alone.
    void FromDocument(GODocument& document);

    // Puts a new indirect dictionary of the record under "FileInfo" into
    // `target` (the report's private dictionary).
    void Write(const GADoc& report, const GADict& target) const;

    // The stored date; with `formatted`, its display text ("date - time")
    // when it reads as a PDF date.
    GString GetCreationDateText(bool formatted, int32_t style) const;
    GString GetModificationDateText(bool formatted, int32_t style) const;

    GBuffer idFirst;
    GBuffer idSecond;
    GString path;
    GString creationDate;
    GString modificationDate;
    GString producer;
    GString creator;
    GString author;
    GString title;
    GString subject;
    GString keywords;
    int32_t trapped;  // 1 not stated, 2 true, 3 false
    GString profileName;
    GString profileAuthor;
    GString profileCompany;
    GString relativePath;
    int32_t majorVersion;
    int32_t minorVersion;
    bool repaired;
    bool linearized;
    int32_t thumbnails;  // 0 none, 1 some pages, 2 every page
    bool leftToRight;
    bool jobTicket;
    int32_t encryption;
    int32_t permissions;
    int32_t trappingMarks;  // 1 some pages, 2 every page, 3 no page
};
