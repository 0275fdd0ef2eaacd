#pragma once
// The tool of the annotated report: loads the settings of the request's
// layout, runs the annotated report generator over the request's document
// into the report path and hands back the finished report, opened. The
// request's first option carries the generator's skip flag (a copy that is
// not certified is not saved in full before it is annotated); its display
// path, when set, is how the report names the preflighted file.
//
// Status: 0 written; 1 not run (no document, no report or layout path, or
// a password that was needed and not given); 2 to 5 the generator's
// failures 1 to 4 (3: the copy stays locked after the open password).
// Which layout files are an annotated report's is told by
// IsAnnotatedReportLayout.
#include "GBuffer.h"
#include "GrReportTool.h"

// Asked for a password: fills the buffer and answers true, or answers false
// (cancelled).
class GrTextProvider {
public:
    virtual ~GrTextProvider() = default;
    virtual bool Provide(GBuffer& out) = 0;
};

class GrAnnotatedReportTool : public GrReportTool {
public:
    // Neither provider is owned; null: none.
    void SetReportPasswordProvider(GrTextProvider* provider) { fReportPasswordProvider = provider; }
    void SetOpenPasswordProvider(GrTextProvider* provider) { fOpenPasswordProvider = provider; }
    GrTextProvider* GetReportPasswordProvider() const { return fReportPasswordProvider; }
    GrTextProvider* GetOpenPasswordProvider() const { return fOpenPasswordProvider; }

    void CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo& info,
                      int32_t& status) override;

    // The tool's status of a generator status.
    static int32_t ToolStatus(int32_t generatorStatus);

private:
    GrTextProvider* fReportPasswordProvider = nullptr;
    GrTextProvider* fOpenPasswordProvider = nullptr;
};
