/*
 * Builds the format-1 history record of a session in a temporary PDF of its own and moves it into
 * the certified document as a stream. Setters fill the record dictionary in the catalog of that
 * session document; WriteRecord completes it, saves it as a stream and adds a stamp. For a live
 * session the stamp is 16 zero bytes until the document has been saved; StampSavedRecord then
 * digests the saved file and writes the result in place. Signatures removed meanwhile are
 * collected by Receive, written with the next record, and can be taken back from it.
 */
#include "GcwActiveSessionCertify1.h"

#include <algorithm>

#include "GAArray.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAPDFFile.h"
#include "GASCIIEncoding.h"
#include "GAString.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GMD4Digest.h"
#include "GName.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwCoreLayer.h"
#include "GcwHistoryCheckSumGenerator.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwJobInfo.h"
#include "GcwPDFFileSession.h"
#include "GcwSession.h"
#include "GcwSessionCertify2.h"
#include "GcwSessionHost.h"
#include "GcwStreamFilters.h"
#include "GcwTemporaryFile.h"
#include "GcwWorkflowSignature.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;

namespace {

typedef GONativeDigitalSignatureSupportImp GcwSig;

// The text that stands in the stamp's input for a signature's byte range,
// whose numbers signing fills in after the stamp was taken.
const char kGcwByteRangeText[] = "[0 2147483647 2147483647 2147483647]";
// The text is 36 characters long: two brackets, the 0, three spaces and three numbers of ten
// digits. The same count is skipped in the file, so the substitution leaves the length of the
// digest's input unchanged.
constexpr int64_t kGcwByteRangeTextLength = 36;

// Validity is tested before the type is asked for.
bool GcwIsDict(const GAObject& value) { return value.IsValid() && value.GetType() == kGADict; }

// All of a stream's bytes.
void GcwReadAll(GInStream& in, GBuffer& out) {
    out = GBuffer();
    GBuffer piece;
    while (in.Read(piece, 1 << 16) > 0) out.Append(piece);
}

// Feeds the file's bytes [from, to) to the digest.
void GcwFeed(GAPDFFile& file, GMD4Digest& digest, int64_t from, int64_t to) {
    // Reads blocks of 1,048,576 bytes to keep memory small. A range of 2,500,000 bytes takes two
    // full blocks and one of 402,848.
    constexpr int32_t kBlock = 1 << 20;
    GBuffer block;
    for (int64_t at = from; at < to;) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(kBlock, to - at));
        file.Seek(at);
        // A read that yields nothing throws, because a digest over part of the range would pass
        // for a complete one. A short read is fine: the position advances by the bytes received.
        if (file.Read(block, n) <= 0) throw GException();
        digest.Update(block);
        at += block.Length();
    }
}

// The record's content as the profile in the session document: a copy of
// the profile file's profile dated as that file is (now when undated).
GAObject GcwImportProfile(const GPathName& path, const GADoc& target) {
    GmProfileFile file(path, false);
    GmProfile* source = file.IsValid() ? file.GetProfile() : nullptr;
    // An invalid file or profile gives an empty object, which the caller treats like missing data.
    if (!source || !source->IsValid()) return GAObject();
    GmProfile copy(target);
    if (!copy.CopyFrom(*source)) return GAObject();
    GDate date(true);
    source->GetLastChanged(date);
    copy.Touch(date);
    return copy.GetRoot();
}

// The session document at a unique temporary path. Without such a path
// the session cannot be recorded: the file error ends its construction.
GcwSessionDocument* GcwNewSessionDocument() {
    const GPathName path = GcwTemporaryFile::MakePath("ActSes_XXXXX.pdf");
    if (path.GetString().IsEmpty()) throw GException(40068);
    return new GcwSessionDocument(path);
}

}  // namespace

GcwActiveSessionCertify1::GcwActiveSessionCertify1(GcwSessionHost* host, GcwSessionCertify1* previous)
    : GcwSessionCertify1(host, previous),
      fDocument(host ? host->GetCertifiedDocument() : GADoc()),
      fStartTime(true),
      fEndTime(V::NoDate()) {
    // States 2 and 3 carry over from the previous session. With another state, or without a
    // previous session, this one starts at 1.
    const int32_t before = previous ? previous->GetDocState() : 1;
    fDocState = before == 2 || before == 3 ? before : 1;
    fSessionDocument.reset(GcwNewSessionDocument());
    Subscribe();
}

// Serves records written after the fact. State 4 lies outside the range 1 to 3, so WriteRecord
// leaves out the environment, edit log, user and job info and does not invent dates. A nonzero
// span lets PutStamp compute the stamp at once.
GcwActiveSessionCertify1::GcwActiveSessionCertify1(GcwSessionHost* host, GcwSessionCertify2* version2,
                                                   const GString& comment, const GADoc& document, int64_t span)
    : GcwSessionCertify1(host, nullptr),
      fDocument(host ? host->GetCertifiedDocument() : GADoc()),
      fComment(comment),
      fDocState(4),
      fChecksumSpan(span),
      fChecksumDocument(document),
      fStartTime(V::NoDate()),
      fEndTime(V::NoDate()) {
    fSessionDocument.reset(GcwNewSessionDocument());
    // Dates and user come from the version-2 session when there is one; otherwise the dates stay
    // unset.
    if (version2) {
        version2->GetStartTime(fStartTime);
        version2->GetEndTime(fEndTime);
        version2->GetComment(fComment);
        fUser.reset(new GcwUserInfo());
        version2->GetUserInfo(*fUser);
    }
    Subscribe();
}

GcwActiveSessionCertify1::~GcwActiveSessionCertify1() {
    // The legacy certificate was built on this object and goes first. The profile lies in the
    // session document, so it is released before that document is closed.
    fLegacyCertificate.reset();
    Disconnect(GcwSig::kWillRemoveValueSignal);
    Disconnect(GcwSig::kFieldRemovedSignal);
    DisconnectAll();
    ReleaseProfile();
    fSessionDocument.reset();
    fJobInfo.reset();
    fUser.reset();
}

void GcwActiveSessionCertify1::Subscribe() {
    Connect(GcwSig::kFieldRemovedSignal);
    Connect(GcwSig::kWillRemoveValueSignal);
}

void GcwActiveSessionCertify1::Changed() const {
    // The flag belongs to the certified document; the session document is temporary and is not
    // marked.
    if (fDocument.IsValid()) fDocument.SetModified(true);
}

bool GcwActiveSessionCertify1::GetStartTime(GDate& out) {
    // The date is handed out even when the result is false; it is then the "no date" value.
    out = fStartTime;
    return !V::IsNoDate(out);
}

bool GcwActiveSessionCertify1::GetEndTime(GDate& out) {
    out = fEndTime;
    return !V::IsNoDate(out);
}

void GcwActiveSessionCertify1::SetEndTime(const GDate& date) { fEndTime = date; }

void GcwActiveSessionCertify1::GetUserInfo(GcwUserInfo& out) {
    // A stored user exists only for a record written afterwards. A live session describes the
    // current user and machine, or gives empty details without a core layer.
    if (fUser) {
        out = *fUser;
        return;
    }
    const GcwCoreLayer* core = GetCoreLayer();
    if (!core) {
        out = GcwUserInfo();
        return;
    }
    const GcwMachineInfo& machine = core->GetMachineIdentity();
    out = GcwUserInfo(core->GetContact(), machine.userName, machine.hostName, machine.address);
}

void GcwActiveSessionCertify1::GetSessionEnv(GString& out) {
    const GcwCoreLayer* core = GetCoreLayer();
    out = core ? core->GetApplicationInfo().GetDisplayText() : GString();
}

const GcwContactInfo* GcwActiveSessionCertify1::GetJobInfo() {
    if (fJobInfo) return fJobInfo.get();
    // Without its own job info a session answers with that of its predecessor, which may ask
    // further back in turn.
    return GetPrevious() ? GetPrevious()->GetJobInfo() : nullptr;
}

void GcwActiveSessionCertify1::GetRecordDict(GADict& out) {
    out = GADict();
    if (!fSessionDocument) return;
    const GADoc& doc = fSessionDocument->GetDocument();
    GADict catalog;
    doc.GetCatalog(catalog);
    // The dictionary is created on first request and hung into the catalog, so later calls get the
    // same one. The result stays invalid without a session document, which callers must check.
    if (V::GetDict(catalog, K::kHistory, out)) return;
    out = GADict(doc, kGAIndirect);
    catalog.Put(GName(K::kHistory), out);
}

void GcwActiveSessionCertify1::SetComment(const GString& comment) {
    fComment = comment;
    Changed();
}

void GcwActiveSessionCertify1::SetDocState(int32_t state) {
    // Setting the same state again does not mark the document changed.
    if (state == fDocState) return;
    fDocState = state;
    Changed();
}

GcwCertificateLegacyVudurudiz* GcwActiveSessionCertify1::GetLegacyVudurudizCertificate(bool force) {
    GString profile;
    // Without force a statement is made only when the record has a profile name, so the result may
    // be null. This session owns the object and hands out the same one until it is dropped.
    if (!fLegacyCertificate && (force || GetProfileName(profile))) {
        fLegacyCertificate.reset(new GcwCertificateLegacyVudurudiz(this));
    }
    return fLegacyCertificate.get();
}

void GcwActiveSessionCertify1::DropLegacyVudurudizCertificate() {
    // Properties are cleared while the statement still exists. The state returns to 1 even when
    // there was no statement.
    if (fLegacyCertificate) fLegacyCertificate->ClearProperties();
    SetDocState(1);
    fLegacyCertificate.reset();
}

bool GcwActiveSessionCertify1::HasCertificationData() {
    const GAObject profile = GetProfile();
    return (profile.IsValid() && profile.GetType() != kGANull) || HasOwnProfile();
}

void GcwActiveSessionCertify1::SetDatabase(const char* key, int32_t version, std::unique_ptr<GInStream> data) {
    GADict record;
    GetRecordDict(record);
    if (!record.IsValid()) return;
    const GADoc& doc = fSessionDocument->GetDocument();
    // Missing data does not remove the key but writes a name that marks the entry as deleted, so a
    // deletion differs from an entry never set.
    if (data) {
        GADict dict(doc, kGADirect);
        dict.Put(GName(K::kVersion), GANumber(doc, version, kGADirect));
        const GTable<GAFilter> filters = GcwEncodingFilters(doc, GAName(doc, GBuffer("FlateDecode"), kGADirect));
        record.Put(GName(key), GAStream(doc, dict, *data, filters, kGAIndirect));
    } else {
        record.Put(GName(key), GAName(doc, GBuffer(K::kDeleted), kGADirect));
    }
    Changed();
}

void GcwActiveSessionCertify1::SetProfileDB(std::unique_ptr<GInStream> data) {
    SetDatabase(K::kProfileDB, 1, std::move(data));
}

void GcwActiveSessionCertify1::SetReportDatabase(std::unique_ptr<GInStream> data) {
    SetDatabase(K::kReportDatabase, 2, std::move(data));
}

void GcwActiveSessionCertify1::SetSignOffDatabase(std::unique_ptr<GInStream> data) {
    SetDatabase(K::kSignOffDatabase, 2, std::move(data));
}

// The bytes go through a temporary file, because a profile is read from a path. Both ways out of
// the import delete that file. False is returned only when there is no record to write to.
bool GcwActiveSessionCertify1::SetProfile(std::unique_ptr<GInStream> data) {
    GADict record;
    GetRecordDict(record);
    if (!record.IsValid()) return false;
    const GADoc& doc = fSessionDocument->GetDocument();
    GAObject profile;
    if (data) {
        const GPathName path = GcwTemporaryFile::MakePath("CertProf_XXXXX.qvp");
        if (!path.GetString().IsEmpty()) {
            try {
                GBuffer bytes;
                GcwReadAll(*data, bytes);
                {
                    // The inner scope closes the stream, so the bytes are on disk before the file
                    // is opened as a profile.
                    GFileOutStream out(path, true);
                    if (!bytes.IsEmpty()) out.Write(bytes);
                }
                profile = GcwImportProfile(path, doc);
            } catch (...) {
                GFileSystem::DeleteNoThrow(path);
                throw;
            }
            GFileSystem::DeleteNoThrow(path);
        }
    }
    // The old profile is let go before its entry in the record is replaced.
    ReleaseProfile();
    // No data and data that yields no profile end alike: the entry is marked as deleted and no own
    // profile is kept.
    if (GcwIsDict(profile))
        record.Put(GName(K::kNewProfile), profile);
    else
        record.Put(GName(K::kNewProfile), GAName(doc, GBuffer(K::kDeleted), kGADirect));
    SetOwnProfile(GcwIsDict(profile) ? profile : GAObject());
    Changed();
    return true;
}

std::unique_ptr<GInStream> GcwActiveSessionCertify1::GetProfileStream() {
    const GAObject profile = GetProfile();
    if (!GcwIsDict(profile)) return EmptyStream();
    const GPathName path = GcwTemporaryFile::MakePath("CertProf_XXXXX.qvp");
    if (path.GetString().IsEmpty()) return EmptyStream();
    try {
        {
            // The inner scope ends the profile file's use of the path before the same path is
            // opened as a stream. Failures delete the file and give an empty stream.
            GmProfileFile file(path, true);
            GmProfile source{GADict(profile)};
            GmProfile* copy = file.GetProfile();
            if (!copy || !source.IsValid() || !copy->CopyFrom(source)) {
                GFileSystem::DeleteNoThrow(path);
                return EmptyStream();
            }
            // The copy is given the source's date, so that exporting does not make the profile
            // look newly changed.
            GDate date(true);
            source.GetLastChanged(date);
            copy->Touch(date);
            if (!file.WriteToFile()) {
                GFileSystem::DeleteNoThrow(path);
                return EmptyStream();
            }
        }
        // The stream owns the file: it goes when the stream goes.
        return GcwTemporaryFile::OpenOwnedStream(path);
    } catch (...) {
        GFileSystem::DeleteNoThrow(path);
        throw;
    }
}

// Looks without creating; the result is invalid when the record has no such dictionary.
GADict GcwActiveSessionCertify1::GetPrivateDict() {
    GADict record, priv;
    GetRecordDict(record);
    V::GetDict(record, K::kPrivate, priv);
    return priv;
}

GADict GcwActiveSessionCertify1::GetOrCreatePrivateDict() {
    GADict priv = GetPrivateDict();
    if (priv.IsValid() || !fSessionDocument) return priv;
    GADict record;
    GetRecordDict(record);
    // Made as an indirect object and put into the record at once, so the next call finds it.
    priv = GADict(fSessionDocument->GetDocument(), kGAIndirect);
    record.Put(GName(K::kPrivate), priv);
    return priv;
}

GAStream GcwActiveSessionCertify1::WriteRecord(const GAObject& filter) {
    if (!fSessionDocument) return GAStream();
    const GADoc& doc = fSessionDocument->GetDocument();
    GADict record;
    GetRecordDict(record);
    // The profile database belongs in the record only in states 2 and 3; in another state an entry
    // set earlier is dropped.
    if (fDocState != 2 && fDocState != 3) record.Remove(GName(K::kProfileDB));
    const bool inWorkflow = fDocState >= 1 && fDocState <= 3;

    V::PutNumber(doc, record, K::kVersion, 1.0);
    record.Put(GName(K::kComment), GAString(doc, fComment, kGADirect));
    record.Put(GName(K::kDocState), GANumber(doc, fDocState, kGADirect));
    // A session in the workflow has its start time written in any case, another one only when it
    // has a date.
    if (inWorkflow || !V::IsNoDate(fStartTime)) V::PutDate(doc, record, K::kStartTime, fStartTime);
    // A set end time is used as it is. Without one, states 1 to 3 write the present moment and
    // state 4 writes no entry.
    if (!V::IsNoDate(fEndTime))
        V::PutDate(doc, record, K::kEndTime, fEndTime);
    else if (inWorkflow)
        V::PutDate(doc, record, K::kEndTime, GDate(true));

    if (inWorkflow) {
        GString env;
        GetSessionEnv(env);
        const std::string ascii = env.ToStdString(GASCIIEncoding::Instance());
        record.Put(GName(K::kSessionEnv),
                   GAName(doc, GBuffer(ascii.data(), static_cast<int32_t>(ascii.size())), kGADirect));
        GAObject editLog, applications;
        fEditLog.Write(doc, editLog, applications);
        if (applications.IsValid() && applications.GetType() != kGANull)
            record.Put(GName(K::kApplications), applications);
        if (editLog.IsValid() && editLog.GetType() != kGANull) record.Put(GName(K::kEditLog), editLog);
        GcwUserInfo user;
        GetUserInfo(user);
        record.Put(GName(K::kUserID), user.WriteUserInfo(doc, true));
        if (fJobInfo) record.Put(GName(K::kJobInfo), GcwJobInfo::Write(doc, *fJobInfo));
    }
    GADict catalog;
    doc.GetCatalog(catalog);
    catalog.Put(GName(K::kHistory), record);

    // The session document is closed and opened again around the save.
    const bool heldProfile = GcwIsDict(GetProfile()) && HasOwnProfile();
    ReleaseProfile();
    GAStream stream = fSessionDocument->SaveAsStream(fDocument, filter);
    if (heldProfile) {
        // References into the document from before the save no longer serve, so record and profile
        // are looked up anew.
        GADict again, profile;
        GetRecordDict(again);
        if (V::GetDict(again, K::kNewProfile, profile)) TakeProfileAgain(profile);
    }

    // From here on objects are created in the certified document, where the stream now lives, and
    // no longer in the session document.
    GADict dict;
    stream.GetDict(dict);
    V::PutNumber(fDocument, dict, K::kVersion, 1.0);
    PutStamp(dict);
    if (fRemovedSignatures.Count() > 0) {
        GAArray changes;
        if (!V::GetArray(dict, K::kStampChanges, changes)) {
            changes = GAArray(fDocument, kGAIndirect);
            dict.Put(GName(K::kStampChanges), changes);
        }
        // Goes from the latest removal to the earliest: S1, S2, S3 are appended as S3, S2, S1.
        // TakeBackRemovedSignatures also reads backwards and so restores S1, S2, S3.
        for (int32_t i = fRemovedSignatures.Count() - 1; i >= 0; --i) {
            GADict change(fDocument, kGADirect);
            change.Put(GName(K::kType), GAName(fDocument, GBuffer(K::kTypeRemovedDigSig), kGADirect));
            change.Put(GName(K::kSigRef), fRemovedSignatures[i]);
            changes.Append(change);
        }
        // Cleared once written, so that the next record does not list them again. If this record
        // is given up, TakeBackRemovedSignatures brings them back.
        fRemovedSignatures.RemoveAll();
    }
    return stream;
}

void GcwActiveSessionCertify1::PutStamp(const GADict& dict) {
    GBuffer stamp;
    // With a span the stamp is computed now. Otherwise 16 zero bytes keep room for
    // StampSavedRecord to fill after the save.
    if (fChecksumSpan != 0 && fChecksumDocument.IsValid())
        GcwHistoryCheckSumGenerator(fChecksumDocument, fChecksumSpan).Generate(stamp);
    else
        stamp = GBuffer(std::string(16, '\0').data(), 16);
    GAString value(fDocument, stamp, kGADirect);
    // Hexadecimal form has a fixed width: 16 bytes take 32 digits and two brackets, 34 characters.
    // StampSavedRecord counts the room it needs in the same way.
    value.SetHex(true);
    dict.Put(GName(K::kStamp), value);
    GAObject length;
    dict.Get(length, GName(K::kLength));
    // An indirect length is replaced by its number, so the dictionary holds the length itself.
    if (length.IsValid() && length.GetType() == kGANumber && length.IsIndirect())
        dict.Put(GName(K::kLength), GANumber(fDocument, static_cast<double>(GANumber(length).GetLong()), kGADirect));
}

// Must run after the save, since it works on offsets in the written file. A record that is not
// indirect or has no place in the file is left alone.
void GcwActiveSessionCertify1::StampSavedRecord(GAStream& record, const GADict& signatureField) {
    if (!record.IsValid() || !record.IsIndirect() || !fDocument.IsValid()) return;
    GAPDFFile* file = fDocument.GetPDFFile();
    if (!file) return;
    const int32_t number = static_cast<int32_t>(record.GetObjectNumber());
    const int32_t generation = record.GetGeneration();
    const int64_t offset = fDocument.GetObjectOffset(number, generation);
    if (offset <= 0) return;
    GcwPDFFileSession value(*file, static_cast<uint64_t>(offset));
    const int64_t s = value.GetValueOffset();
    if (s < 0) return;
    // Encrypts a dummy of the stamp's size to learn how long the stored stamp will be.
    // Unencrypted, 16 bytes need 34 characters; if encryption made 48 bytes of them, 98 would be
    // needed.
    GBuffer probe(std::string(16, '\0').data(), 16);
    fDocument.EncryptData(probe, number, generation);
    const int32_t l = 2 * probe.Length() + 2;
    // A value whose text cannot hold the stamp is left as it is.
    if (l > value.GetTextLength()) return;
    value.WritePlaceholder(l);

    int64_t b = -1;
    if (signatureField.IsValid()) b = GcwWorkflowSignature::LocateSignatureRanges(signatureField).byteRangeOffset;
    const int64_t end = file->GetLength();
    // The byte range is given up when its 36 characters run past the end of the file or overlap
    // the stamp. With the stamp at 1000 and 34 long, a range at 980 would reach 1016 and is
    // dropped; one at 1034 is kept.
    if (b >= 0 && (b + kGcwByteRangeTextLength > end || (b < s && b + kGcwByteRangeTextLength > s) ||
                   (b > s && b < s + l)))
        b = -1;

    GMD4Digest digest;
    // Whichever branch runs, the digest sees the file without the stamp's own characters, which
    // cannot be part of their own input. The branches keep file order and differ in where the byte
    // range is replaced. With s 1000, l 34, b 3000 and end 5000 it takes 0 to 1000, 1034 to 3000,
    // the fixed text, then 3036 to 5000: 4966 bytes, which is the file less the stamp.
    if (b < 0) {
        GcwFeed(*file, digest, 0, s);
        GcwFeed(*file, digest, s + l, end);
    } else if (b < s) {
        GcwFeed(*file, digest, 0, b);
        digest.Update(kGcwByteRangeText, kGcwByteRangeTextLength);
        GcwFeed(*file, digest, b + kGcwByteRangeTextLength, s);
        GcwFeed(*file, digest, s + l, end);
    } else {
        GcwFeed(*file, digest, 0, s);
        GcwFeed(*file, digest, s + l, b);
        digest.Update(kGcwByteRangeText, kGcwByteRangeTextLength);
        GcwFeed(*file, digest, b + kGcwByteRangeTextLength, end);
    }
    uint8_t bytes[16];
    digest.Final(bytes);
    GBuffer stamp(reinterpret_cast<const char*>(bytes), 16);
    // The file length goes into the stamp before encryption; afterwards it could no longer be put
    // into the plain bytes.
    GcwHistoryCheckSumGenerator::PutLength(stamp, end);
    // Uses the object number and generation of the probe above, as the encryption is tied to the
    // object that holds the string.
    fDocument.EncryptData(stamp, number, generation);
    value.WriteValue(stamp);
    // The save let go of the objects it wrote: the record is read again.
    GAObject again;
    fDocument.GetObject(again, number);
    // The caller's reference is replaced only when the object read is a stream; otherwise it stays
    // as it was.
    if (again.IsValid() && again.GetType() == kGAStream) record = GAStream(again);
}

void GcwActiveSessionCertify1::TakeBackRemovedSignatures(const GAObject& record) {
    if (!record.IsValid() || record.GetType() != kGAStream) return;
    GADict dict;
    GAStream(record).GetDict(dict);
    GAArray changes;
    if (!V::GetArray(dict, K::kStampChanges, changes)) return;
    // Reads backwards to undo the reversed order in which WriteRecord appended the entries.
    // Entries of another type, or without a signature dictionary, are passed over.
    for (int32_t i = changes.GetCount() - 1; i >= 0; --i) {
        GADict change, signature;
        GBuffer type;
        if (!V::GetDict(changes, i, change) || !V::GetName(change, K::kType, type) ||
            !(type == GBuffer(K::kTypeRemovedDigSig)) || !V::GetDict(change, K::kSigRef, signature))
            continue;
        fRemovedSignatures.Append(signature);
    }
}

void GcwActiveSessionCertify1::Receive(int32_t id, const GADocDigSignatureMessage& message) {
    if (id != GcwSig::kFieldRemovedSignal && id != GcwSig::kWillRemoveValueSignal) return;
    // Messages about other open documents arrive here too; comparing the object behind each handle
    // picks out this one.
    if (message.GetDoc().GetObjectImp() != fDocument.GetObjectImp()) return;
    const GADict& field = message.GetField();
    GAObject value = message.GetSignature();
    // A field dictionary takes precedence: its current "V" replaces the signature named in the
    // message. If that is no dictionary, nothing is recorded.
    if (GcwIsDict(field)) value = V::Get(field, "V");
    if (GcwIsDict(value)) fRemovedSignatures.Append(GADict(value));
}

GAStream GcwActiveSessionCertify1::WriteRecordAfterwards(GcwSessionHost* host, GcwSession& session,
                                                         const GString& comment, int64_t span,
                                                         const GAObject& filter) {
    GcwSessionCertify2* version2 = nullptr;
    // The kind is checked before the cast, since only a composite has a format-2 part. For another
    // session the record is written without version-2 data.
    if (session.IsKindOf(GcwSession::HistorySessionKind()))
        version2 = static_cast<GcwSessionComposite&>(session).GetFormat2Part();
    // This part lives for the one call and takes its session document with it. The returned stream
    // outlasts it because WriteRecord saves into the certified document. The host must not be
    // null.
    GcwActiveSessionCertify1 part(host, version2, comment, host->GetCertifiedDocument(), span);
    return part.WriteRecord(filter);
}
