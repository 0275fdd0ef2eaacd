#pragma once
// The settings of an annotated report: a report layout file (a preferences
// text file that names itself an annotated report layout) or, without one,
// an empty in-memory module. The defaults a report relies on are completed
// once when the settings are made; the questions only read. Every key is
// looked up under the layout key variants of the report layouts.
//
// "ReportPassword" is a secret that the layout file keeps as plain text:
// it is handed out as bytes and never written anywhere else.
#include <cstdint>

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GPathName.h"
#include "GString.h"

class GOContentObject;
class GODocument;
class GPrefFileModule;
class GPrefMemoryModule;
class GPrefModule;
class ReportItemLimiter;

class GrAnnotatedReportSettings : public GNonCopyable {
public:
    enum BookmarksViewChoice : int32_t { kReportItemsView = 0, kPagesView = 1 };
    enum SecurityChoice : int32_t { kLowResolutionPrintingAllowed = 0, kEditingNotAllowed = 1 };
    enum CertifiedSaveChoice : int32_t { kCertifiedIncrementalSave = 0, kCertifiedFullSave = 1 };
    // The layout version this build reads; later ones give the defaults.
    static constexpr int32_t kLayoutVersion = 2;
    // The engine text that titles the web-link bookmark by default.
    static constexpr int32_t kURIDescriptionTextID = 46030;
    // The web address of the web-link bookmark when the layout gives none.
    static const char* const kBuiltInURI;

    // Over a layout file's module (its path resolves a relative icon path).
    GrAnnotatedReportSettings(GPrefFileModule* module, bool owned);
    // Over an in-memory module, without a layout path.
    GrAnnotatedReportSettings(GPrefMemoryModule* module, bool owned);
    ~GrAnnotatedReportSettings();

    // The layout file's settings, or every default when the path names no
    // existing file.
    static GAutoPtr<GrAnnotatedReportSettings> Load(const GPathName& path);

    int32_t BookmarksView() const;
    GOColorSpec TransparencyColor() const;
    bool AddSummaryAnnotation() const;
    bool InitiallyOpenSummaryAnnotation() const;
    // Yellow (1 1 0) unless the layout holds an RGB colour.
    GORGBValue SummaryAnnotationColor() const;
    bool ChangeSecurity() const;
    int32_t Security() const;
    // The UTF-8 bytes of the text.
    GBuffer ReportPassword() const;
    bool ViewingOnly() const;
    bool MustAddURI() const;
    // Text 46030 when empty.
    GString URIDescription() const;
    // The ASCII bytes; the built-in address when empty.
    GBuffer URI() const;
    GPathName SummaryAnnotationIconPathName() const;
    int32_t SummaryAnnotationIconPageIndex() const;
    bool MustResample() const;
    int32_t ResampleMethod() const;
    int32_t NewDPI() const;
    bool ThresholdEnabled() const;
    int32_t Threshold() const;
    bool MustConvertToRGB() const;
    int32_t CertifiedReportSave() const;
    bool PreventArchiveVarnetWFHistory() const;
    // The layout's "ReportLayoutName".
    GString LayoutName() const;

    // The first graphic element of the icon page, cloned into `target` with
    // its resources; empty without an icon or when looking it up fails.
    GAutoPtr<GOContentObject> GetSummaryIcon(GODocument& target) const;
    // Each of the six limits that the layout sets to anything but -1.
    void ApplyItemLimits(ReportItemLimiter& limiter) const;
    // Writes a changed layout file back; a layout that gained no default,
    // and one of a later version, stays as it was. Errors are dropped.
    void Flush();

    GPrefModule& GetModule() const { return *fModule; }
    const GPathName& GetLayoutPath() const { return fLayoutPath; }

private:
    void Normalise();
    int32_t Choice(const char* key, const char* const* words, int32_t count) const;
    bool Bool(const char* key) const;
    int32_t Int(const char* key, int32_t defaultValue) const;
    GString Text(const char* key) const;

    bool fOwnsModule;
    GPrefModule* fModule;
    GPathName fLayoutPath;
};

// Whether the file is a layout of the annotated report: an existing
// ".prefs" file whose "WayholdReport" has version 2 and type
// "AnnotatedReport". `name` is then the layout's name, otherwise emptied.
bool IsAnnotatedReportLayout(const GPathName& path, GString& name);
