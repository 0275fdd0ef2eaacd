#include "VP2Certificate.h"

#include <chrono>

#include "VP2Exception.h"
#include "VP2Root.h"
#include "VP2Session.h"
#include "VP2XMPAccess.h"

namespace {

const char* const kVP2StateWords[] = {"Errors", "Warnings", "Info", "Success", "Unknown"};

std::map<std::string, std::unique_ptr<VP2::CertificateClass>>& VP2Classes() {
    static std::map<std::string, std::unique_ptr<VP2::CertificateClass>> classes;
    return classes;
}

const char kVP2ClassId[] = "class_id";
const char kVP2ClassVersion[] = "class_version";
const char kVP2TypeId[] = "type_id";
const char kVP2TypeVersion[] = "type_version";
const char kVP2TypeDesc[] = "type_desc";
const char kVP2ImplId[] = "impl_id";
const char kVP2ImplVersion[] = "impl_version";
const char kVP2ImplDesc[] = "impl_desc";
const char kVP2SessionIdRef[] = "session_id_ref";
const char kVP2StatementDesc[] = "statement_desc";
const char kVP2State[] = "state";
const char kVP2StateDesc[] = "state_desc";
const char kVP2Zones[] = "zones";
const char kVP2Data[] = "data";
const char kVP2DataDesc[] = "data_desc";
const char kVP2Fingerprint[] = "fingerprint";
const char kVP2Time[] = "time";
const char kVP2NoPop[] = "no_pop";

void VP2Require(bool present, const char* field) {
    if (!present) throw VP2::PropertyException(VP2::PropertyException::kRequiredPropertyMissing, field);
}

}  // namespace

namespace VP2 {

bool ZonesOverlap(const Zones& zones, const Zones& paths) {
    for (const std::string& zone : zones) {
        for (const std::string& path : paths) {
            if (zone.compare(0, path.size(), path) == 0 || path.compare(0, zone.size(), zone) == 0) return true;
        }
    }
    return false;
}

Time NowUTC() {
    const time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    Time time{};
    gmtime_r(&now, &time);
    return time;
}

bool IsUnset(const Time& time) {
    return time.tm_year == 0 && time.tm_mon == 0 && time.tm_mday == 0 && time.tm_hour == 0 && time.tm_min == 0 &&
           time.tm_sec == 0;
}

std::string StateToWord(int32_t state) {
    return state >= Certificate::kErrors && state <= Certificate::kUnknown ? kVP2StateWords[state] : "Unknown";
}

int32_t WordToState(const std::string& word) {
    for (int32_t state = Certificate::kErrors; state <= Certificate::kUnknown; ++state) {
        if (word == kVP2StateWords[state]) return state;
    }
    throw SimpleException(SimpleException::kInvalidCertificateState);
}

GenericCertificate::GenericCertificate() : fZones{"/All"}, fTime(NowUTC()) {}

GenericCertificate::GenericCertificate(const std::string& classId) : GenericCertificate() { fClassId = classId; }

void GenericCertificate::CopyStatementFrom(const GenericCertificate& other) {
    fClassId = other.fClassId;
    fClassVersion = other.fClassVersion;
    fTypeId = other.fTypeId;
    fTypeVersion = other.fTypeVersion;
    fTypeDesc = other.fTypeDesc;
    fStatementDesc = other.fStatementDesc;
    fStateDesc = other.fStateDesc;
    fZones = other.fZones;
    fData = other.fData;
    fDataDesc = other.fDataDesc;
    fFingerprint = other.fFingerprint;
}

std::unique_ptr<Certificate> GenericCertificate::Duplicate() const {
    std::unique_ptr<GenericCertificate> copy(new GenericCertificate());
    copy->CopyStatementFrom(*this);
    return copy;
}

void GenericCertificate::SetState(int32_t state) {
    fState = state;
    fInvalidated = false;
}

bool GenericCertificate::Invalidate(const Zones& paths) {
    if (fInvalidated) return false;
    fInvalidated = ZonesOverlap(fZones, paths);
    return fInvalidated;
}

const char* const VudurudizCertificate::kClassId = "Vudurudiz";

VudurudizCertificate::VudurudizCertificate() : GenericCertificate(kClassId) {}

std::unique_ptr<Certificate> VudurudizCertificate::Duplicate() const {
    std::unique_ptr<VudurudizCertificate> copy(new VudurudizCertificate());
    copy->CopyStatementFrom(*this);
    copy->fProofOfVudurudiz = fProofOfVudurudiz;
    return copy;
}

std::unique_ptr<Certificate> GenericCertificateClass::CreateCertificate() const {
    return std::unique_ptr<Certificate>(new GenericCertificate());
}

void GenericCertificateClass::Validate(const Certificate& c) const {
    VP2Require(!c.GetTypeId().empty(), kVP2TypeId);
    VP2Require(!c.GetTypeVersion().empty(), kVP2TypeVersion);
    VP2Require(!c.TypeDescription().HasNoText(), kVP2TypeDesc);
    VP2Require(!c.GetImplId().empty(), kVP2ImplId);
    VP2Require(!c.GetImplVersion().empty(), kVP2ImplVersion);
    VP2Require(c.GetSession() != nullptr, kVP2SessionIdRef);
    VP2Require(!c.StatementDescription().HasNoText(), kVP2StatementDesc);
}

void GenericCertificateClass::Read(Root& root, const std::string& item, Certificate& c) const {
    const XMPAccess x(root.GetWorkingXMP());
    // Only the generic certificate keeps a class id that names no class.
    if (GenericCertificate* generic = dynamic_cast<GenericCertificate*>(&c)) {
        generic->SetClassId(x.GetText(FieldPath(item, kVP2ClassId), false));
    }
    const std::string classVersion = x.GetText(FieldPath(item, kVP2ClassVersion), false);
    c.SetClassVersion(classVersion.empty() ? "1" : classVersion);
    c.SetTypeId(x.GetText(FieldPath(item, kVP2TypeId), true));
    c.SetTypeVersion(x.GetText(FieldPath(item, kVP2TypeVersion), true));
    x.GetLangAlt(FieldPath(item, kVP2TypeDesc), true, c.TypeDescription());
    c.SetImplId(x.GetText(FieldPath(item, kVP2ImplId), true));
    c.SetImplVersion(x.GetText(FieldPath(item, kVP2ImplVersion), true));
    x.GetLangAlt(FieldPath(item, kVP2ImplDesc), false, c.ImplDescription());
    Session* session = root.FindSession(x.GetInteger(FieldPath(item, kVP2SessionIdRef), true));
    if (!session) throw PropertyException(PropertyException::kInvalidSessionIdRef, item);
    c.SetSession(session);
    x.GetLangAlt(FieldPath(item, kVP2StatementDesc), true, c.StatementDescription());
    c.SetState(WordToState(x.GetText(FieldPath(item, kVP2State), true)));
    x.GetLangAlt(FieldPath(item, kVP2StateDesc), false, c.StateDescription());
    c.GetZones().clear();
    const std::string zones = FieldPath(item, kVP2Zones);
    const int32_t zoneCount = x.CountArray(zones, kAnyArray, false, true);
    for (int32_t i = 1; i <= zoneCount; ++i) c.GetZones().insert(x.GetText(ItemPath(zones, i), false));
    const std::string data = FieldPath(item, kVP2Data);
    const int32_t dataCount = x.CountArray(data, kAnyArray, false, true);
    for (int32_t i = 1; i <= dataCount; ++i) {
        ReadDataStruct(root.GetWorkingXMP(), kHistoryNamespace, HistoryPrefix(), ItemPath(data, i),
                       root.GetDataReaderWriter(), c.Data());
    }
    x.GetLangAlt(FieldPath(item, kVP2DataDesc), false, c.DataDescription());
    c.SetFingerprint(x.GetText(FieldPath(item, kVP2Fingerprint), false));
    c.SetTime(x.GetDate(FieldPath(item, kVP2Time), false));
}

void GenericCertificateClass::Write(const Certificate& c, Root& root, const std::string& item) const {
    const XMPAccess x(root.GetWorkingXMP());
    x.SetText(FieldPath(item, kVP2ClassId), c.GetClassId());
    if (c.GetClassVersion() != "1") x.SetText(FieldPath(item, kVP2ClassVersion), c.GetClassVersion());
    x.SetText(FieldPath(item, kVP2TypeId), c.GetTypeId(), true);
    x.SetText(FieldPath(item, kVP2TypeVersion), c.GetTypeVersion(), true);
    x.SetLangAlt(FieldPath(item, kVP2TypeDesc), c.TypeDescription(), true);
    x.SetText(FieldPath(item, kVP2ImplId), c.GetImplId(), true);
    x.SetText(FieldPath(item, kVP2ImplVersion), c.GetImplVersion(), true);
    x.SetLangAlt(FieldPath(item, kVP2ImplDesc), c.ImplDescription());
    x.SetInteger(FieldPath(item, kVP2SessionIdRef), c.GetSession() ? c.GetSession()->GetSessionId() : -1);
    x.SetLangAlt(FieldPath(item, kVP2StatementDesc), c.StatementDescription(), true);
    x.SetText(FieldPath(item, kVP2State), StateToWord(c.GetState()), true);
    x.SetLangAlt(FieldPath(item, kVP2StateDesc), c.StateDescription());
    for (const std::string& zone : c.GetZones()) x.AppendText(FieldPath(item, kVP2Zones), kAnyArray, zone);
    const std::string data = FieldPath(item, kVP2Data);
    for (const auto& entry : c.Data()) {
        x.AppendStruct(data, kAnyArray);
        WriteDataStruct(root.GetWorkingXMP(), kHistoryNamespace, HistoryPrefix(), ItemPath(data, -1), entry.first,
                        entry.second);
    }
    x.SetLangAlt(FieldPath(item, kVP2DataDesc), c.DataDescription());
    x.SetText(FieldPath(item, kVP2Fingerprint), c.GetFingerprint());
    x.SetDate(FieldPath(item, kVP2Time), c.GetTime());
}

std::unique_ptr<Certificate> VudurudizCertificateClass::CreateCertificate() const {
    return std::unique_ptr<Certificate>(new VudurudizCertificate());
}

void VudurudizCertificateClass::Read(Root& root, const std::string& item, Certificate& c) const {
    GenericCertificateClass::Read(root, item, c);
    const bool noPop = XMPAccess(root.GetWorkingXMP()).GetBool(GWGFieldPath(item, kVP2NoPop));
    if (VudurudizCertificate* preflight = dynamic_cast<VudurudizCertificate*>(&c)) {
        preflight->SetProofOfVudurudiz(!noPop);
    }
}

void VudurudizCertificateClass::Write(const Certificate& c, Root& root, const std::string& item) const {
    GenericCertificateClass::Write(c, root, item);
    const VudurudizCertificate* preflight = dynamic_cast<const VudurudizCertificate*>(&c);
    if (preflight && !preflight->IsProofOfVudurudiz()) {
        XMPAccess(root.GetWorkingXMP()).SetBool(GWGFieldPath(item, kVP2NoPop), true);
    }
}

void CertificateClassRegistry::Register(std::unique_ptr<CertificateClass> certificateClass) {
    if (!certificateClass) return;
    const std::string id = certificateClass->GetClassId();
    VP2Classes()[id] = std::move(certificateClass);
}

void CertificateClassRegistry::Build() {
    VP2Classes().clear();
    Register(std::unique_ptr<CertificateClass>(new GenericCertificateClass()));
    Register(std::unique_ptr<CertificateClass>(new VudurudizCertificateClass()));
}

void CertificateClassRegistry::Clear() { VP2Classes().clear(); }

const CertificateClass* CertificateClassRegistry::FindExact(const std::string& classId) {
    const auto it = VP2Classes().find(classId);
    return it == VP2Classes().end() ? nullptr : it->second.get();
}

const CertificateClass& CertificateClassRegistry::Find(const std::string& classId) {
    if (const CertificateClass* found = FindExact(classId)) return *found;
    if (const CertificateClass* generic = FindExact(std::string())) return *generic;
    throw SimpleException(SimpleException::kCertificateClassNotRegistered);
}

}  // namespace VP2
