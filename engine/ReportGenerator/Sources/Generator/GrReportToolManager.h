#pragma once
// The process-wide registry of the report tools, one per kind of report,
// made on first use: which kind of report a layout file describes, and the
// tool of a kind. The report layer's last stop releases it.
#include <cstdint>

#include "GDict.h"
#include "GNonCopyable.h"
#include "GPathName.h"

class GString;
class GrReportTool;

class GrReportToolManager : public GNonCopyable {
public:
    enum Kind : int32_t { kPDFReport = 0, kAnnotatedReport = 1, kNoReport = 2 };

    static GrReportToolManager& Instance();
    // Deletes the instance; the next Instance makes a new one.
    static void Release();
    // Whether there is an instance now.
    static bool Exists();

    // The tool of the kind, or null.
    GrReportTool* GetTool(int32_t kind) const;
    // The kind of report of the layout file, with the layout's name (empty
    // for kNoReport).
    int32_t KindOfLayout(const GPathName& path, GString& layoutName) const;

    // An existing file named "*.prefs" (exactly) that reads as a PDF
    // report layout of version 1; an engine error gives false. The name is
    // emptied unless the file is one.
    static bool IsPDFReportLayoutFile(const GPathName& path, GString& layoutName);

private:
    GrReportToolManager();
    ~GrReportToolManager();

    GDict<int32_t, GrReportTool*> fTools;
    GPathName fPath;
};
