/*
 * Keeps a profile, its report databases and the check result inside a document's certificates,
 * through the certify workflow. One group of methods works on the document's current record, found
 * through CpRecord; the other takes any certificate id and first checks that the certificate is of
 * this client's type. Profiles are turned into bytes and back by way of temporary files, and those
 * read by id are cached until a message or a replacement drops them. The manager holds one data
 * object per document and deletes it when the document closes; a counted start and shut-down own
 * the manager.
 */
#include "GcpVudurudizData.h"

#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GStringTable.h"
#include "GcpProfileCompareConfig.h"
#include "GfmFileBaseFactory.h"
#include "GStreamUtilities.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwTemporaryFile.h"
#include "GmAcquiredFile.h"
#include "GmProfile.h"
#include "GADocSignals.h"
#include "GAArray.h"
#include "GAName.h"
#include "GDate.h"
#include "GException.h"
#include "GOVTable.h"
#include "GOVSelect.h"
#include "GOVisitorBase.h"
#include "GcwEditLogRecord.h"
#include "GmProfileFile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmTempFile.h"
#include "GmVersion1Settings.h"

namespace {

// Items are kept apart from the certificate's own data; inline items (kind
// 2) of earlier stores read the same.
constexpr int32_t kCpKeptApart = 3;
// One key serves as the certificate's type id, as the search key in the workflow's list of types
// and as the key observed for messages, so the three have to agree.
const char kCpClientKey[] = "com.palvenne.vudurudiz";
const char kCpClientVersion[] = "1.0";
const char kCpProfileItem[] = "PDFProfile";
const char kCpReport1Item[] = "ReportDatabase1";
const char kCpReport2Item[] = "ReportDatabase2";
const char kCpSignOffItem[] = "SignOffDatabase2";
const char kCpLegacyItem[] = "Legacy";
const char kCpProfileTemplate[] = "tmpCertificateProfile_XXXXXXX.tmp";
// These ids must match the entries of kCpTexts, which the first start-up adds to the string table.
constexpr int32_t kCpTextConforms = 1600000;
constexpr int32_t kCpTextNoProfile = 1600002;
constexpr int32_t kCpTextCertificate = 1600010;
constexpr int32_t kCpTextProfileChanged = 1600030;
constexpr uint32_t kCpProfileEditFlags = 0x40000;

// The manager exists between the first start and the last stop and is null outside that span.
struct CpLayerState {
    int32_t starts = 0;
    GcpVudurudizDataMgr* manager = nullptr;
};

CpLayerState& CpState() {
    static CpLayerState state;
    return state;
}

// Null stands both for a missing workflow and for a document that is not certified, so callers
// test one pointer.
GcwCertifyWorkflowInterface* CpWorkflow(const GADoc& document) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    return workflow && workflow->IsCertified(document) ? workflow : nullptr;
}

// The id of the document's preflight record; false when it has none.
bool CpRecord(const GADoc& document, GBuffer& id) {
    GcwCertifyWorkflowInterface* workflow = CpWorkflow(document);
    if (!workflow) return false;
    // A published certificate wins. Without one, the preflight record number is used as a position
    // in the list of ids: with three ids, 2 picks the last, while -1 or 3 means no record.
    if (workflow->GetPublishedCertificateId(document, id)) return true;
    GTable<GBuffer> ids;
    workflow->GetCertificateIds(document, ids);
    const int32_t position = workflow->GetPreflightRecordId(document);
    if (position < 0 || position >= ids.Count()) return false;
    id = ids[position];
    return true;
}

// Whether the record is one of the document's certificates.
bool CpKnown(const GADoc& document, const GBuffer& id) {
    // Compares with the one record that CpRecord finds at this moment, so an empty id or the id of
    // another certificate is refused.
    GBuffer current;
    return !id.IsEmpty() && CpRecord(document, current) && current == id;
}

bool CpStoreFile(const GADoc& document, const GBuffer& id, const GName& name, const GPathName& file) {
    if (!CpKnown(document, id)) return false;
    GBuffer bytes;
    {
        GFileInStream in(file);
        GStreamReadAll(in, bytes);
    }
    // CpKnown returned true, which implies that there is a workflow, so the pointer needs no test
    // here.
    GetCertifyWorkflow()->SetCertificateProperty(document, id, name, bytes, kCpKeptApart);
    return true;
}

}  // namespace

// The certified profile read back from the record, in a file of its own
// that goes with it.
struct GcpVudurudizData::Profile {
    GPathName path;
    std::unique_ptr<GmAcquiredProfile> acquired;
    // The working copy has to go before its source file is deleted. Members are destroyed after
    // this body has run, so without the reset the file would go first.
    ~Profile() {
        acquired.reset();
        // The path is empty when reading stopped before a file name was made.
        if (!path.GetString().IsEmpty()) GFileSystem::DeleteNoThrow(path);
    }
};

GcpVudurudizData::GcpVudurudizData(const GADoc& document) : fDocument(document) {
    Observe(GBuffer(kCpClientKey));
}

GcpVudurudizData::~GcpVudurudizData() { fCache.clear(); }

GmProfile* GcpVudurudizData::GetCertifiedProfile() const {
    // An existing Profile means the record was already read, with or without success.
    if (fProfile) return fProfile->acquired ? fProfile->acquired->GetProfile() : nullptr;
    // Put in place before the first test, so each early return below is remembered and later calls
    // answer null without asking the workflow again.
    fProfile.reset(new Profile());
    GBuffer id;
    if (!CpRecord(fDocument, id)) return nullptr;
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    const GName& name = GcwCertificateLegacyVudurudiz::ProfileName();
    if (!workflow->HasCertificateProperty(fDocument, id, name)) return nullptr;
    GBuffer bytes;
    int32_t kind = 0;
    workflow->GetCertificateProperty(fDocument, id, name, bytes, kind);
    if (bytes.IsEmpty()) return nullptr;
    fProfile->path = GcwTemporaryFile::MakePath("CertProf_XXXXX.qvp");
    if (fProfile->path.GetString().IsEmpty()) return nullptr;
    {
        // The inner scope closes the file, so all bytes are written before the profile is read
        // from it.
        GFileOutStream out(fProfile->path, true);
        out.Write(bytes);
    }
    fProfile->acquired.reset(new GmAcquiredProfile(fProfile->path));
    GmProfile* profile = fProfile->acquired->GetProfile();
    if (!profile || !profile->IsValid()) {
        // The bytes made no valid profile. The file itself stays until the Profile struct is
        // destroyed.
        fProfile->acquired.reset();
        return nullptr;
    }
    return profile;
}

GBuffer GcpVudurudizData::GetCurrentRecordID() const {
    GBuffer id;
    return CpRecord(fDocument, id) ? id : GBuffer();
}

// Session states 2 and 3 outrank everything and give 6 and 7; then comes invalidation, then the
// stored state. Session state 1 without invalidation and with state 2 gives 4. An uncertified
// document gives 0 and one without a record 1.
int32_t GcpVudurudizData::GetCertifiedStatus() const {
    if (!CpWorkflow(fDocument)) return 0;
    GBuffer id;
    if (!CpRecord(fDocument, id)) return 1;
    int32_t sessionState = 1, state = 0;
    bool invalidated = false;
    GetCertifyWorkflow()->GetCertificateStatus(fDocument, id, sessionState, invalidated, state);
    if (sessionState == 2) return 6;
    if (sessionState == 3) return 7;
    if (sessionState != 1) return 1;
    if (invalidated) return 2;
    switch (state) {
        case 0:
            // No result is stored, so the answer depends on whether the record holds a usable
            // profile.
            return GetCertifiedProfile() ? 2 : 1;
        case 1:
            return 3;
        case 2:
            return 4;
        default:
            // Takes state 3 and every other value, unlike GetCertificateStatus, which answers 1
            // for values it does not know.
            return 5;
    }
}

// Answers 0 for an unknown record or a session state other than 1, so 0 does not tell the two
// apart; an invalidated record gives 1.
int32_t GcpVudurudizData::GetSessionTest(const GBuffer& recordID) const {
    if (!CpKnown(fDocument, recordID)) return 0;
    int32_t sessionState = 1, state = 0;
    bool invalidated = false;
    GetCertifyWorkflow()->GetCertificateStatus(fDocument, recordID, sessionState, invalidated, state);
    if (sessionState != 1) return 0;
    return invalidated ? 1 : kSessionClean;
}

bool GcpVudurudizData::StoreReport(const GBuffer& recordID, const GPathName& reportFile, int32_t kind) {
    // Any kind other than 2 selects the first format.
    const GName& name = kind == 2 ? GcwCertificateLegacyVudurudiz::ReportDatabase2Name()
                                  : GcwCertificateLegacyVudurudiz::ReportDatabase1Name();
    const GName& other = kind == 2 ? GcwCertificateLegacyVudurudiz::ReportDatabase1Name()
                                   : GcwCertificateLegacyVudurudiz::ReportDatabase2Name();
    // The new report is stored before the other format is removed, so a refused store leaves the
    // earlier report in place.
    if (!CpStoreFile(fDocument, recordID, name, reportFile)) return false;
    // At most one of the two formats is kept.
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    if (workflow->HasCertificateProperty(fDocument, recordID, other))
        workflow->RemoveCertificateProperty(fDocument, recordID, other);
    return true;
}

bool GcpVudurudizData::RecordStatus(const GBuffer& recordID, int32_t status, const GString& summary) {
    // Statuses 3 to 5 are stored as states 1 to 3, the reverse of GetCertifiedStatus: 4 is stored
    // as 2 and read back as 4.
    if (status < 3 || status > 5 || !CpKnown(fDocument, recordID)) return false;
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    workflow->SetCertificateState(fDocument, recordID, status - 2);
    workflow->SetCertificateStateText(fDocument, recordID, summary);
    return true;
}

bool GcpVudurudizData::ReplaceReport(const GBuffer& recordID, const GPathName& reportFile) {
    return CpStoreFile(fDocument, recordID, GcwCertificateLegacyVudurudiz::ReportDatabase2Name(), reportFile);
}

GcpVudurudizData* GcpVudurudizDataMgr::CreateData(const GADoc& document) { return new GcpVudurudizData(document); }

GcpVudurudizDataMgr::GcpVudurudizDataMgr() : fEntries(7) {
    Connect(kGADocWillClose);
    Connect(kGADocDidReleaseFile);
}

// Signals are cut off first, so that none arrives while the entries are being deleted. The table
// holds plain pointers, so the objects have to be deleted one by one.
GcpVudurudizDataMgr::~GcpVudurudizDataMgr() {
    DisconnectAll();
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) delete fEntries.ValueAt(i);
    fEntries.RemoveAll();
}

// The manager keeps ownership; the pointer is good until the document closes or the manager is
// destroyed.
GcpVudurudizData* GcpVudurudizDataMgr::GetVudurudizData(const GADoc& document) {
    GcpVudurudizData* data = nullptr;
    if (fEntries.Get(document, data)) return data;
    // Held by made until the table has the pointer, so an exception in Set does not leak the
    // object.
    std::unique_ptr<GcpVudurudizData> made(new GcpVudurudizData(document));
    fEntries.Set(document, made.get());
    return made.release();
}

void GcpVudurudizDataMgr::Receive(int32_t id, const GADoc& document) {
    if (id != kGADocWillClose) return;
    GcpVudurudizData* data = nullptr;
    if (!fEntries.Get(document, data)) return;
    // Taken out of the table before the delete, so the table does not hold a dead pointer.
    fEntries.Remove(document);
    delete data;
}

GcpVudurudizDataMgr* GcpVudurudizDataMgr::GetInstance() { return CpState().manager; }

bool GcpVudurudizDataStartUp() {
    CpLayerState& state = CpState();
    // The call that finds 0 does the work below; later calls just raise the count.
    if (state.starts++ > 0) return true;
    // The compare configurations take the name of a new configuration from entry 1600020 here.
    static const GStringTableItem kCpTexts[] = {
        {1600000, "Conforms to Vudurudiz Profile %1"},
        {1600002, "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)"},
        {1600010, "Palvenne Vudurudiz Certificate v%1"},
        {1600020, "Untitled"},
        {1600025, "This certificate was created in a newer version of the software. It cannot be read."},
        {1600030, "Certified Vudurudiz Profile Changed"},
    };
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kCpTexts,
                             static_cast<int32_t>(sizeof(kCpTexts) / sizeof(kCpTexts[0])));
    state.manager = new GcpVudurudizDataMgr();
    // Profile-compare configurations open through the file database.
    if (GFileType* type = GFileType::FindByKind(kFileTypeTolvixCompareSettings))
        GfmFileBaseFactory::Instance().RegisterClient(type, new GcpProfileCompareConfigFileFactory(), true);
    return true;
}

void GcpVudurudizDataShutDown() {
    CpLayerState& state = CpState();
    if (state.starts == 0) return;
    if (--state.starts > 0) return;
    delete state.manager;
    // Makes GetInstance answer null until the next start.
    state.manager = nullptr;
}

int32_t GcpVudurudizDataStartCount() { return CpState().starts; }

// --- The document's preflight certificates -------------------------------

namespace {

// Built from pointer and length, so an id containing zero bytes keeps its full length as a map
// key.
std::string CpKey(const GBuffer& id) {
    return std::string(reinterpret_cast<const char*>(id.Data()), static_cast<size_t>(id.Length()));
}

// An empty path gives empty bytes instead of an attempt to open it.
GBuffer CpFileBytes(const GPathName& file) {
    GBuffer bytes;
    if (file.GetString().IsEmpty()) return bytes;
    GFileInStream in(file);
    GStreamReadAll(in, bytes);
    return bytes;
}

// The bytes as a working copy of a profile; null when they make no valid
// profile file. The temporary file goes on every path.
std::unique_ptr<GmAcquiredProfile> CpProfileOfBytes(const GBuffer& bytes) {
    std::unique_ptr<GmAcquiredProfile> acquired;
    if (bytes.IsEmpty()) return acquired;
    // Destroyed at return, so the acquired profile outlives the file it was read from.
    GmTempFile temporary(kCpProfileTemplate);
    {
        GFileOutStream out(temporary.GetPath(), true);
        out.Write(bytes);
    }
    acquired.reset(new GmAcquiredProfile(temporary.GetPath()));
    // The acquired file and the profile inside it are tested separately, because either can be
    // invalid.
    GmProfile* profile = acquired->IsValid() ? acquired->GetProfile() : nullptr;
    if (!profile || !profile->IsValid()) {
        acquired.reset();
        return acquired;
    }
    // Never saved back anywhere.
    acquired->SetTarget(GPathName());
    return acquired;
}

// The profile as the bytes of a profile file with the profile's date.
GBuffer CpBytesOfProfile(GmProfile& profile) {
    GmTempFile temporary(kCpProfileTemplate);
    {
        // The file object must be gone before CpFileBytes reads the path, hence the inner scope.
        GmProfileFile file(temporary.GetPath(), true);
        GmProfile* copy = file.GetProfile();
        // A failed copy raises the same error as a failed write. SetProfile builds these bytes
        // before its call to store them, so the certificate's profile item is then left as it was.
        if (!copy || !copy->CopyFrom(profile)) throw GException(2450);
        GDate date(true);
        profile.GetLastChanged(date);
        copy->Touch(date);
        if (!file.WriteToFile()) throw GException(2450);
    }
    return CpFileBytes(temporary.GetPath());
}

// Unlike CpWorkflow it does not ask for a certified document, so the methods below depend on the
// certificate's type instead.
GcwCertifyWorkflowInterface* CpAnyWorkflow() { return GetCertifyWorkflow(); }

}  // namespace

// The text's %1 takes the client version, which gives "Palvenne Vudurudiz Certificate v1.0".
GcwCertificateType GcpVudurudizData::MakeVudurudizCertificateID() {
    GString name = GStringTable::GetString(kCpTextCertificate);
    name.Substitute(GString(kCpClientVersion));
    return GcwCertificateType(GBuffer(kCpClientKey), GBuffer(kCpClientVersion), name, kCertificateKind);
}

// An engine error while asking for the type, an empty id and a missing workflow all count as "not
// ours". The major version has to be 1, so certificates of another major version are left alone by
// the methods that start with this check.
bool GcpVudurudizData::IsVudurudizCertificate(const GBuffer& id) const {
    GcwCertifyWorkflowInterface* workflow = CpAnyWorkflow();
    if (!workflow || id.IsEmpty()) return false;
    GcwCertificateType type;
    try {
        workflow->GetCertificateTypeInfo(fDocument, id, type);
    } catch (const GException&) {
        return false;
    }
    return type.GetTypeID() == GBuffer(kCpClientKey) && type.GetMajorVersion() == 1;
}

// True implies that there is a workflow, which is why callers use it without a test afterwards.
bool GcpVudurudizData::HasItem(const GBuffer& id, const char* name) const {
    GcwCertifyWorkflowInterface* workflow = CpAnyWorkflow();
    return workflow && workflow->HasCertificateProperty(fDocument, id, GName(name));
}

// The item's presence is not enough; its bytes have to be exactly "true".
bool GcpVudurudizData::IsLegacyCertificate(const GBuffer& id) const {
    if (!HasItem(id, kCpLegacyItem)) return false;
    GBuffer bytes;
    int32_t kind = 0;
    CpAnyWorkflow()->GetCertificateProperty(fDocument, id, GName(kCpLegacyItem), bytes, kind);
    return bytes == GBuffer("true");
}

void GcpVudurudizData::ListVudurudizCertificates(GTable<GBuffer>& ids) const {
    ids.RemoveAll();
    GcwCertifyWorkflowInterface* workflow = CpAnyWorkflow();
    if (!workflow) return;
    workflow->GetCertificateIds(fDocument, ids);
    // Walked from the back, so that removing an entry does not shift those still to be looked at.
    for (int32_t i = ids.Count() - 1; i >= 0; --i)
        if (!IsVudurudizCertificate(ids[i])) ids.RemoveAt(i);
}

// The first legacy certificate wins over earlier ordinary ones: of A, B and C with B legacy, B is
// chosen. Without a legacy one it is the first in the list.
bool GcpVudurudizData::FindVudurudizCertificate(GBuffer& id) const {
    GTable<GBuffer> ids;
    ListVudurudizCertificates(ids);
    if (ids.Count() == 0) return false;
    for (int32_t i = 0; i < ids.Count(); ++i) {
        if (IsLegacyCertificate(ids[i])) {
            id = ids[i];
            return true;
        }
    }
    id = ids[0];
    return true;
}

// Adds a certificate when none is found. A negative type index means the workflow does not know
// this client's type, and nothing is added.
bool GcpVudurudizData::EnsureVudurudizCertificate(GBuffer& id) {
    if (FindVudurudizCertificate(id)) return true;
    GcwCertifyWorkflowInterface* workflow = CpAnyWorkflow();
    if (!workflow) return false;
    const int32_t type = workflow->FindCertificateTypeIndex(GBuffer(kCpClientKey));
    return type >= 0 && workflow->AddCertificate(fDocument, type, id);
}

// Returns false with the outputs untouched when there is no workflow; otherwise they are preset
// before the workflow fills them.
bool GcpVudurudizData::CertificateStatus(const GBuffer& id, int32_t& validity, bool& flag, int32_t& result) const {
    GcwCertifyWorkflowInterface* workflow = CpAnyWorkflow();
    if (!workflow) return false;
    validity = 1;
    flag = false;
    result = 0;
    workflow->GetCertificateStatus(fDocument, id, validity, flag, result);
    return true;
}

// Follows the same order as GetCertifiedStatus, but for any certificate id. Validity 1 without the
// flag and with result 4 gives 5, since results 3 and 4 fall together; unknown results give 1.
int32_t GcpVudurudizData::GetCertificateStatus(const GBuffer& id) {
    int32_t validity = 1, result = 0;
    bool flag = false;
    if (!CertificateStatus(id, validity, flag, result)) return 1;
    if (validity == 2) return 6;
    if (validity == 3) return 7;
    if (validity != 1) return 1;
    if (flag) return 2;
    switch (result) {
        case 0:
            // Without a result, having a profile makes the difference between 2 and 1.
            return GetCertificateProfile(id) ? 2 : 1;
        case 1:
            return 3;
        case 2:
            return 4;
        case 3:
        case 4:
            return 5;
        default:
            return 1;
    }
}

// The cache owns the profile, so the pointer is good until ForgetCertificate erases the entry or
// this object is destroyed.
GmProfile* GcpVudurudizData::GetCertificateProfile(const GBuffer& id) {
    const std::string key = CpKey(id);
    auto found = fCache.find(key);
    if (found == fCache.end()) {
        std::unique_ptr<GmAcquiredProfile> acquired;
        // Another client's certificate keeps no profile of ours.
        if (IsVudurudizCertificate(id) && HasItem(id, kCpProfileItem)) {
            GBuffer bytes;
            int32_t kind = 0;
            CpAnyWorkflow()->GetCertificateProperty(fDocument, id, GName(kCpProfileItem), bytes, kind);
            acquired = CpProfileOfBytes(bytes);
        }
        // Kept also without a profile, so the item is read once.
        found = fCache.emplace(key, std::move(acquired)).first;
    }
    return found->second ? found->second->GetProfile() : nullptr;
}

// Runs through the visitor chain as a stack machine: a select pushes a mask and a check uses the
// top one. Take a select of category 1 without inputs, then one of category 4 with one input and
// one pop: the stack goes from 0 to 0, 1 and then to 0, 5. A level 3 check of category 8 after
// that adds 5 | 8 = 13 to the result.
uint32_t GcpVudurudizData::ErrorCheckObjectMask(GmProfile* profile) {
    if (!profile) return 0;
    GOVTable table;
    // A temporary whose constructor fills the table; nothing of it is needed afterwards.
    GmProfileVisitorBuilder(table, profile);
    const GTable<GOVisitorBase*>& chain = table.GetVisitors();
    GTable<uint32_t> stack;
    // The bottom entry stands for no selection, so a check that comes before any select adds just
    // its own category.
    stack.Append(0);
    uint32_t mask = 0;
    for (int32_t i = 0; i < chain.Count(); ++i) {
        const GOVisitorBase* visitor = chain[i];
        if (!visitor) continue;
        if (visitor->GetFamily() == GOVisitorBase::kFamilySelect) {
            const GOVSelect* select = dynamic_cast<const GOVSelect*>(visitor);
            const int32_t k = select ? select->GetSelectionInputCount() : 0;
            const int32_t m = select ? select->GetSelectionPopCount() : 0;
            uint32_t combined = 0;
            const int32_t n = stack.Count();
            // A positive count joins that many masks from the top, fewer if the stack is shorter.
            // A negative one joins all but the bottom entry, and zero joins none.
            if (k > 0) {
                for (int32_t j = n - 1; j >= 0 && j >= n - k; --j) combined |= stack[j];
            } else if (k < 0) {
                for (int32_t j = n - 1; j >= 1; --j) combined |= stack[j];
            }
            // A negative pop count clears everything above the bottom entry: with three entries,
            // two are removed.
            int32_t pops = m < 0 ? stack.Count() - 1 : m;
            while (pops-- > 0 && stack.Count() > 0) stack.RemoveAt(stack.Count() - 1);
            stack.Append(combined | visitor->GetCertifyCategory());
        } else if (visitor->GetFamily() == GOVisitorBase::kFamilyCheck && visitor->GetLevel() == 3) {
            // Checks of levels other than 3 do not reach this line and add nothing to the mask.
            mask |= (stack.Count() > 0 ? stack[stack.Count() - 1] : 0) | visitor->GetCertifyCategory();
        }
    }
    return mask;
}

// Stores or removes the profile and brings name, fingerprint, statement, state and zones into line
// with it. It does not touch the cache; ReplaceCertificateProfile does that first.
void GcpVudurudizData::SetProfile(const GBuffer& id, GmProfile* profile) {
    if (!IsVudurudizCertificate(id)) return;
    GcwCertifyWorkflowInterface* workflow = CpAnyWorkflow();
    GString statement;
    if (profile) {
        // Data stored in a document that must stay ASCII is ASCII too.
        GAArray filters(fDocument, kGADirect);
        // Decoding runs through the filters in list order, so the ASCII layer, being the
        // outermost, has to come before FlateDecode.
        if (!GmProfileAllowsBinaryData(*profile)) filters.Append(GAName(fDocument, GBuffer("ASCII85Decode"), kGADirect));
        filters.Append(GAName(fDocument, GBuffer("FlateDecode"), kGADirect));
        // A single filter is passed as a plain name, two as an array. Either way this happens
        // before the item is stored.
        if (filters.GetCount() == 1) {
            workflow->SetPrivateData(fDocument, GAName(fDocument, GBuffer("FlateDecode"), kGADirect));
        } else {
            workflow->SetPrivateData(fDocument, filters);
        }
        workflow->SetCertificateProperty(fDocument, id, GName(kCpProfileItem), CpBytesOfProfile(*profile),
                                         kCpKeptApart);
        GString name;
        GBuffer fingerprint;
        profile->GetName(name);
        profile->GetFingerprint(fingerprint);
        workflow->SetCertificateDataInfo(fDocument, id, name, fingerprint);
        statement = GStringTable::GetString(kCpTextConforms);
        statement.Substitute(name);
    } else {
        // Without a profile the item goes, and name and fingerprint are emptied, so nothing of the
        // earlier profile stays behind.
        if (HasItem(id, kCpProfileItem)) workflow->RemoveCertificateProperty(fDocument, id, GName(kCpProfileItem));
        workflow->SetCertificateDataInfo(fDocument, id, GString(), GBuffer());
        statement = GStringTable::GetString(kCpTextNoProfile);
    }
    workflow->SetCertificateStatement(fDocument, id, statement);
    // A result found with the earlier profile does not hold for the new one, so the state goes
    // back to 0.
    workflow->SetCertificateState(fDocument, id, 0);
    workflow->SetCertificateZones(fDocument, id, ErrorCheckObjectMask(profile));
    // Logged for a removed profile as well as for a new one.
    GcwEditLogRecord record(kCpTextProfileChanged);
    record.SetCategory(kCpProfileEditFlags);
    int32_t recordId = -1;
    workflow->LogEdit(fDocument, record, recordId, -1);
}

// The cached entry goes first; otherwise GetCertificateProfile would go on returning the earlier
// profile.
void GcpVudurudizData::ReplaceCertificateProfile(const GBuffer& id, GmProfile* profile) {
    ForgetCertificate(id);
    SetProfile(id, profile);
}

void GcpVudurudizData::SetDocumentProfile(GmProfile* profile) {
    GBuffer id;
    // A profile may add a certificate to hold it, whereas null just clears one that is already
    // there.
    if (profile ? EnsureVudurudizCertificate(id) : FindVudurudizCertificate(id)) ReplaceCertificateProfile(id, profile);
}

void GcpVudurudizData::SetCertificateResult(const GBuffer& id, int32_t result, const GString& text) {
    if (!IsVudurudizCertificate(id)) return;
    // The reverse of GetCertificateStatus for 3, 4 and 5, which become 1, 2 and 3; any other
    // result, such as 6, is stored as 0.
    const int32_t state = result == 3 ? 1 : result == 4 ? 2 : result == 5 ? 3 : 0;
    CpAnyWorkflow()->SetCertificateState(fDocument, id, state);
    CpAnyWorkflow()->SetCertificateStateText(fDocument, id, text);
}

void GcpVudurudizData::StoreReportDatabase(const GBuffer& id, const GPathName& file, int32_t format) {
    if (!IsVudurudizCertificate(id)) return;
    GcwCertifyWorkflowInterface* workflow = CpAnyWorkflow();
    const char* item = format == 1 ? kCpReport1Item : kCpReport2Item;
    const char* other = format == 1 ? kCpReport2Item : kCpReport1Item;
    // The new report goes in before the other format is removed, so an error while reading the
    // file leaves the stored reports alone.
    workflow->SetCertificateProperty(fDocument, id, GName(item), CpFileBytes(file), kCpKeptApart);
    if (HasItem(id, other)) workflow->RemoveCertificateProperty(fDocument, id, GName(other));
}

void GcpVudurudizData::StoreSignOffDatabase(const GBuffer& id, const GPathName& file) {
    if (!IsVudurudizCertificate(id)) return;
    CpAnyWorkflow()->SetCertificateProperty(fDocument, id, GName(kCpSignOffItem), CpFileBytes(file), kCpKeptApart);
}

int32_t GcpVudurudizData::GetReportDatabaseFormat(const GBuffer& id) {
    if (!IsVudurudizCertificate(id)) return 0;
    const int32_t state = GetCertificateStatus(id);
    // A report counts while the certificate has a result, so after SetProfile has reset the state
    // this answers 0 even if the item is still stored.
    if (state < 3 || state > 5) return 0;
    return HasItem(id, kCpReport2Item) ? 2 : HasItem(id, kCpReport1Item) ? 1 : 0;
}

// Callers have found the item through HasItem before, so the workflow exists here.
void GcpVudurudizData::ExportItem(const GBuffer& id, const char* name, const GPathName& file) {
    GBuffer bytes;
    int32_t kind = 0;
    CpAnyWorkflow()->GetCertificateProperty(fDocument, id, GName(name), bytes, kind);
    // Written in full first, then put in place whole.
    GmTempFile temporary("tmpExportedDatabase_XXXXXXX.tmp");
    {
        // The scope closes the temporary file before it is copied.
        GFileOutStream out(temporary.GetPath(), true);
        out.Write(bytes);
    }
    GFileSystem::CopyFile(temporary.GetPath(), file, true, false);
}

// The returned format tells the caller how to read the file; 0 means that the file was not
// written.
int32_t GcpVudurudizData::ExportReportDatabase(const GBuffer& id, const GPathName& file) {
    const int32_t format = GetReportDatabaseFormat(id);
    if (format == 0) return 0;
    ExportItem(id, format == 2 ? kCpReport2Item : kCpReport1Item, file);
    return format;
}

// Exports under the same condition as a report, a status from 3 to 5, and answers 2 whenever
// something was written.
int32_t GcpVudurudizData::ExportSignOffDatabase(const GBuffer& id, const GPathName& file) {
    if (!IsVudurudizCertificate(id)) return 0;
    const int32_t state = GetCertificateStatus(id);
    if (state < 3 || state > 5 || !HasItem(id, kCpSignOffItem)) return 0;
    ExportItem(id, kCpSignOffItem, file);
    return 2;
}

// Frees the cached profile, if any; the next GetCertificateProfile reads the item again.
void GcpVudurudizData::ForgetCertificate(const GBuffer& id) { fCache.erase(CpKey(id)); }

// Drops the cached profile when a message of kind 1 or 2 names a certificate of this document.
void GcpVudurudizData::Receive(GcwClientMessage* message) {
    // The cast gives null for a null message and for other message classes, so the test below
    // covers both before the kind is asked.
    const auto* single = dynamic_cast<const GcwClientMessageAboutSingleCertificate*>(message);
    if (!single || (message->GetKind() != 1 && message->GetKind() != 2)) return;
    // Compared by document object, so the same certificate id in another document does not empty
    // this cache.
    if (single->GetDocument().GetObjectImp() != fDocument.GetObjectImp()) return;
    ForgetCertificate(single->GetCertificateID());
}
