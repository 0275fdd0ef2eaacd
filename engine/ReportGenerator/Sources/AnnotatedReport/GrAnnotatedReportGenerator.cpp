/*
 * Copies a preflighted PDF to the report path, annotates the copy and saves it, leaving one status
 * behind. Generate calls Prepare, which opens, unlocks and where needed saves the copy in full,
 * and then the inherited Run; WriteReport builds the summary, highlights, layers, actions,
 * bookmarks and note on the copy and makes the last save. The steps share fDocument, the open
 * copy, and fStatus, where zero means nothing has failed so far. fCopyLength has to be read after
 * the full save and before the update is appended. On failure Discard closes the copy and deletes
 * its file.
 */
#include "GrAnnotatedReportGenerator.h"

#include <cmath>

#include "GAArray.h"
#include "GADocSaveParams.h"
#include "GADocSecuritySettings.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAPDFFile.h"
#include "GAutoPtr.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GMatrixBase.h"
#include "GName.h"
#include "GOAnnotPopup.h"
#include "GOAnnotText.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOVChangeConvertColor.h"
#include "GOVChangeImageResolution.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOXObjectResource.h"
#include "GProgressStep.h"
#include "GSharedObject.h"
#include "GStringTable.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GmProfile.h"
#include "GrAnnotatedReportActions.h"
#include "GrAnnotatedReportBookmarks.h"
#include "GrAnnotatedReportHighlights.h"
#include "GrAnnotatedReportLayers.h"
#include "GrAnnotatedReportRecord.h"
#include "GrAnnotatedReportSettings.h"
#include "GrAnnotatedReportSummary.h"
#include "GrRDBHolder.h"
#include "GrReportPrivateData.h"

namespace {

namespace ARS = GrAnnotatedReportSupport;

constexpr int32_t kARGUseOutlines = 1;
constexpr int32_t kARGLockedFlag = 128;
constexpr int32_t kARGSelectAll = 1;
constexpr int32_t kARGConvertToRGB = 513;
// Width and height of the note in page units when the settings' icon gives no usable size.
constexpr double kARGDefaultNoteSide = 20;

// The texts of the note, by engine text number.
constexpr int32_t kARGResultWithProfile = 46007;
constexpr int32_t kARGResult = 46008;
constexpr int32_t kARGNoErrorsOrWarnings = 46020;
constexpr int32_t kARGReportFor = 45030;
constexpr int32_t kARGGeneratedBy = 45031;
constexpr int32_t kARGRunOn = 45033;
constexpr int32_t kARGRunOnBy = 45034;
constexpr int32_t kARGRunOnPoweredBy = 45035;
constexpr int32_t kARGRunOnByPoweredBy = 45036;
constexpr int32_t kARGDateAtTime = 43037;

// The singular text of each count; its plural follows it.
constexpr int32_t kARGCriticalFailure = 46018;
constexpr int32_t kARGError = 46010;
constexpr int32_t kARGNonCriticalFailure = 46016;
constexpr int32_t kARGWarning = 46012;
constexpr int32_t kARGFix = 46014;

// The certify workflow's notifications stay suspended while it lives.
class ARGSuspendedNotifications {
public:
    ARGSuspendedNotifications() : fWorkflow(GetCertifyWorkflow()) {
        if (fWorkflow) fWorkflow->SuspendNotifications(false);
    }
    // This also runs while an exception unwinds, so a save that throws still gets the closing
    // call.
    ~ARGSuspendedNotifications() {
        if (fWorkflow) fWorkflow->SuspendNotifications(true);
    }
    // A copy would make the closing call a second time for one opening call.
    ARGSuspendedNotifications(const ARGSuspendedNotifications&) = delete;
    ARGSuspendedNotifications& operator=(const ARGSuspendedNotifications&) = delete;

private:
    GcwCertifyWorkflowInterface* fWorkflow;
};

GString ARGText(int32_t id) { return GStringTable::GetString(id); }

}  // namespace

// The settings must not be null, as they are read at once. Their report password is a starting
// value that SetReportPassword can replace before Generate. The file system is not touched until
// OpenCopy.
GrAnnotatedReportGenerator::GrAnnotatedReportGenerator(GrRDBHolder* holder, const GADoc& source,
                                                       const GPathName& copyPath,
                                                       GrAnnotatedReportSettings* settings, bool ownsSettings,
                                                       bool skipInitialSave)
    : GrReportGenerator(holder),
      fSource(source),
      fCopyPath(copyPath),
      fSkipInitialSave(skipInitialSave),
      fOwnsSettings(ownsSettings),
      fSettings(settings) {
    fReportPassword = fSettings->ReportPassword();
    fSettings->ApplyItemLimits(GetLimiter());
}

GrAnnotatedReportGenerator::~GrAnnotatedReportGenerator() {
    // The flush comes before the settings may be deleted, and its failure is caught because an
    // exception leaving a destructor would end the program.
    try {
        fSettings->Flush();
    } catch (const GException&) {
        // The layout stays as it was.
    }
    if (fOwnsSettings) delete fSettings;
    // fStatus starts as kNotPrepared, so a copy opened through CopyLacksRights without a later
    // Generate is removed here too. After a failed Generate fDocument is already null, and Discard
    // at most retries the deletion of a copy that could not be opened.
    if (fStatus != kWritten) {
        Discard();
    } else if (fOwnsDocument) {
        delete fDocument;
    }
    fDocument = nullptr;
}

GADoc GrAnnotatedReportGenerator::GetCopyDocument() const { return fDocument ? fDocument->GetGADoc() : GADoc(); }

// Both conditions count: an empty password leaves the security alone even when the settings ask
// for a change.
bool GrAnnotatedReportGenerator::Protects() const {
    return !fReportPassword.IsEmpty() && fSettings->ChangeSecurity();
}

void GrAnnotatedReportGenerator::Discard() {
    // Worked out before fDocument is cleared. When no copy was attempted, a file that already lies
    // at the report path is left alone.
    const bool copyTried = fDocument || fOpenError != 0;
    // The document is closed before its file is deleted, since some platforms refuse to delete an
    // open file.
    if (fDocument && fOwnsDocument) delete fDocument;
    fDocument = nullptr;
    // A copy that could not be opened is as much a failure's leftover as one
    // that could.
    if (copyTried) GFileSystem::DeleteNoThrow(fCopyPath);
}

// The three progress shares, 0.15, 0.8 and 0.05, add up to 1; a new step has to take its share
// from them.
void GrAnnotatedReportGenerator::Generate() {
    {
        GProgressStep step(0.15);
        // Success from Prepare is 0, the value of kWritten, so the status already reads as written
        // before the report is built. Later failures must overwrite it. An exception from Prepare
        // leaves the initial kNotPrepared, and the destructor then cleans up.
        fStatus = Prepare();
    }
    {
        GProgressStep step(0.8);
        if (fStatus == kWritten) {
            try {
                Run();
            } catch (...) {
                // An engine failure while the report is built leaves no copy.
                fStatus = kNotPrepared;
                Discard();
                throw;
            }
        }
    }
    GProgressStep step(0.05);
    // Catches the failures told by status instead of by exception: those of Prepare, and a failed
    // last save in WriteReport.
    if (fStatus != kWritten) Discard();
}

int32_t GrAnnotatedReportGenerator::Prepare() {
    {
        GProgressStep step(0.5);
        const int32_t prepared = PrepareCopy();
        if (prepared != 0) return prepared;
    }
    GProgressStep step(0.5);
    const GADoc& copy = fDocument->GetGADoc();
    // The records are made after PrepareCopy, so in a report that is not viewing-only they belong
    // to the appended update and not to the full save before it.
    ARS::RecordVersion(copy);
    if (Protects()) ARS::RecordSecurity(copy, fSettings->Security());
    if (!fSettings->ViewingOnly()) {
        ARS::RecordRestoreEntries(copy);
        GAPDFFile* file = copy.GetPDFFile();
        // Measured after the possible full save, because the last save needs the length of exactly
        // the file it appends to. It is -1 when the copy has no file object.
        fCopyLength = file ? file->GetLength() : -1;
    }
    fDocument->SetPageMode(kARGUseOutlines);
    try {
        if (GrRDBHolder* holder = GetHolder()) StoreReportDatabases(copy, *holder);
    } catch (const GException&) {
        // The report goes on without its databases.
    }
    return 0;
}

int32_t GrAnnotatedReportGenerator::OpenCopy() {
    // The first outcome is kept, success or failure, so CopyLacksRights followed by Generate
    // copies the file once and does not retry a failed open.
    if (fDocument || fOpenError != 0) return fOpenError;
    try {
        GFileSystem::CopyFile(fSource.PathName(), fCopyPath, true, false);
        GFileSystem::SetAttributes(fCopyPath, GFileSystem::kAttributeReadOnly, false, true);
        fDocument = new GODocument(fCopyPath);
        fOwnsDocument = true;
        // A file without a catalog is no document to annotate.
        GADict catalog;
        fDocument->GetGADoc().GetCatalog(catalog);
    } catch (const GException&) {
        // If the constructor threw, fDocument is still null and the delete does nothing; if
        // reading the catalog threw, this closes the opened copy. The file itself stays until
        // Discard, which recognises the attempt by fOpenError.
        delete fDocument;
        fDocument = nullptr;
        fOpenError = kCannotOpen;
    }
    return fOpenError;
}

// A permission value of -1 counts as full access and ends the check, even for a protected report.
// With anything less, a protected report lacks rights whatever the bits say, and another one needs
// both the modify and the annotate bit.
bool GrAnnotatedReportGenerator::LacksRights() const {
    const int32_t granted = fDocument->GetGrantedPermissions();
    if (granted == -1) return false;
    return Protects() || (granted & GODocument::kModifyPermission) == 0 ||
           (granted & GODocument::kAnnotatePermission) == 0;
}

// The open password is not tried here, so the answer can be true for a copy that Generate later
// unlocks.
bool GrAnnotatedReportGenerator::CopyLacksRights() {
    if (OpenCopy() != 0) return false;
    return LacksRights();
}

int32_t GrAnnotatedReportGenerator::PrepareCopy() {
    if (OpenCopy() != 0) return fOpenError;
    if (LacksRights()) {
        try {
            fDocument->ApplyPassword(fOpenPassword);
        } catch (const GException&) {
            // The copy stays as it was.
        }
        // Asked again instead of trusting the call above: a password that was refused and one that
        // opens the copy with too few rights both end here as kNoRights.
        if (LacksRights()) return kNoRights;
    }
    // A viewing-only copy needs no full save now, because WriteReport saves it in full at the end.
    if (fSettings->ViewingOnly()) return 0;
    const GADoc& copy = fDocument->GetGADoc();
    // A file rebuilt by the recovery scan is saved in full whatever the
    // save asks for: saved now, the unannotated length is that of the file
    // the update is appended to.
    if (!Protects() && !fDocument->NeedsRepair()) {
        // In this branch a certified copy goes on to the full save when it has more than one
        // revision and the settings ask for that save. With a single revision it is left as it is,
        // and fSkipInitialSave is not consulted.
        if (ARS::IsCertified(copy)) {
            GTable<int64_t> revisions;
            copy.GetRevisionOffsets(revisions);
            if (revisions.Count() <= 1 ||
                fSettings->CertifiedReportSave() != GrAnnotatedReportSettings::kCertifiedFullSave)
                return 0;
        } else if (fSkipInitialSave) {
            return 0;
        }
    }
    // A protected report gets here whatever the other settings say: this save puts the password
    // on, and the later update is appended to the file already protected.
    return SaveCopy(true);
}

// Returns 0 or kSaveFailed, both valid as a Status. Pass true when the copy is to be edited
// further, as PrepareCopy does; the save that ends a viewing-only report passes false.
int32_t GrAnnotatedReportGenerator::SaveCopy(bool reUnlock) {
    try {
        ARGSuspendedNotifications suspended;
        GADocSaveParams params(0);
        if (Protects()) {
            params.SetOwnerPassword(fReportPassword);
            if (fSettings->Security() == GrAnnotatedReportSettings::kLowResolutionPrintingAllowed)
                params.SetSecuritySettings(GADocSecuritySettings(2, 6, 2, 2, 2));
            else
                params.SetSecuritySettings(GADocSecuritySettings(2, 1, 3, 2, 2));
            fDocument->Save(params);
            // Replaced only once the save has succeeded, since from then on the report password is
            // the one that opens the copy. The unlocking below relies on it.
            fOpenPassword = fReportPassword;
        } else {
            fDocument->Save(params);
        }
    } catch (const GException&) {
        return kSaveFailed;
    }
    if (reUnlock) {
        try {
            fDocument->ApplyPassword(fOpenPassword);
        } catch (const GException&) {
            // A copy saved without security needs none.
        }
    }
    return 0;
}

void GrAnnotatedReportGenerator::WriteReport() {
    const GADoc& copy = fDocument->GetGADoc();
    // The preflighted document is opened beside the copy, for the file information and the
    // summary; the edits go to the copy.
    GODocument checked(fSource, false);
    StoreFileInfo(copy, checked, fDocumentPath, GPathName());
    GProgressStep whole(1.0);
    {
        GProgressStep step(0.05);
        SortItems(nullptr);
    }
    {
        GProgressStep step(0.05);
        if (ARS::IsCertified(copy)) {
            if (!fSettings->ViewingOnly() && !fSettings->PreventArchiveVarnetWFHistory())
                ARS::ArchiveHistory(*fDocument);
            GetCertifyWorkflow()->RemoveCertification(copy);
        }
        // Done before the highlights and the note exist, so neither resampling nor colour
        // conversion touches them.
        if (fSettings->ViewingOnly()) ConvertViewingOnlyCopy();
    }
    {
        GProgressStep step(0.85);
        // These objects hold pointers to the ones declared before them, from the summary down to
        // the bookmarks. Keep the order of declaration: destruction runs in reverse, so no object
        // outlives one it points to.
        GrAnnotatedReportSummary summary(&checked, GetHolder() ? GetHolder()->GetCurrent(false) : nullptr,
                                         GetItems());
        GrAnnotatedReportHighlights highlights(fDocument, &summary, fSettings->TransparencyColor());
        GrAnnotatedReportLayers layers(fDocument, &highlights);
        GrAnnotatedReportActions actions(fDocument, &layers);
        GrAnnotatedReportBookmarks bookmarks(fDocument, summary.GetItems(), &actions);
        bookmarks.AddDocumentBookmarks();
        bookmarks.AddStopHighlighting();
        if (fSettings->MustAddURI()) bookmarks.AddWebLink(fSettings->URIDescription(), fSettings->URI());
        bookmarks.AddView(fSettings->BookmarksView());
        if (fSettings->AddSummaryAnnotation()) AddSummaryNote(summary);
        // Needs the summary, so it has to stay inside this block.
        StoreEngineInfo(copy, summary.GetExtendedEngineFlavor());
    }
    GProgressStep step(0.05);
    if (fSettings->ViewingOnly()) {
        // No update is appended here, so fCopyLength stays unused at -1.
        fStatus = SaveCopy(false);
        return;
    }
    try {
        ARGSuspendedNotifications suspended;
        ARS::SaveWithStamp(copy, fCopyLength);
    } catch (const GException&) {
        fStatus = kSaveFailed;
    }
}

void GrAnnotatedReportGenerator::ConvertViewingOnlyCopy() {
    const bool resample = fSettings->MustResample();
    const bool toRGB = fSettings->MustConvertToRGB();
    // Without this return a program holding nothing but the selection would be run over the whole
    // document.
    if (!resample && !toRGB) return;
    GOVTable program;
    program.Append(new GOVSelectOperator(kARGSelectAll));
    if (resample)
        program.Append(new GOVChangeImageResolution(fSettings->ResampleMethod(), fSettings->NewDPI(),
                                                    fSettings->ThresholdEnabled() ? 1 : 0, fSettings->Threshold()));
    if (toRGB) program.Append(new GOVChangeConvertColor(kARGConvertToRGB));
    GOVDefaultActor().Run(fDocument, program, GOVScope(GOVScope::kEveryPage));
}

// Kinds with a count of zero or less are left out, and the separator goes in only before a later
// entry. With 2 critical failures, no errors and 1 fix, the loop writes the first text, skips
// three kinds, then adds ", " and the fix text.
GString GrAnnotatedReportGenerator::CountsText(int32_t criticalFailures, int32_t errors, int32_t nonCriticalFailures,
                                               int32_t warnings, int32_t fixes) {
    const struct {
        int32_t count;
        int32_t singular;
    } counts[] = {{criticalFailures, kARGCriticalFailure},
                  {errors, kARGError},
                  {nonCriticalFailures, kARGNonCriticalFailure},
                  {warnings, kARGWarning},
                  {fixes, kARGFix}};
    GString text;
    for (const auto& entry : counts) {
        if (entry.count <= 0) continue;
        if (!text.IsEmpty()) text += GString(", ");
        text += GrAnnotatedReportCountText(entry.count, entry.singular);
    }
    return text.IsEmpty() ? ARGText(kARGNoErrorsOrWarnings) : text;
}

GString GrAnnotatedReportGenerator::NoteText(const GrAnnotatedReportSummary& summary) const {
    // Sign-offs are counted as warnings: 3 warnings and 2 sign-offs show as 5 warnings.
    const GString counts =
        CountsText(summary.GetCriticalFailures(), summary.GetErrors(), summary.GetNonCriticalFailures(),
                   summary.GetWarnings() + summary.GetSignOffs(), summary.GetFixes());
    GString text;
    if (GmProfile* profile = GetProfile()) {
        GString name;
        profile->GetName(name);
        text = ARGText(kARGResultWithProfile);
        text.Substitute(name, counts);
    } else {
        text = ARGText(kARGResult);
        text.Substitute(counts);
    }
    text += GString("\n\n");
    // Without a valid source the file name and run lines are dropped, and the note goes from the
    // counts straight to the generating application.
    if (fSource.IsValid()) {
        GString reportFor = ARGText(kARGReportFor);
        reportFor.Substitute((fDocumentPath.GetString().IsEmpty() ? fSource.PathName() : fDocumentPath).GetLeafName());
        text += reportFor;
        text += GString("\n");
        GString when = summary.GetRunDate();
        if (!summary.GetRunTime().IsEmpty()) {
            when = ARGText(kARGDateAtTime);
            when.Substitute(summary.GetRunDate(), summary.GetRunTime());
        }
        const GString& host = summary.GetHostApplication();
        const GString& engine = summary.GetEngineFlavor();
        GString line;
        // Host and engine are each optional, so there is one text for each of the four
        // combinations, and no text is left with an unfilled place.
        if (!host.IsEmpty() && !engine.IsEmpty()) {
            line = ARGText(kARGRunOnByPoweredBy);
            line.Substitute(when, host, engine);
        } else if (!engine.IsEmpty()) {
            line = ARGText(kARGRunOnPoweredBy);
            line.Substitute(when, engine);
        } else if (!host.IsEmpty()) {
            line = ARGText(kARGRunOnBy);
            line.Substitute(when, host);
        } else {
            line = ARGText(kARGRunOn);
            line.Substitute(when);
        }
        text += line;
        text += GString("\n");
    }
    GString application;
    ReportingApplicationText(application);
    GString generated = ARGText(kARGGeneratedBy);
    generated.Substitute(application);
    text += generated;
    return text;
}

void GrAnnotatedReportGenerator::AddSummaryNote(const GrAnnotatedReportSummary& summary) {
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
    GAutoPtr<GOContentObject> icon = fSettings->GetSummaryIcon(*fDocument);
    // A second view of the object that icon owns. It is null when there is no icon or the icon is
    // no element; the note then gets the default size and no appearance of its own.
    auto* element = dynamic_cast<GOElement*>(icon.Get());
    double w = kARGDefaultNoteSide;
    double h = kARGDefaultNoteSide;
    if (element) {
        GRectBase<double> box;
        element->GetBoundingBox(box);
        const double iw = box.right - box.left;
        const double ih = box.top - box.bottom;
        // An icon without a finite, non-empty box gives no size: the note
        // is drawn without it.
        if (std::isfinite(iw) && std::isfinite(ih) && iw > 0 && ih > 0) {
            w = iw;
            h = ih;
        } else {
            element = nullptr;
        }
    }
    const double left = media.left + 10;
    const double top = media.top - 20;
    // For a media box of 0, 0, 612, 792 and the default side of 20, left is 10 and top 772. The
    // note then covers 10, 752 to 30, 772, and the popup 40, 622 to 330, 772.
    const GRectBase<double> noteRect(left, top - h, left + w, top);
    const GRectBase<double> popupRect(left + w + 10, top - 150, left + w + 300, top);
    // Leaves before any dictionary is made, so a page with an unusable media box gets no
    // half-built note.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(popupRect.right)) return;

    const GADoc& doc = fDocument->GetGADoc();
    GADict note = MakeAnnotationDict(doc, "Text", noteRect);
    GADict popup = MakeAnnotationDict(doc, "Popup", popupRect);
    // Note and popup refer to each other, which works because MakeAnnotationDict makes them
    // indirect objects.
    note.Put(GName("Popup"), popup);
    popup.Put(GName("Parent"), note);
    note.Put(GName("ZQRN:AnnotatedReport"), GAName(doc, GBuffer("SummaryAnnotation"), kGADirect));
    popup.Put(GName("ZQRN:AnnotatedReport"), GAName(doc, GBuffer("SummaryAnnotationPopup"), kGADirect));

    GOAnnotText text(note);
    text.SetIconName(GBuffer("Comment"));
    text.SetOpen(fSettings->InitiallyOpenSummaryAnnotation());
    text.SetContents(NoteText(summary));
    // Yellow is the starting value handed to Get. Three components make the entry an RGB colour in
    // PDF.
    double red = 1, green = 1, blue = 0;
    fSettings->SummaryAnnotationColor().Get(red, green, blue);
    GAArray colour(doc, kGADirect);
    for (double component : {red, green, blue}) colour.Append(GANumber(doc, component, kGADirect));
    note.Put(GName("C"), colour);
    text.SetAnnotFlags(kARGLockedFlag);
    if (element) {
        // The icon is drawn in the unit square, as an image is.
        element->SetMatrix(GMatrixBase<double>(w, 0, 0, h, noteRect.left, noteRect.bottom));
        GOContextScope scope(fDocument);
        GOForm form(doc, noteRect);
        // The form's content takes over the icon here; element still points to it but is not used
        // afterwards.
        form.GetContent()->Append(icon.Release());
        form.WriteContent(true);
        GADict appearance(doc, kGAIndirect);
        appearance.Put(GName("N"), form.GetResource()->GetObject());
        // The pressed state shares the normal form, so the note looks the same while it is
        // clicked.
        appearance.Put(GName("D"), form.GetResource()->GetObject());
        note.Put(GName("AP"), appearance);
    }
    GOAnnotPopup(popup).SetOpen(true);

    // Added last, when the dictionaries are complete, as the annotation objects are created from
    // them.
    page->AddAnnotation(GOObjectFactory::GetInstance()->CreateAnnotation(note));
    page->AddAnnotation(GOObjectFactory::GetInstance()->CreateAnnotation(popup));
}
