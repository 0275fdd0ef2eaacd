/*
 * Adds the interactive parts of the report: icons that open the checked document at a finding,
 * icons that open a check's web help, and bookmarks for the chapters. The icon methods settle the
 * destination first, then let the page layout place the icon, and lay annotations over the
 * rectangle it returns. PrepareHelpAddresses must run before WriteHelpLink, which writes nothing
 * while the stored address template is empty.
 */
#include "GrReportLinks.h"

#include <cmath>
#include <initializer_list>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GASCIIEncoding.h"
#include "GAString.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOBookmark.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GPlatformEncoding.h"
#include "GRectBase.h"
#include "GrCheckHelpLinks.h"
#include "GrRecordConfiguration.h"
#include "GrReportItem.h"
#include "GrReportLayout.h"
#include "GrReportPageLayout.h"
#include "GrValueObjectInfo.h"
#include "ReportCertifyStatus.h"

namespace {

GAName GrRLName(const GADoc& doc, const char* name) { return GAName(doc, GBuffer(name), kGADirect); }

GAArray GrRLNumbers(const GADoc& doc, std::initializer_list<double> values) {
    GAArray array(doc, kGADirect);
    for (double v : values) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

// The dictionary is indirect so that a page's annotation list can refer to it, while the values
// inside are direct. A border of three zeros has width 0, so viewers draw no frame around the
// icon.
GADict GrRLAnnotation(const GADoc& doc, const char* subtype, const GRectBase<double>& rect) {
    GADict dict(doc, kGAIndirect);
    dict.Put(GName("Subtype"), GrRLName(doc, subtype));
    dict.Put(GName("Type"), GrRLName(doc, "Annot"));
    dict.Put(GName("Rect"), GrRLNumbers(doc, {rect.left, rect.bottom, rect.right, rect.top}));
    dict.Put(GName("Border"), GrRLNumbers(doc, {0, 0, 0}));
    return dict;
}

GADict GrRLAction(const GADoc& doc, const char* kind) {
    GADict action(doc, kGADirect);
    action.Put(GName("Type"), GrRLName(doc, "Action"));
    action.Put(GName("S"), GrRLName(doc, kind));
    return action;
}

void GrRLAdd(GOPage& page, const GADict& dict, const GRectBase<double>& rect) {
    GOAnnotation* annotation = GOObjectFactory::GetInstance()->CreateAnnotation(dict);
    annotation->SetRect(rect);
    page.AddAnnotation(annotation);
}

GAString GrRLASCII(const GADoc& doc, const GString& text) {
    return GAString(doc, text.Converted(GASCIIEncoding::Instance()), kGADirect);
}

// A rectangle that shows a place: not empty, not the unit square that
// stands for "somewhere on the page", every side finite.
bool GrRLIsTarget(const GRectBase<double>& r) {
    for (double v : {r.left, r.bottom, r.right, r.top})
        if (!std::isfinite(v)) return false;
    if (r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0) return false;
    // The corners 0, 0, 1, 1 are refused, while 0, 0, 1, 2 counts as a real place.
    return !(r.left == 0 && r.bottom == 0 && r.right == 1 && r.top == 1);
}

}  // namespace

GrReportLinks::GrReportLinks(GODocument& report, const GrReportLayout& layout, GrReportPageLayout& pages,
                             const GPathName& linkPath)
    : fReport(report), fLayout(layout), fPages(pages), fLinkPath(linkPath) {}

// A negative `occurrence` stands for the item as a whole, and the lowest valid page of its entries
// is taken: entry pages -1, 7 and 3 give 3. An index past the last entry leaves the page at -1, so
// neither icon nor link is written.
void GrReportLinks::WriteObjectLinks(const GrReportItem& item, int32_t occurrence, const GPointBase<double>& position,
                                     int32_t kind) {
    if (fLinkPath.GetString().IsEmpty() || !fPages.HasIcon(GrReportLayout::kObjectLinkIcon)) return;
    int32_t page = -1;
    GRectBase<double> target;
    if (occurrence < 0) {
        for (int32_t i = 0; i < item.GetEntryCount(); ++i) {
            const int32_t p = item.GetEntryPage(i);
            if (p >= 0 && (page < 0 || p < page)) page = p;
        }
        target = item.GetFirstObjectBox();
    } else if (occurrence < item.GetEntryCount()) {
        page = item.GetEntryPage(occurrence);
        // When the entry has no object information the cast gives null and the target stays as
        // constructed.
        if (auto* info = dynamic_cast<const GrValueObjectInfo*>(item.GetValue(occurrence, GName("ObjectInfo"))))
            target = info->GetBox();
    }
    // A link to no page would lead nowhere.
    if (page < 0) return;
    GRectBase<double> rect;
    // Comes after the page test, so no icon is placed that would have no link under it.
    if (!fPages.PlaceIcon(GrReportLayout::kObjectLinkIcon, position, rect)) return;
    GOPage& current = *fPages.GetCurrentPage();
    const GADoc& doc = fReport.GetGADoc();
    // kLinkAndPrivate passes this test and the one further down, which puts two annotations on the
    // same rectangle.
    if (kind == kLinkOnly || kind == kLinkAndPrivate) {
        GADict link = GrRLAnnotation(doc, "Link", rect);
        link.Put(GName("H"), GrRLName(doc, "I"));
        GADict action = GrRLAction(doc, "GoToR");
        GAArray destination(doc, kGADirect);
        // A destination in another file names its page by number, counted from 0, because a page
        // object of that file cannot be referenced from here.
        destination.Append(GANumber(doc, page, kGADirect));
        // FitR zooms to the rectangle and needs its four sides; without a usable target the link
        // shows the whole page.
        if (GrRLIsTarget(target)) {
            destination.Append(GrRLName(doc, "FitR"));
            for (double v : {target.left, target.bottom, target.right, target.top})
                destination.Append(GANumber(doc, v, kGADirect));
        } else {
            destination.Append(GrRLName(doc, "Fit"));
        }
        action.Put(GName("D"), destination);
        GADict file(doc, kGADirect);
        file.Put(GName("Type"), GrRLName(doc, "Filespec"));
        const GString& path = fLinkPath.GetString();
        // F carries the path in the platform's encoding and UF the same path as Unicode text,
        // which keeps characters the platform encoding lacks.
        file.Put(GName("F"), GAString(doc, path.Converted(GPlatformEncoding::Default()), kGADirect));
        file.Put(GName("UF"), GAString(doc, path, kGADirect));
        action.Put(GName("F"), file);
        action.Put(GName("NewWindow"), GABool(doc, true, kGADirect));
        link.Put(GName("A"), action);
        GrRLAdd(current, link, rect);
    }
    if (kind == kPrivateOnly || kind == kLinkAndPrivate) {
        GADict hidden = GrRLAnnotation(doc, "Wayhold7", rect);
        // Flag value 1 is PDF's Invisible bit: a viewer that does not know this annotation type
        // shows nothing for it.
        hidden.Put(GName("F"), GANumber(doc, 1, kGADirect));
        GADict action = GrRLAction(doc, "Wayhold7");
        action.Put(GName("ZQRN:ActionID"), GANumber(doc, item.GetActionID(), kGADirect));
        action.Put(GName("ZQRN:ConfigID"), GANumber(doc, item.GetConfiguration().GetConfigID(), kGADirect));
        hidden.Put(GName("A"), action);
        GrRLAdd(current, hidden, rect);
    }
}

void GrReportLinks::PrepareHelpAddresses(const GString& productName) {
    // Cleared first, so that nothing from an earlier call survives when the layout turns help
    // links off.
    fHelpTemplate = GString();
    if (!fLayout.GetIncludeWebHelpLinks()) return;
    // The process-wide template is read by swapping in an empty one and is put back at once. If
    // set, it wins over the layout's template, which in turn wins over the live help address built
    // for the product.
    const GString process = SwapHelpURLTemplate(GString());
    SwapHelpURLTemplate(process);
    if (!process.IsEmpty()) {
        fHelpTemplate = process;
    } else if (!fLayout.GetWebHelpURLTemplate().IsEmpty()) {
        fHelpTemplate = fLayout.GetWebHelpURLTemplate();
    } else {
        GString address = GetLiveHelpAddressTemplate();
        BuildLiveHelpAddress(productName, address);
        fHelpTemplate = address;
    }
    // An address without a host leads nowhere: no help links then.
    GString lower = fHelpTemplate;
    lower.ToLower();
    if (lower.Find(GString("://")) < 0) fHelpTemplate = GString();
}

void GrReportLinks::WriteHelpLink(const GrReportItem& item, const GPointBase<double>& position) {
    if (fHelpTemplate.IsEmpty() || !fPages.HasIcon(GrReportLayout::kWebHelpLinkIcon)) return;
    GString name, address;
    // Asked before the icon is placed, so a check without a help address gets no icon.
    if (!GetCheckHelpLink(fHelpTemplate, item.GetActionID(), name, address)) return;
    GRectBase<double> rect;
    if (!fPages.PlaceIcon(GrReportLayout::kWebHelpLinkIcon, position, rect)) return;
    GOPage& current = *fPages.GetCurrentPage();
    const GADoc& doc = fReport.GetGADoc();
    GADict link = GrRLAnnotation(doc, "Link", rect);
    link.Put(GName("H"), GrRLName(doc, "I"));
    GADict action = GrRLAction(doc, "URI");
    // PDF requires the URI of a link to be 7-bit ASCII, hence the conversion.
    action.Put(GName("URI"), GrRLASCII(doc, address));
    link.Put(GName("A"), action);
    GrRLAdd(current, link, rect);

    // A second annotation on the same rectangle repeats the address and adds the name that
    // GetCheckHelpLink returned, again under the Invisible flag.
    GADict hidden = GrRLAnnotation(doc, "ZQRN:ReportHelp", rect);
    hidden.Put(GName("F"), GANumber(doc, 1, kGADirect));
    GADict help = GrRLAction(doc, "ZQRN:ReportHelp");
    help.Put(GName("ZQRN:ActionID"), GAName(doc, name.Converted(GASCIIEncoding::Instance()), kGADirect));
    help.Put(GName("URI"), GrRLASCII(doc, address));
    hidden.Put(GName("A"), help);
    GrRLAdd(current, hidden, rect);
}

// The bookmark points at the page that is current at the time of the call, so the chapter's first
// page must have been started; with no page, nothing is added. Bookmarks are appended, so the
// outline follows the order of the calls.
void GrReportLinks::AddChapterBookmark(const GString& title) {
    GOPage* page = fPages.GetCurrentPage();
    if (!page) return;
    const GADoc& doc = fReport.GetGADoc();
    GOBookmark* mark = GOObjectFactory::GetInstance()->CreateBookmark(doc, title);
    fReport.GetOutlines(true)->AppendChild(mark);
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
    GADict action(doc, kGADirect);
    action.Put(GName("S"), GrRLName(doc, "GoTo"));
    GAArray destination(doc, kGADirect);
    // Within the same document the destination refers to the page object itself, unlike the page
    // number used for the checked document.
    destination.Append(page->GetDict());
    destination.Append(GrRLName(doc, "XYZ"));
    destination.Append(GANumber(doc, media.left, kGADirect));
    destination.Append(GANumber(doc, media.top, kGADirect));
    // Fills the zoom place of XYZ, where PDF takes null to mean that the reader's current zoom is
    // kept.
    destination.Append(GAObject());
    action.Put(GName("D"), destination);
    mark->SetAction(action);
}
