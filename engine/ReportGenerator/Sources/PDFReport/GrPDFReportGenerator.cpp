/*
 * Turns the collected report items into a PDF document by feeding them to a write cycle that lays
 * out the rows. Both constructors pass through Construct, which prepares the report document and
 * its layout settings; paths are set next, then Run is called. WriteReport creates the cycle on
 * its stack and publishes it in fCycle, and while it is there the item, section and row overrides
 * hand their text on to it. The template page and the engine flavor come back from the cycle when
 * it ends, for Run to use in its last steps.
 */
#include "GrPDFReportGenerator.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GODocument.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GUnicodeEncoding.h"
#include "GflFlavorData.h"
#include "GrRDBHolder.h"
#include "GrReportLayout.h"
#include "GrReportPrivateData.h"
#include "GrReportWriteCycle.h"
#include "GStringTable.h"

namespace {

// The string is built on the first call, so it does not depend on the order in which static
// objects of different source files are set up. The setter assigns through the returned reference.
GString& GrHelpLink() {
    static GString link;
    return link;
}

GPathName& GrDefaultTemplate() {
    static GPathName path;
    return path;
}

constexpr int32_t kGrPDFRGReportFor = 45030;
constexpr int32_t kGrPDFRGGeneratedBy = 45031;
constexpr int32_t kGrPDFRGPage = 45048;
constexpr int32_t kGrPDFRGColorSpace = 45132;

// The report opens with its bookmarks shown.
constexpr int32_t kGrPDFRGUseOutlines = 1;

// Volumes are the same whatever the case of their letters.
bool GrPDFRGSameVolume(const GPathName& a, const GPathName& b) {
    GString first = a.GetVolumeString();
    GString second = b.GetVolumeString();
    first.ToLower();
    second.ToLower();
    return first == second;
}

}  // namespace

GrPDFReportGenerator::GrPDFReportGenerator(GrRDBHolder* holder, const GADoc& source, const GADoc& report,
                                           const GPathName& layoutPath)
    : GrReportGenerator(holder), fSourceDocument(source), fLayoutPath(layoutPath) {
    Construct(report);
}

// Leaves fSourceDocument as default-constructed. Run and WriteReport test it with IsValid, skip
// the stored file information and the link, and take the name shown in the report from
// fSourceFilePath.
GrPDFReportGenerator::GrPDFReportGenerator(GrRDBHolder* holder, const GPathName& sourceFile, const GADoc& report,
                                           const GPathName& layoutPath)
    : GrReportGenerator(holder), fSourceFilePath(sourceFile), fLayoutPath(layoutPath) {
    Construct(report);
}

void GrPDFReportGenerator::Construct(const GADoc& report) {
    fReportDocument.reset(new GODocument(report, false));
    fReportDocument->EnsureCatalog();
    fReportDocument->SetPageMode(kGrPDFRGUseOutlines);
    GString producer;
    if (const GflFlavorData* flavor = GflFlavorData::GetFlavorData()) producer = flavor->GetApplicationVersionText();
    fReportDocument->SetInfoEntry(GName("Producer"), producer);
    fApplicationText = producer;
    // The holder may be null; then no databases are stored.
    if (GrRDBHolder* databases = GetHolder()) StoreReportDatabases(report, *databases);

    // Both branches create a layout, so fLayout is set once Construct returns. GetLayout,
    // WriteReport and the destructor use it without a null test.
    if (!fLayoutPath.GetString().IsEmpty() && GFileSystem::FileExistsNoThrow(fLayoutPath))
        fLayout.reset(new GrReportLayout(new GPrefFileModule(fLayoutPath, GUnicodeEncoding::Instance()), true));
    else
        fLayout.reset(new GrReportLayout(new GPrefMemoryModule(), true));
    fLayout->ApplyItemLimits(GetLimiter());
}

GrPDFReportGenerator::~GrPDFReportGenerator() {
    // Member destruction would also release the page before fReportDocument, which is declared
    // earlier. Resetting it here puts the release ahead of the layout save too.
    fTemplatePage = nullptr;
    try {
        fLayout->SaveLayout();
    } catch (const GException&) {
        // The report is written; a layout that cannot be completed stays as it was.
    }
}

void GrPDFReportGenerator::Run() {
    // The template page, the chapter state and the page-box groups belong to
    // one run.
    if (fGenerated) throw GException();
    // Set before any work is done, so a run that throws halfway also blocks a second one.
    fGenerated = true;
    const GADoc& report = fReportDocument->GetGADoc();
    if (fSourceDocument.IsValid()) {
        if (fDocumentPath.GetString().IsEmpty()) fDocumentPath = fSourceDocument.PathName();
        // A relative path needs both paths to be absolute and on one volume. In the other cases
        // fRelativeDocumentPath stays empty and WriteReport links by fDocumentPath.
        if (!fReportPath.GetString().IsEmpty() && !fDocumentPath.IsRelative() && !fReportPath.IsRelative() &&
            GrPDFRGSameVolume(fDocumentPath, fReportPath)) {
            try {
                // The base is the folder of the report, not the report itself: for a report at
                // /jobs/out/r.pdf the path is worked out from /jobs/out.
                fRelativeDocumentPath = fDocumentPath.MakeRelative(fReportPath.GetParent());
            } catch (const GException&) {
                // Volumes that differ only in case: links keep the whole path.
                fRelativeDocumentPath = GPathName();
            }
        }
        GODocument checked(fSourceDocument, false);
        StoreFileInfo(report, checked, fDocumentPath, fRelativeDocumentPath);
    }
    GrReportGenerator::Run();
    // Has to follow the base run, because fExtendedEngineFlavor is filled in only when the write
    // cycle of WriteReport ends.
    StoreEngineInfo(report, fExtendedEngineFlavor);
    // Without a template, page 0 is a real page of the report and must stay. With one, the
    // reference is dropped before the page is deleted.
    if (fTemplatePage) {
        fTemplatePage = nullptr;
        fReportDocument->DeletePage(0);
    }
}

void GrPDFReportGenerator::WriteReport() {
    SortItems(nullptr);
    GrReportWriteCycle::Setting setting;
    setting.layoutPath = fLayoutPath;
    if (fSourceDocument.IsValid())
        setting.linkPath = fRelativeDocumentPath.GetString().IsEmpty() ? fDocumentPath : fRelativeDocumentPath;
    // The name shown is that of the source file path when no document is open, else that of the
    // display path, else that of the document's own path. With /jobs/cover.pdf as the display
    // path, the leaf name cover.pdf goes into the text.
    const GPathName& checked = !fSourceDocument.IsValid()               ? fSourceFilePath
                               : fDocumentPath.GetString().IsEmpty() ? fSourceDocument.PathName()
                                                                     : fDocumentPath;
    setting.reportFor = GStringTable::GetString(kGrPDFRGReportFor);
    setting.reportFor.Substitute(checked.GetLeafName());
    setting.generatedBy = GStringTable::GetString(kGrPDFRGGeneratedBy);
    setting.generatedBy.Substitute(fApplicationText);
    setting.applicationText = fApplicationText;
    setting.source = fSourceDocument;
    if (const GflFlavorData* flavor = GflFlavorData::GetFlavorData()) flavor->GetApplicationName(setting.productName);
    GrReportWriteCycle cycle(*this, *this, *fReportDocument, *fLayout, setting);
    // Declared after the cycle, so it is destroyed first and can still read from it. Its
    // destructor also runs when cycle.Run throws: fCycle then never points at a dead cycle, and
    // the template page still reaches the generator.
    struct Keep {
        GrPDFReportGenerator& generator;
        GrReportWriteCycle& cycle;
        ~Keep() {
            generator.fCycle = nullptr;
            if (cycle.HasTemplatePage()) generator.fTemplatePage = cycle.GetTemplatePage();
            generator.fExtendedEngineFlavor = cycle.GetExtendedEngineFlavor();
        }
    } keep{*this, cycle};
    fCycle = &cycle;
    cycle.Run();
}

void GrPDFReportGenerator::EndRecord(const GrReportItem&) {}

// Outside WriteReport fCycle is null and the call does nothing; the overrides below follow the
// same rule.
void GrPDFReportGenerator::BeginItem(const GrReportItem& item, int32_t recordIndex) {
    if (fCycle) fCycle->ColorBeginItem(item, recordIndex);
}

void GrPDFReportGenerator::EndItem(const GrReportItem&) {
    if (fCycle) fCycle->ColorEndItem();
}

void GrPDFReportGenerator::BeginSection(const GString& title) {
    if (fCycle) fCycle->ColorWriteRow(GStringTable::GetString(kGrPDFRGColorSpace), title);
}

void GrPDFReportGenerator::WritePages(const GString& text) {
    if (fCycle) fCycle->ColorWriteRow(GStringTable::GetString(kGrPDFRGPage), text);
}

void GrPDFReportGenerator::WriteLine(const GString& text) {
    if (fCycle) fCycle->ColorWriteLine(text);
}

void GrPDFReportGenerator::WriteRow(const GString& label, const GString& value) {
    if (fCycle) fCycle->ColorWriteRow(label, value);
}

void GrPDFReportGenerator::WriteSwatchRow(const GString& label, const GString& value, GOColorSpaceResource* space) {
    if (fCycle) fCycle->ColorWriteSwatchRow(label, value, space);
}

void GrPDFReportGenerator::SetHelpLink(const GString& link) { GrHelpLink() = link; }
const GString& GrPDFReportGenerator::GetHelpLink() { return GrHelpLink(); }
void GrPDFReportGenerator::SetDefaultTemplate(const GPathName& path) { GrDefaultTemplate() = path; }
const GPathName& GrPDFReportGenerator::GetDefaultTemplate() { return GrDefaultTemplate(); }

void SetDocumentPath(GrPDFReportGenerator& generator, const GPathName& path) { generator.SetDocumentPath(path); }

// Needs to come before Run, which reads the report path to work out the relative link.
void SetReportPath(GrPDFReportGenerator& generator, const GPathName& path) { generator.SetReportPath(path); }
