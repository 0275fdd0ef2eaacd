/*
 * Checks the file structure rules and limits of PDF/A on cross-reference sections, objects,
 * document IDs, page thumbnails and content. LogDocument starts with the sections and goes on to
 * the objects they list, while LogPage and LogContent handle pages and contents as they are
 * visited. Most findings go through Hit; CheckObject logs its own because it adds a location and a
 * message to each. Both mark the check as failed before they ask Configuration for the place to
 * log, so the result does not depend on logging. The configurations are bound to one report
 * database and are made again when the current one changes.
 */
#include "GOVCheckPDFAFileStructure.h"

#include <unordered_set>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAObjectFactory.h"
#include "GAPDFFile.h"
#include "GASCIIEncoding.h"
#include "GAStream.h"
#include "GAString.h"
#include "GAXRefSectionFacts.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"
#include "GrObjectID.h"
#include "GrReportDatabase.h"
#include "GrValueStringID.h"
#include "GrUniqueObjectID.h"
#include "ObjectSyntaxChecker.h"

namespace {
constexpr int32_t kGOVCheckPDFAFileStructureName = 473830;
// The messages follow each other in the order of the configurations, to
// the content problems; those of the limits of one standard follow apart.
constexpr int32_t kGOVCheckPDFAFileStructureFirstMessage = 4310298;
constexpr int32_t kGOVCheckPDFAFileStructureLimitMessage = 4310316;
// The content problems of the limits of one standard: reals beyond 32767
// and strings beyond 65535 bytes (PDF/A-1), reals beyond 3.403 x 10^38
// (PDF/A-2); the others are shared.
constexpr int32_t kGOVContentLargeReal = 9;
constexpr int32_t kGOVContentHugeReal = 10;
constexpr int32_t kGOVContentLongString = 3;
constexpr int32_t kGOVContentVeryLongString = 11;

// The first two strings of the ID array; throws what the object layer
// throws for a missing or malformed one.
void ReadDocumentID(const GADict& trailer, GBuffer& first, GBuffer& second) {
    GAArray id;
    trailer.GetArray(id, GName("ID"));
    GAString text;
    id.GetString(text, 0);
    text.GetBytes(first);
    id.GetString(text, 1);
    text.GetBytes(second);
}
}  // namespace

GOVCheckPDFAFileStructure::GOVCheckPDFAFileStructure(int32_t level) : fLevel(level) {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
    PublishParameters();
}

// Of this class's own fields only the level is copied; the configurations and the running number
// of the source do not carry over.
GOVCheckPDFAFileStructure::GOVCheckPDFAFileStructure(const GOVCheckPDFAFileStructure& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fLevel(other.fLevel) {}

void GOVCheckPDFAFileStructure::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFAFileStructure(1)); }

GOVisitorBase* GOVCheckPDFAFileStructure::Clone() const {
    GOVCheckPDFAFileStructure* clone = new GOVCheckPDFAFileStructure(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckPDFAFileStructure::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckPDFAFileStructureName, out);
}

void GOVCheckPDFAFileStructure::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fLevel); }

void GOVCheckPDFAFileStructure::LoadParameters(const GOValueDict& stored) {
    // Stored settings without a level mean level 1, not the level the object had before.
    if (!GOVDocumentSupport::LoadLong(stored, 1, fLevel)) fLevel = 1;
    UpdateParameters();
}

void GOVCheckPDFAFileStructure::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckPDFAFileStructure::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckPDFAFileStructure::ApplyParameters() {
    // A value that is not an integer reads back as the default.
    int32_t level = 1;
    GOVDocumentSupport::ReadParameter(*this, "Version", level);
    fLevel = level;
}

void GOVCheckPDFAFileStructure::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // Configurations belong to the database of the run that made them.
    for (GrRecordConfiguration*& configuration : fConfigurations) configuration = nullptr;
    // With the database forgotten as well, the next call of Configuration that finds a current
    // database sets everything up again.
    fConfigurationDatabase = nullptr;
}

void GOVCheckPDFAFileStructure::SetUpMessages() {
    // Remembered so that Configuration can tell when the pointers belong to another database.
    fConfigurationDatabase = GrReportDatabase::GetCurrent();
    for (int32_t m = 0; m < kMessageCount; ++m) {
        fConfigurations[m] = CreateConfiguration(GetLevel());
        // Messages are numbered from two bases: those below kContentLargeReal count from the
        // first, while kContentLargeReal itself gets 4310316 + 0 and the one after it 4310317.
        SetConfigurationMessage(fConfigurations[m],
                                m < kContentLargeReal ? kGOVCheckPDFAFileStructureFirstMessage + m
                                                      : kGOVCheckPDFAFileStructureLimitMessage + m - kContentLargeReal);
    }
}

GrRecordConfiguration* GOVCheckPDFAFileStructure::Configuration(int32_t message) {
    // Null tells the caller that nothing can be logged; it is not an error, and the failure
    // already set stays.
    if (GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return nullptr;
    // A changed database or an empty slot renews the whole set, not just the slot asked for. The
    // message is used as an index unchecked, so it must lie from 0 to below kMessageCount.
    if (fConfigurationDatabase != GrReportDatabase::GetCurrent() || !fConfigurations[message]) SetUpMessages();
    return fConfigurations[message];
}

void GOVCheckPDFAFileStructure::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GOVDefaultCheck::MakeObjectID(out);
    // Wraps the ID made by the base class together with the running number; Release hands the
    // inner ID on. CheckObject raises the number before each error, which gives the errors of one
    // document different IDs, while Hit leaves it as it is.
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, out.Release(), fRunningNumber));
}

void GOVCheckPDFAFileStructure::Hit(int32_t message) {
    SetFailed();
    GrRecordConfiguration* configuration = Configuration(message);
    if (!configuration) return;
    ConfigurationScope scope(*this, configuration);
    LogHit();
}

bool GOVCheckPDFAFileStructure::DocumentIDsDiffer(const GADict& first, const GADict& last) {
    // ISO 19005-1 Corrigendum 2 (6.1.3): the ID of a linearized file may
    // stand in its first-page trailer alone.
    if (!last.Has(GName("ID")) && first.Has(GName("ID"))) return false;
    // Two trailers that both lack an ID, or a first one that alone lacks it, get past the test
    // above, and reading them then ends in the handler as a difference.
    try {
        GBuffer firstOne, firstTwo, lastOne, lastTwo;
        ReadDocumentID(first, firstOne, firstTwo);
        ReadDocumentID(last, lastOne, lastTwo);
        // Both strings count, so IDs that agree in the first and differ in the second are
        // reported.
        return firstOne != lastOne || firstTwo != lastTwo;
    } catch (const GException&) {
        // What the object layer throws for a missing or malformed ID.
        return true;
    }
}

void GOVCheckPDFAFileStructure::LogDocument(GODocument* document) {
    if (!document) return;
    CheckSections(*document);
}

void GOVCheckPDFAFileStructure::CheckSections(GODocument& document) {
    GADoc& doc = document.GetGADoc();
    GAPDFFile* file = doc.GetPDFFile();
    GAObjectFactory* factory = doc.GetObjectFactory();
    const std::vector<GAXRefSectionFacts>* sections = factory ? factory->GetXRefSectionFacts() : nullptr;
    // Without section facts nothing can be tested, and the calls of front and back further down
    // need at least one section.
    if (!file || !sections || sections->empty()) return;

    // The faults are gathered over all sections first, so each message is logged at most once for
    // the file.
    bool eolFault = false;
    bool spaceFault = false;
    for (const GAXRefSectionFacts& section : *sections) {
        // Only the table form has an xref keyword and subsection headers to test.
        if (!section.isTable) continue;
        if (!section.HasSingleEOLAfterXRef()) eolFault = true;
        if (!section.singleSpaceHeaders) spaceFault = true;
    }
    if (eolFault) Hit(kXRefEOL);
    if (spaceFault && IsPDFA1()) Hit(kSubsectionSpace);
    // The two trailers are compared only in a file with a single section, and only when both are
    // valid.
    if (sections->size() == 1) {
        const GAXRefSectionFacts& only = sections->front();
        if (only.firstPageTrailer.IsValid() && only.lastTrailer.IsValid() &&
            DocumentIDsDiffer(only.firstPageTrailer, only.lastTrailer))
            Hit(kLinearizedIDs);
    }
    CheckObjects(document, *file, *sections);
}

void GOVCheckPDFAFileStructure::CheckObjects(GODocument& document, GAPDFFile& file,
                                             const std::vector<GAXRefSectionFacts>& sections) {
    // The count comes from the last section alone, and a file with exactly kMaxObjects entries
    // passes.
    if (sections.back().entryCount > kMaxObjects) Hit(kTooManyObjects);
    GADoc& doc = document.GetGADoc();
    const int64_t header = file.GetHeaderOffset();
    // The objects of the last section, then those of each earlier one that
    // no later section defines again: an incremental update leaves the
    // objects it does not touch where the first revision wrote them. The
    // tables are walked where they lie: they can hold millions of entries.
    std::unordered_set<uint32_t> checked;
    // Runs from the newest section to the oldest. The insertion fails for a number already seen,
    // so if object 5 stands in the first and third sections, only the copy from the third is
    // checked.
    for (auto section = sections.rbegin(); section != sections.rend(); ++section)
        for (int32_t i = 0; i < section->objects.Count(); ++i) {
            const GAXRefSectionFacts::Entry& entry = section->objects[i];
            // Entry offsets count from the file header, not from the first byte: with the header
            // at 10, an entry of 500 is read at 510.
            if (checked.insert(entry.number).second) CheckObject(doc, file, header + entry.offset, entry.number);
        }
}

void GOVCheckPDFAFileStructure::CheckObject(GADoc& doc, GAPDFFile& file, int64_t offset, uint32_t number) {
    // The limits follow the level: those of PDF 1.4 for PDF/A-1, those of ISO 32000 otherwise.
    ObjectSyntaxChecker checker(file, offset,
                                IsPDFA1() ? ObjectSyntaxChecker::kPDF14Limits : ObjectSyntaxChecker::kISO32000Limits);
    // Has to run before the errors are read, as it is the step that does the checking.
    checker.CheckAsRead(doc, number);
    const GTable<ObjectSyntaxError>& errors = checker.Errors();
    for (int32_t e = 0; e < errors.Count(); ++e) {
        // Raised before the hit is logged, because MakeObjectID builds the number into the ID.
        ++fRunningNumber;
        SetFailed();
        GrRecordConfiguration* configuration = Configuration(kObjectSyntax);
        if (!configuration) continue;
        ConfigurationScope scope(*this, configuration);
        GTable<GBuffer> location;
        location.Append(errors[e].PathText().Converted(GASCIIEncoding::Instance()));
        // The message is a value of the hit just logged, so it is left out when no hit was made.
        if (!LogHitWithTextList(GBuffer("ObjectLocation"), location)) continue;
        LogValue(GName("ObjectFormatMessage"), GAutoPtr<GrValue>(new GrValueStringID(errors[e].MessageId())));
    }
}

void GOVCheckPDFAFileStructure::LogPage(GOPage* page) {
    // The thumbnail size is limited for PDF/A-1 only.
    if (!page || !IsPDFA1()) return;
    try {
        GAObject thumb;
        page->GetDict().Get(thumb, GName("Thumb"));
        if (thumb.GetType() != kGAStream) return;
        GADict dict;
        GAStream(thumb).GetDict(dict);
        for (const char* key : {"Width", "Height"}) {
            GAObject value;
            dict.Get(value, GName(key));
            // A missing or non-numeric size is passed over, and a size equal to the limit is
            // allowed. The return after the hit keeps a page to one report when both sides are too
            // large.
            if (value.GetType() == kGANumber && GANumber(value).GetInt64() > kMaxThumbnailSize) {
                Hit(kThumbnail);
                return;
            }
        }
    } catch (const GException&) {
        // A thumbnail that cannot be read is no size fault.
    }
}

void GOVCheckPDFAFileStructure::LogContent(GOContent* content) {
    if (!content) return;
    // In this range the problem code is also the offset of the message, so code 4 is logged as
    // kFirstContentProblem + 4. Code 3, the shorter string limit, is skipped for PDF/A-1, which
    // has its own test for code 11 below.
    for (int32_t kind = 0; kind < kContentLargeReal - kFirstContentProblem; ++kind)
        if (content->HasProblemCode(kind) && !(kind == kGOVContentLongString && IsPDFA1()))
            Hit(kFirstContentProblem + kind);
    // These codes are paired with their messages by name, not by offset. The two branches exclude
    // each other, so a content is never measured against the real number limits of both standards.
    if (IsPDFA1()) {
        if (content->HasProblemCode(kGOVContentLargeReal)) Hit(kContentLargeReal);
        if (content->HasProblemCode(kGOVContentVeryLongString)) Hit(kContentVeryLongString);
    } else if (content->HasProblemCode(kGOVContentHugeReal)) {
        Hit(kContentHugeReal);
    }
}
