/*
 * Adds pages to a document in one pass and marks them as last added. The settings live in fields
 * that are mirrored in a parameter table and can be written to and read from a stored dictionary,
 * with a source PDF embedded as a stream. AddDocument turns the chosen places into zero-based
 * indexes, works out how many pages are due, then inserts them one at a time while correcting for
 * the pages already put in. It relies on PrepareRun having emptied the list of added pages and on
 * SetUpMessages having made the two report configurations. BeginPage later uses that list to
 * recognise the new pages and mark them again.
 */
#include "GOVAddPages.h"

#include <memory>
#include <type_traits>
#include <vector>

#include "GADict.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GFileFormat.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GInStream.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOSimpleException.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSetLastAdded.h"
#include "GOValueDict.h"
#include "GProgressStep.h"
#include "GStringTable.h"
#include "GValue.h"
#include "ShiftRange.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVAddPagesName = 405149;
constexpr uint32_t kGOVAddPagesCertify = 4;
constexpr int32_t kGOVAddPagesNoValidPDF = 473461;
constexpr int32_t kGOVAddPagesNoLocations = 473462;
constexpr int32_t kGOVAddPagesNoPagesInRange = 473463;
constexpr int32_t kGOVAddPagesCopiedOne = 4310593;
constexpr int32_t kGOVAddPagesCopiedSeveral = 4310592;
constexpr int32_t kGOVAddPagesBlankOne = 4310595;
constexpr int32_t kGOVAddPagesBlankSeveral = 4310594;
constexpr int32_t kGOVAddPagesAtEndOne = 4309513;
constexpr int32_t kGOVAddPagesAtEndSeveral = 4309512;
constexpr int32_t kGOVAddPagesSummaryOne = 405120;
constexpr int32_t kGOVAddPagesSummarySeveral = 405119;
constexpr int32_t kGOVAddPagesFixed = 301000;
constexpr int32_t kGOVAddPagesCountField = 20;
// An insertion the document cannot take.
constexpr int32_t kGOVAddPagesInsertFailed = 1119003;
constexpr int32_t kGOVAddPagesHeadBytes = 4096;
const char* const kGOVAddPagesTemplate = "AddPages_XXXXXXXX.pdf";

bool GOVAddPagesContains(const GBuffer& text, const char* what, int32_t from = 0) {
    return text.Find(GBuffer(what), from) >= 0;
}

// "%PDF-" in the head, or a PostScript header line that names PDF.
bool GOVAddPagesLooksLikePDF(const GPathName& path) {
    // The library's own test comes first; the manual scan below is only a fallback for files it
    // turns down.
    if (GFileFormat::TestFile(path, kFileFormatPDF)) return true;
    GBuffer head;
    GFileInStream in(path);
    GBuffer chunk;
    // One Read may deliver fewer bytes than asked for, so the head is collected until it is full
    // or the input ends.
    while (head.Length() < kGOVAddPagesHeadBytes) {
        const int32_t got = in.Read(chunk, kGOVAddPagesHeadBytes - head.Length());
        if (got <= 0) break;
        head.Append(chunk);
    }
    const int32_t header = head.Find(GBuffer("%!PS-Adobe"));
    if (header < 0) return false;
    static const uint8_t kLineEnds[] = {'\r', '\n'};
    // Cutting at the end of the header line keeps a "PDF" further down, in ordinary PostScript
    // text, from counting. "%!PS-Adobe-3.0 PDF-1.4" passes; "%!PS-Adobe-3.0" followed by a line
    // that mentions PDF does not.
    const int32_t lineEnd = head.FindFirstOf(kLineEnds, 2, header);
    if (lineEnd >= 0) head.SetLength(lineEnd);
    return GOVAddPagesContains(head, "PDF", header);
}

// The range's members between first and last.
GRangeSet GOVAddPagesWithin(const GRangeSet& range, int32_t first, int32_t last) {
    // Pages 3-9 limited to 1..5 give 3-5. A last below first, as for a document without pages,
    // gives an empty set instead of a reversed range.
    GRangeSet out;
    if (last < first) return out;
    GRangeSet all;
    all.AddRange(first, last);
    range.Intersect(all, out);
    return out;
}

// Lets the copying loop in AddDocument start again at the lowest source page.
int32_t GOVAddPagesFirst(const GRangeSet& range) {
    int32_t low = -1, high = -1;
    range.Bounds(low, high);
    return low;
}
}  // namespace

// --- source file ---

GOVAddPages::SourceFile::SourceFile(const GPathName& path) : fPath(path) { Probe(); }

// Probe runs only after a complete copy, so each early return leaves fValid false and the object
// counts as no valid PDF. fTemporary is set from the start, which makes the destructor responsible
// for whatever file fPath names.
GOVAddPages::SourceFile::SourceFile(const GAStream& stored) : fTemporary(true) {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    if (folder.GetString().IsEmpty() || !GFileSystem::FolderExistsNoThrow(folder)) return;
    try {
        GFileSystem::MakeUniqueFileName(GPathName(folder, GPathName(kGOVAddPagesTemplate)), fPath, nullptr, false);
    } catch (...) {
        // With the path emptied, DropTemporary has nothing to delete, so a name that was never
        // successfully claimed is left alone.
        fPath = GPathName();
        return;
    }
    bool written = false;
    try {
        // The file is the private one just made (0600); it is written in
        // place and never grows past the limit.
        GFileOutStream out(fPath, true);
        std::unique_ptr<GInStream> in(stored.GetInStream(true));
        int64_t total = 0;
        GBuffer chunk;
        // Set only once both streams have been opened; an exception before or after this point
        // ends with false.
        written = true;
        while (in) {
            const int32_t got = in->Read(chunk, 1 << 16);
            if (got <= 0) break;
            total += got;
            // Checked before the write, so the chunk that would cross the limit never reaches the
            // disk. The count is of decoded bytes, which a small compressed stream can exceed by
            // far.
            if (total > kMaxSourceBytes) {
                written = false;
                break;
            }
            out.Write(chunk);
        }
        // A stored object that yields no input stream skips the loop and must not pass as a
        // finished copy.
        written = written && in;
    } catch (...) {
        written = false;
    }
    // Both streams are local to the try block and are destroyed by now, so the file is closed
    // before it is deleted or probed.
    if (!written) {
        DropTemporary();
        return;
    }
    Probe();
}

GOVAddPages::SourceFile::~SourceFile() { DropTemporary(); }

// A user's own file has fTemporary false and is never deleted here. After a failed copy the
// destructor calls this a second time, and the existence check covers the file already being gone.
void GOVAddPages::SourceFile::DropTemporary() {
    if (fTemporary && !fPath.GetString().IsEmpty() && GFileSystem::FileExistsNoThrow(fPath))
        GFileSystem::DeleteNoThrow(fPath);
}

// Validity needs three things: the file exists, its head looks like a PDF, and it opens with at
// least one page. Exceptions while opening become "not valid", so constructors can call this
// without a handler. The result is a snapshot; AddDocument opens the file again and takes its own
// page count.
void GOVAddPages::SourceFile::Probe() {
    fValid = false;
    fPageCount = -1;
    if (fPath.GetString().IsEmpty() || !GFileSystem::FileExistsNoThrow(fPath)) return;
    try {
        if (!GOVAddPagesLooksLikePDF(fPath)) return;
        GODocument document(fPath);
        fPageCount = document.GetPageCount();
        fValid = fPageCount > 0;
    } catch (...) {
        fValid = false;
    }
}

// --- the action ---

GOVAddPages::GOVAddPages(int32_t compareOperator, int32_t numberOfPages)
    : fNumOfPages(numberOfPages), fCompareOperator(compareOperator) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAddPagesCertify);
    // Must follow the member initialisers, because the table receives the field values as they are
    // at this moment.
    PublishParameters();
}

GOVAddPages::GOVAddPages(const GOVAddPages& other)
    : GOVDefaultAdd(other),
      fNumOfPages(other.fNumOfPages),
      fCompareOperator(other.fCompareOperator),
      fHasStopCondition(other.fHasStopCondition),
      fExactNumber(other.fExactNumber),
      fBeforePages(other.fBeforePages),
      fBeforePagesRange(other.fBeforePagesRange),
      fAfterPages(other.fAfterPages),
      fAfterPagesRange(other.fAfterPagesRange),
      fBeforeLastPage(other.fBeforeLastPage),
      fAfterLastPage(other.fAfterLastPage),
      fInsertFromDocument(other.fInsertFromDocument),
      fSourceFileName(other.fSourceFileName),
      fSourceFileAllPages(other.fSourceFileAllPages),
      fSourceFilePageRange(other.fSourceFilePageRange),
      fSource(other.fSource),
      fSingular(other.fSingular),
      fPlural(other.fPlural) {
    // The table is filled from the copied fields. The configuration pointers copied above are
    // shared, not duplicated, until PrepareRun resets them.
    PublishParameters();
}

GOVAddPages::~GOVAddPages() = default;

// The prototype asks for at least 1 page after the last page, which a document with pages already
// has, so it adds nothing until its settings are changed.
void GOVAddPages::Register() { GOVRegistry::RegisterPrototype(new GOVAddPages(kUntil, 1)); }

void GOVAddPages::GetName(GString& out) const { GStringTable::GetString(kGOVAddPagesName, out); }

void GOVAddPages::GetDescription(GString& out) const { GStringTable::GetString(kGOVAddPagesName, out); }

std::string GOVAddPages::DescribeArguments() const {
    return "(" + std::to_string(fCompareOperator) + ", " + std::to_string(fNumOfPages) + ")";
}

// The file is probed here, but a bad one is still kept with fInsertFromDocument at 1, so that
// IsReady can refuse it with a message instead of blank pages being inserted silently.
void GOVAddPages::SetSourceFile(const GPathName& path, bool allPages, const GRangeSet& pageRange) {
    fSource = path.GetString().IsEmpty() ? GSharedObject<SourceFile>() : GSharedObject<SourceFile>(new SourceFile(path));
    fInsertFromDocument = fSource ? 1 : 0;
    fSourceFileName = path.GetString();
    fSourceFileAllPages = allPages;
    fSourceFilePageRange = pageRange;
    UpdateParameters();
}

// These values double as the meaning of a version 1 record: what such a record leaves out is taken
// from here when it is loaded. They have to agree with IsPlainForm.
void GOVAddPages::ResetParameters() {
    fNumOfPages = 1;
    fCompareOperator = kUntil;
    fHasStopCondition = 1;
    fExactNumber = 1;
    fBeforePages = false;
    fBeforePagesRange.Clear();
    fAfterPages = false;
    fAfterPagesRange.Clear();
    fBeforeLastPage = false;
    fAfterLastPage = true;
    fInsertFromDocument = 0;
    fSourceFileName = GString();
    fSourceFileAllPages = true;
    fSourceFilePageRange.Clear();
    fSource = GSharedObject<SourceFile>();
}

bool GOVAddPages::IsReady(GString& message) {
    if (fInsertFromDocument == 1) {
        if (!fSource || fSource->GetPath().GetString().IsEmpty() ||
            !GFileSystem::FileExistsNoThrow(fSource->GetPath()) || !fSource->IsValid()) {
            GStringTable::GetString(kGOVAddPagesNoValidPDF, message);
            return false;
        }
        // Only the overlap with the real pages counts. For a 5-page source, 4-9 is accepted and
        // will copy pages 4 and 5, while 7-9 is refused.
        if (!fSourceFileAllPages &&
            GOVAddPagesWithin(fSourceFilePageRange, 1, fSource->GetPageCount()).RangeCount() == 0) {
            GStringTable::GetString(kGOVAddPagesNoPagesInRange, message);
            return false;
        }
    }
    const bool anyPlace = fBeforePages || fAfterPages || fBeforeLastPage || fAfterLastPage;
    // A switched-on before or after place with an empty range is refused even if another place is
    // set.
    if (!anyPlace || (fBeforePages && fBeforePagesRange.RangeCount() == 0) ||
        (fAfterPages && fAfterPagesRange.RangeCount() == 0)) {
        GStringTable::GetString(kGOVAddPagesNoLocations, message);
        return false;
    }
    return true;
}

void GOVAddPages::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    // Marks left by earlier actions go before this one marks its pages.
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, Clone());
}

// True when keys 1 and 2 together with the defaults of ResetParameters reproduce what a run would
// do. A new setting that affects such a run has to be tested here too, or it would be lost on
// saving.
bool GOVAddPages::IsPlainForm() const {
    return fHasStopCondition == 1 && fAfterLastPage && !fBeforeLastPage && !fBeforePages && !fAfterPages &&
           fInsertFromDocument == 0 && !fSource;
}

// The plain form is written as version 1 with two keys; other settings need version 2. The version
// is recorded last, under kKeyVersions, and tells LoadParameters which keys to expect.
void GOVAddPages::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fNumOfPages);
    stored.PutLong(2, fCompareOperator);
    const int32_t version = IsPlainForm() ? 1 : 2;
    if (version == 2) {
        stored.PutLong(3, fHasStopCondition);
        stored.PutLong(4, fExactNumber);
        stored.PutBool(5, fBeforeLastPage);
        stored.PutBool(6, fAfterLastPage);
        stored.PutBool(7, fBeforePages);
        stored.PutRange(8, fBeforePagesRange);
        stored.PutBool(9, fAfterPages);
        stored.PutRange(10, fAfterPagesRange);
        stored.PutLong(11, fInsertFromDocument);
        // The bytes of the source PDF are deflated into an indirect stream of the document that
        // owns the dictionary, so loading does not depend on the original path.
        if (fInsertFromDocument == 1 && fSource && !fSource->GetPath().GetString().IsEmpty()) {
            GFileInStream source(fSource->GetPath());
            GTable<GAFilter> filters;
            filters.Append(GAFlateFilter(1, 1, 1, 8));
            const GADict dict(stored.GetDoc(), kGADirect);
            stored.PutObject(12, GAStream(stored.GetDoc(), dict, source, filters, kGAIndirect));
        } else {
            // The dictionary may hold a stream from an earlier save; without this it would come
            // back as the source on loading.
            stored.Remove(12);
        }
        stored.PutString(13, fSourceFileName);
        stored.PutBool(14, fSourceFileAllPages);
        stored.PutRange(15, fSourceFilePageRange);
    }
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(kKeyVersions, versions);
}

void GOVAddPages::LoadParameters(const GOValueDict& stored) {
    ResetParameters();
    const int32_t version = GetStoredVersion(stored);
    // A record newer than this class understands is not read in part: the action keeps its
    // defaults, and the table is brought in line with them.
    if (version > GetVersion()) {
        UpdateParameters();
        return;
    }
    if (version != 1) {
        stored.GetLong(3, fHasStopCondition);
        stored.GetLong(4, fExactNumber);
        stored.GetBool(5, fBeforeLastPage);
        stored.GetBool(6, fAfterLastPage);
        stored.GetBool(7, fBeforePages);
        stored.GetRange(8, fBeforePagesRange);
        stored.GetBool(9, fAfterPages);
        stored.GetRange(10, fAfterPagesRange);
        stored.GetLong(11, fInsertFromDocument);
        GAObject object;
        // The stream is unpacked to a private file at once. Without a usable stream fSource stays
        // null, and if key 11 asks for copying, IsReady then refuses to run.
        if (stored.GetObject(12, object) && object.IsValid() && object.GetType() == kGAStream) {
            fSource = GSharedObject<SourceFile>(new SourceFile(GAStream(object)));
            stored.GetString(13, fSourceFileName);
        }
        stored.GetBool(14, fSourceFileAllPages);
        stored.GetRange(15, fSourceFilePageRange);
    }
    // These two keys are common to both versions.
    stored.GetLong(1, fNumOfPages);
    stored.GetLong(2, fCompareOperator);
    UpdateParameters();
}

// One list serves both publishing and updating, so the two cannot drift apart. The integer flags
// fHasStopCondition and fInsertFromDocument are published as booleans, which is why
// ApplyParameters reads them back through a separate helper.
#define OV_ADD_PAGES_PARAMETERS(Put)                                                     \
    Put(GBuffer("NumOfPages"), GValue(fNumOfPages));                                     \
    Put(GBuffer("CompareOperator"), GValue(fCompareOperator));                           \
    Put(GBuffer("HasStopCondition"), GValue(fHasStopCondition == 1));                    \
    Put(GBuffer("ExactNumber"), GValue(fExactNumber));                                   \
    Put(GBuffer("BeforePages"), GValue(fBeforePages));                                   \
    Put(GBuffer("BeforePagesRange"), GValue(fBeforePagesRange));                         \
    Put(GBuffer("AfterPages"), GValue(fAfterPages));                                     \
    Put(GBuffer("AfterPagesRange"), GValue(fAfterPagesRange));                           \
    Put(GBuffer("BeforeLastPage"), GValue(fBeforeLastPage));                             \
    Put(GBuffer("AfterLastPage"), GValue(fAfterLastPage));                               \
    Put(GBuffer("InsertFromDocument"), GValue(fInsertFromDocument == 1));                \
    Put(GBuffer("SourceFile"), GValue(fSource ? fSource->GetPath() : GPathName()));      \
    Put(GBuffer("SourceFileName"), GValue(fSourceFileName));                             \
    Put(GBuffer("SourceFileAllPages"), GValue(fSourceFileAllPages));                     \
    Put(GBuffer("SourceFilePageRange"), GValue(fSourceFilePageRange));

void GOVAddPages::PublishParameters() {
    auto put = [this](const GBuffer& name, const GValue& value) { SetParameter(name, value); };
    OV_ADD_PAGES_PARAMETERS(put)
}

void GOVAddPages::UpdateParameters() {
    auto put = [this](const GBuffer& name, const GValue& value) { ReplaceParameter(name, value); };
    OV_ADD_PAGES_PARAMETERS(put)
}

#undef OV_ADD_PAGES_PARAMETERS

// Carries edited table values back into the fields. A parameter that is missing or of another type
// leaves its field unchanged.
void GOVAddPages::ApplyParameters() {
    // The expected type follows from the field itself, so a field's declared type must match the
    // type published for it.
    auto read = [this](const char* name, auto& field) {
        const GValue* value = FindParameter(GBuffer(name));
        using Field = std::decay_t<decltype(field)>;
        if (value && value->GetType() == GValueTypeOf<Field>::kType) value->GetValue(field);
    };
    // The table holds these as booleans while the fields are integers; the generic reader would
    // see a type mismatch and skip them.
    auto readFlag = [this](const char* name, int32_t& field) {
        const GValue* value = FindParameter(GBuffer(name));
        if (!value || value->GetType() != GValueTypeOf<bool>::kType) return;
        bool on = false;
        value->GetValue(on);
        field = on ? 1 : 0;
    };
    read("NumOfPages", fNumOfPages);
    read("CompareOperator", fCompareOperator);
    readFlag("HasStopCondition", fHasStopCondition);
    read("ExactNumber", fExactNumber);
    read("BeforePages", fBeforePages);
    read("BeforePagesRange", fBeforePagesRange);
    read("AfterPages", fAfterPages);
    read("AfterPagesRange", fAfterPagesRange);
    read("BeforeLastPage", fBeforeLastPage);
    read("AfterLastPage", fAfterLastPage);
    readFlag("InsertFromDocument", fInsertFromDocument);
    GPathName path;
    const GValue* file = FindParameter(GBuffer("SourceFile"));
    if (file && file->GetType() == GValueTypeOf<GPathName>::kType) {
        file->GetValue(path);
        // An unchanged path keeps the present object. Rebuilding it would probe again and, for a
        // private copy, make an object that does not own the file, just as the old owner deletes
        // it.
        if (!fSource || !(fSource->GetPath() == path))
            fSource = path.GetString().IsEmpty() ? GSharedObject<SourceFile>()
                                                 : GSharedObject<SourceFile>(new SourceFile(path));
    }
    read("SourceFileName", fSourceFileName);
    read("SourceFileAllPages", fSourceFileAllPages);
    read("SourceFilePageRange", fSourceFilePageRange);
}

void GOVAddPages::PrepareRun() {
    GOVDefaultAdd::PrepareRun();
    // Configurations belong to the database of the run that made them.
    fSingular = fPlural = nullptr;
    // Drops the references to pages of an earlier run, so BeginPage cannot match them.
    fAddedPages.clear();
}

void GOVAddPages::SetUpMessages() {
    // The end-of-document wording applies only to blank pages placed solely after the last page.
    // Copied pages have their own wording wherever they go, and other places get the general
    // blank-page one.
    int32_t one = kGOVAddPagesAtEndOne, several = kGOVAddPagesAtEndSeveral;
    if (fInsertFromDocument == 1) {
        one = kGOVAddPagesCopiedOne;
        several = kGOVAddPagesCopiedSeveral;
    } else if (fBeforePages || fAfterPages || fBeforeLastPage || !fAfterLastPage) {
        one = kGOVAddPagesBlankOne;
        several = kGOVAddPagesBlankSeveral;
    }
    // Both are made beforehand, since the number of pages is known only in AddDocument, which then
    // picks one.
    fSingular = CreateConfiguration(GetLevel());
    fPlural = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fSingular, one);
    SetConfigurationMessage(fPlural, several);
}

// n stays 0 if the record supplies no count, which selects the singular text. Without a current
// interpreter nothing is written, yet the record still counts as handled.
bool GOVAddPages::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t n = 0;
    record.GetLong(kGOVAddPagesCountField, n);
    const GString text = GOVDocumentSupport::FormatText(n < 2 ? kGOVAddPagesSummaryOne : kGOVAddPagesSummarySeveral,
                                                        GString(n));
    if (GODBInterpreter* interpreter = GODBInterpreter::Current())
        interpreter->WriteMessage(kGOVAddPagesFixed, text, 0);
    return true;
}

// With 5 pages: until 8 gives 3, until a multiple of 4 gives 3, until odd gives 0, until even
// gives 1. Without a stop condition, 2 pages at each of 3 places give 6. Flag values other than 0
// and 1, and unknown operators, give 0.
int64_t GOVAddPages::TotalPages(int32_t n, int64_t perPlace, int32_t places) const {
    if (fHasStopCondition == 0) return perPlace * places;
    if (fHasStopCondition != 1) return 0;
    switch (fCompareOperator) {
        // Widened before subtracting, since a negative target or a large one must not overflow 32
        // bits.
        case kUntil: return n < fNumOfPages ? int64_t(fNumOfPages) - n : 0;
        case kUntilMultipleOf: {
            // A target below 1 has no multiple to reach.
            if (fNumOfPages < 1) return 0;
            const int32_t rest = n % fNumOfPages;
            return rest != 0 ? fNumOfPages - rest : 0;
        }
        case kUntilOdd: return n % 2 == 0 ? 1 : 0;
        case kUntilEven: return n % 2 == 1 ? 1 : 0;
        default: return 0;
    }
}

// The marking step lives on the stack and is handed over by pointer for this one call only.
void GOVAddPages::MarkAdded(GOPage* page) {
    GOVSetLastAdded mark(true);
    GOVisitorBase* const steps[] = {&mark};
    GOVPageBoxSupport::RunSteps(page, steps, 1);
}

// Returns 1 when pages were inserted and 0 when nothing was due.
int32_t GOVAddPages::AddDocument(GODocument* document, GOVAddedObjects&) {
    if (!document) return 0;
    const int32_t n = document->GetPageCount();
    if (n < 1) return 0;
    // 1. Places, as page numbers before the step (n + 1 is the end).
    GRangeSet places;
    if (fBeforePages) places = GOVAddPagesWithin(fBeforePagesRange, 1, n);
    if (fBeforeLastPage) places.AddValue(n);
    if (fAfterPages) {
        GRangeSet after;
        // After page 3 is the same place as before page 4. The range is clipped first, so the
        // shifted values reach n + 1 at most.
        ShiftRange(GOVAddPagesWithin(fAfterPagesRange, 1, n), 1, after);
        places.AddSet(after);
    }
    if (fAfterLastPage) places.AddValue(n + 1);
    // 2. The same as indexes.
    GRangeSet indexes;
    ShiftRange(places, -1, indexes);
    if (indexes.RangeCount() == 0) return 0;

    // 3. Source pages.
    std::unique_ptr<GODocument> source;
    GRangeSet sourcePages;
    if (fInsertFromDocument == 1) {
        if (!fSource || !fSource->IsValid()) return 0;
        source.reset(new GODocument(fSource->GetPath()));
        const int32_t m = source->GetPageCount();
        if (m > 0) sourcePages.AddRange(0, m - 1);
        if (!fSourceFileAllPages) {
            GRangeSet wanted;
            // The stored range counts from 1, the source document from 0. With m at 0 the clipping
            // gets a last below first and yields nothing.
            ShiftRange(fSourceFilePageRange, -1, wanted);
            sourcePages = GOVAddPagesWithin(wanted, 0, m - 1);
        }
    }
    // 4., 5. Pages per place and in all.
    const int64_t sourceCount = sourcePages.Count();
    // With a stop condition each place takes one page per turn until the total is met. Otherwise
    // the exact number multiplies the whole selection: 2 with 3 source pages puts 6 pages at each
    // place.
    const int64_t perPlace = fHasStopCondition == 1 ? 1 : int64_t(fExactNumber) * (source ? sourceCount : 1);
    const int64_t total = TotalPages(n, perPlace, indexes.Count());
    if (total < 1 || perPlace < 1) return 0;
    // Tested before the first insertion, so the document is unchanged when this throws.
    if (total > kMaxPageCount - n) throw GOSimpleException(kGOVAddPagesInsertFailed);
    // 7. A source without pages to copy adds nothing.
    if (source && sourceCount == 0) return 0;

    // 6. The blank page template.
    GSharedObject<GOPage> first = document->GetPage(0);
    const int32_t rotation = first->GetRotate();
    const GOPage::Rect media = first->GetBox(GOPage::kMediaBox, false);
    struct TemplateBox {
        int32_t type;
        GOPage::Rect box;
    };
    std::vector<TemplateBox> boxes;
    for (int32_t type : {GOPage::kCropBox, GOPage::kArtBox, GOPage::kBleedBox, GOPage::kTrimBox})
        if (first->HasBox(type)) boxes.push_back({type, first->GetBox(type, false)});
    first = GSharedObject<GOPage>();

    // 8. Insertion: every place in turn, the rest to the last place.
    int32_t place = 0, lastPlace = 0;
    indexes.Bounds(place, lastPlace);
    int32_t sourcePage = 0, sourceLast = 0;
    sourcePages.Bounds(sourcePage, sourceLast);
    GRangeSet added;
    int64_t inserted = 0;
    while (inserted < total) {
        for (int64_t k = 0; k < perPlace && inserted < total; ++k) {
            // Places are in the old numbering and visited in ascending order, so each page already
            // inserted shifts the target by one. With 3 pages, indexes 1 and 3 and a total of 4,
            // the pages land at 1, 4, 5 and 6.
            const int32_t index = static_cast<int32_t>(place + inserted);
            if (source) {
                document->InsertPages(index, source.get(), sourcePage, 1);
                // Pages are copied singly, and the selection starts over after its last page: with
                // 0 and 2 chosen, the order is 0, 2, 0, 2.
                sourcePage = sourcePage >= sourceLast ? GOVAddPagesFirst(sourcePages) : sourcePages.Next(sourcePage);
            } else {
                document->InsertNewPage(index, media);
            }
            GSharedObject<GOPage> page = document->GetPage(index);
            if (!source) {
                // Boxes whose four edges are zero are not passed on. Copied pages skip this whole
                // block and are not reshaped after the first page.
                for (const TemplateBox& box : boxes)
                    if (!(box.box.left == 0 && box.box.bottom == 0 && box.box.right == 0 && box.box.top == 0))
                        page->SetBox(box.type, box.box, false);
                page->SetRotate(rotation);
            }
            // These numbers stay right to the end, since later insertions land at higher indexes.
            added.AddValue(index + 1);
            fAddedPages.push_back(page);
            {
                GProgressStep step(0);
                MarkAdded(page.Get());
            }
            ++inserted;
        }
        // At the last place this stops advancing, so the remaining pages pile up there. The outer
        // loop ends because perPlace is at least 1.
        if (place < lastPlace) place = indexes.Next(place);
    }
    source.reset();

    // 9. The report.
    GString location;
    added.Format(location, 0, GString(","), GString("-"));
    // The same limit as in WriteRecordReport: below 2 is singular. If no configuration was made,
    // nothing is logged, but the pages stay and the result is still 1.
    if (GrRecordConfiguration* configuration = total < 2 ? fSingular : fPlural) {
        ConfigurationScope scope(*this, configuration);
        // The cast cannot lose digits, as the total was checked against kMaxPageCount above.
        LogHitWithNumber(GBuffer("NumberOfAddedPages"), static_cast<int32_t>(total));
        LogHitWithText(GBuffer("Location"), location);
    }
    return 1;
}

// Pages are matched by pointer, which works because fAddedPages keeps a reference to each added
// page. Other pages pass untouched.
void GOVAddPages::BeginPage(GOPage* page) {
    if (!page) return;
    for (const GSharedObject<GOPage>& mine : fAddedPages)
        if (mine.Get() == page) {
            MarkAdded(page);
            return;
        }
}
