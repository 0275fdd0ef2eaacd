#pragma once
// The links of the PDF report: beside each report line an object-link icon
// that opens the checked document at the reported place, a help icon that
// opens the help page of the check, and beside each visible link an
// invisible private annotation with the same rectangle whose action names
// the check, for viewers that read it. Each chapter gets a bookmark.
#include <cstdint>

#include "GPathName.h"
#include "GPointBase.h"
#include "GString.h"

class GODocument;
class GrReportItem;
class GrReportLayout;
class GrReportPageLayout;

class GrReportLinks {
public:
    enum Kind : int32_t { kLinkOnly = 0, kPrivateOnly = 1, kLinkAndPrivate = 2 };

    // Nothing is owned. `linkPath` is the path the object links open (empty
    // when the report has no source document: then no object links).
    GrReportLinks(GODocument& report, const GrReportLayout& layout, GrReportPageLayout& pages,
                  const GPathName& linkPath);

    // Occurrence -1 is the whole item. An item without a page gets no link.
    void WriteObjectLinks(const GrReportItem& item, int32_t occurrence, const GPointBase<double>& position,
                          int32_t kind);
    void WriteHelpLink(const GrReportItem& item, const GPointBase<double>& position);
    // The help address template of the report, chosen once; empty when the
    // report has no help links.
    void PrepareHelpAddresses(const GString& productName);
    const GString& GetHelpTemplate() const { return fHelpTemplate; }
    // A bookmark titled `title` to the current page, last of the root's
    // children.
    void AddChapterBookmark(const GString& title);

private:
    GODocument& fReport;
    const GrReportLayout& fLayout;
    GrReportPageLayout& fPages;
    GPathName fLinkPath;
    GString fHelpTemplate;
};
