#include "GADocNativeImp.h"

#include <cmath>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocDidSaveMessage.h"
#include "GADocSaveParams.h"
#include "GADocSecuritySettings.h"
#include "GADocSignals.h"
#include "GADocWillSaveMessage.h"
#include "GAEquivalenceStrategy.h"
#include "GAException.h"
#include "GAName.h"
#include "GANativeIncrementalSave.h"
#include "GANativeObjectFactory.h"
#include "GANativeIndirectReference.h"
#include "GANativePDFFile.h"
#include "GANativeStructureScan.h"
#include "GANativeXRefParser.h"
#include "GANativeXRefUpdate.h"
#include "GANumber.h"
#include "GAObjectId.h"
#include "GAPDFFile.h"
#include "GAStandardSecurityHandler.h"
#include "GAString.h"
#include "GAXRefOriginal.h"
#include "GBufferedOutStreamDecorator.h"
#include "GASaveStamp.h"
#include "GDate.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GInStream.h"
#include "GMD5Context.h"
#include "GName.h"
#include "GPDFDocEncoding.h"
#include "GPlatformEncoding.h"
#include "GProgressStep.h"
#include "GSignal.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "platform/PlatformRandom.h"

namespace {

const int32_t kGeneralException = 1000001;
const int32_t kNoDocument = 1000102;
const int32_t kIncrementalOfReadOnly = 1000111;
const int32_t kTargetNotWritable = 1000112;
const int32_t kNoCatalog = 1000128;
const int32_t kNoVersion = 1000115;
const int32_t kUnknownSecurityHandler = 1000119;

const GName kKeyInfo("Info");
const GName kKeyID("ID");
const GName kKeyEncrypt("Encrypt");
const GName kKeyRoot("Root");
const GName kKeyVersion("Version");
const GName kKeyPerms("Perms");
const GName kKeyDocMDP("DocMDP");
const GName kKeyReference("Reference");
const GName kKeyTransformMethod("TransformMethod");
const GName kKeyTransformParams("TransformParams");
const GName kKeyP("P");
const GName kKeyR("R");
const GName kKeyL("L");

// The full save writes through a buffer of this size.
const int32_t kSaveBuffer = 0x100000;
// Files at or past 4 GiB are not compared with a linearization length.
const int64_t kLinearizedLengthLimit = int64_t(1) << 32;

void SendDoc(int32_t id, GADocNativeImp* doc) { GSignal<GADoc>::Get(id)->Send(GADoc(doc->GetObjectImp(), 0)); }

// The bytes of a text in the first encoding that holds it exactly.
GBuffer TextBytes(const GString& text) {
    GBuffer out;
    if (text.ConvertTo(out, GPDFDocEncoding::Instance()) == kEncodingExact) return out;
    if (text.ConvertTo(out, GPlatformEncoding::Default()) == kEncodingExact) return out;
    text.ConvertTo(out, GUTF8Encoding::Instance());
    return out;
}

// The incremental save's view of the document.
class IncrementalDocument : public GANativeIncrementalSave::Document {
public:
    IncrementalDocument(GADocNativeImp& doc, const GADocSaveParams& params) : fDoc(doc), fParams(params) {}
    const GPathName& GetPathName() override { return fDoc.PathName(); }
    GAPDFFile& GetPDFFile() override {
        GAPDFFile* file = fDoc.GetPDFFile();
        if (!file) throw GAExLowLevelNative(kNoDocument);
        return *file;
    }
    void MakeSavingTempName(const GPathName& target, GPathName& out) override { fDoc.MakeSavingTempName(target, out); }
    void WriteUpdate(GOutStream& out, int64_t baseOffset) override {
        fDoc.Factory().WriteDocument(out, baseOffset, fParams, true);
    }
    void Unload() override { fDoc.UnloadForSave(); }

private:
    GADocNativeImp& fDoc;
    const GADocSaveParams& fParams;
};

}  // namespace

GADocNativeImp::GADocNativeImp(const GPathName& path, const GBuffer& password, bool writable, bool temporary)
    : fPath(path),
      fPassword(password),
      fOpenCount(0),
      fModified(0),
      fSavedModified(0),
      fWritable(writable ? 1 : 0),
      fTemporary(temporary ? 1 : 0),
      fRepaired(0),
      fUntrackedNesting(0),
      fDocMajor(0),
      fDocMinor(0),
      fFileMajor(0),
      fFileMinor(0),
      fDocOption(0),
      fPendingUserPassword(nullptr),
      fPendingOwnerPassword(nullptr),
      fPendingSettings(nullptr),
      fNoSecurity(0),
      fFactory(nullptr),
      fFile(nullptr),
      fXRef(nullptr),
      fScan(nullptr) {
    // The document is its own document.
    SetDoc(this);
    // The password is kept only to open the file with: a copy of its own,
    // not a reference to the caller's bytes.
    fPassword = GBuffer(password.Data(), password.Length());
}

GADocNativeImp::~GADocNativeImp() {
    // The undo history holds objects of this document: they go while the
    // document can still answer for them.
    GetUndoManager().Reset();
    DeleteLoaded();
    if (fTemporary) GFileSystem::DeleteNoThrow(fPath);
    ClearPendingSecurity();
}

void GADocNativeImp::DeleteLoaded() {
    GANativeStructureScan* scan = fScan;
    fScan = nullptr;
    delete scan;
    GANativeObjectFactory* factory = fFactory;
    fFactory = nullptr;
    delete factory;
    GAXRef* xref = fXRef;
    fXRef = nullptr;
    delete xref;
    GANativePDFFile* file = fFile;
    fFile = nullptr;
    delete file;
}

GPathName GADocNativeImp::AbsolutePath(const GPathName& path) {
    if (path.GetString().IsEmpty() || !path.IsRelative()) return path;
    GPathName folder;
    try {
        GFileSystem::GetCurrentFolder(folder);
    } catch (const GException&) {
        // Without a current folder the name names nothing: it is refused as
        // a missing file would be.
        return path;
    }
    return GPathName(folder, path);
}

GANativeObjectFactory& GADocNativeImp::Factory() const {
    if (!fFactory) throw GAExLowLevelNative(kNoDocument);
    return *fFactory;
}

GADict GADocNativeImp::Trailer() { return Factory().GetTrailer(); }

GAObjectFactory* GADocNativeImp::GetObjectFactory() { return fFactory; }

GAPDFFile* GADocNativeImp::GetPDFFile() { return fFile; }

// ---------------------------------------------------------------------------
// Loading, opening and closing

void GADocNativeImp::Load() {
    try {
        if (GFileSystem::FileExistsNoThrow(fPath)) {
            fFile = new GANativePDFFile(fPath);
            // 1000120 for a file without a header passes on: a file that is
            // no PDF is not repaired.
            std::unique_ptr<GAXRefOriginal> xref(new GAXRefOriginal(fFile, -1));
            try {
                GANativeXRefParser(this, *xref).ReadAll();
            } catch (const GException&) {
                // Cross-reference data that cannot be read are rebuilt from a
                // scan of the whole file; what the reading filled is dropped.
                xref.reset();
                xref.reset(GetStructureScan(true)->BuildXRef());
            }
            if (fWritable) {
                fXRef = new GANativeXRefUpdate(xref.get());
                xref.release();
            } else {
                fXRef = xref.release();
            }
        } else {
            std::unique_ptr<GAXRefOriginal> xref(new GAXRefOriginal());
            fXRef = new GANativeXRefUpdate(xref.get());
            xref.release();
        }
        fFactory = new GANativeObjectFactory(this);
        if (!fTemporary) SupplyMissingRoot();
    } catch (...) {
        DeleteLoaded();
        throw;
    }
}

// A trailer without "Root" takes the last catalog the scan finds. The entry
// is part of what was read, not a change: no undo record, no modified flag.
void GADocNativeImp::SupplyMissingRoot() {
    const GADict trailer = fXRef->GetTrailer();
    if (!trailer.IsValid() || trailer.Has(kKeyRoot)) return;
    GANativeStructureScan* scan = GetStructureScan(true);
    GAObjectId catalog;
    if (!scan || !scan->GetLastCatalog(catalog)) return;
    GADictNativeImp* dict = dynamic_cast<GADictNativeImp*>(GAObjectNativeImp::Native(trailer.GetObjectImp()));
    if (dict) dict->PutRaw(kKeyRoot, new GANativeIndirectReference(catalog, this));
}

GANativeStructureScan* GADocNativeImp::GetStructureScan(bool create) {
    if (!fScan && create && fFile) fScan = new GANativeStructureScan(this, fFile);
    return fScan;
}

void GADocNativeImp::LoadIfNeeded() {
    if (!fFactory) Load();
}

void GADocNativeImp::Open() {
    const bool loading = fFactory == nullptr;
    LoadIfNeeded();
    try {
        fFactory->GetTrailer();
    } catch (...) {
        // A file refused here (encrypted) must not stay loaded for a later
        // Open to find without asking again.
        if (loading && fOpenCount == 0) Unload();
        throw;
    }
    ++fOpenCount;
}

void GADocNativeImp::Close() {
    if (fOpenCount == 0) return;
    if (--fOpenCount > 0) return;
    SendDoc(kGADocWillClose, this);
    SendDoc(kGADocWillChangeFile, this);
    Unload();
    SendDoc(kGADocDidReleaseFile, this);
}

void GADocNativeImp::CloseAll() {
    while (fOpenCount > 0) Close();
}

void GADocNativeImp::UnloadForSave() {
    // The undo history goes first: its records still work on the objects.
    GetUndoManager().Reset();
    if (fFactory) fFactory->DetachObjects();
    Unload();
}

void GADocNativeImp::Unload() {
    GetUndoManager().Reset();
    if (fFactory) fFactory->ReleaseIdleObjects();
    fRepaired = fScan ? 1 : 0;
    DeleteLoaded();
}

// ---------------------------------------------------------------------------
// The object part

GAObjectImp* GADocNativeImp::CopyTo(int32_t, const GADoc&, GACopyTable&) const { throw GAExWrongObjectType(); }

GAObjectImp* GADocNativeImp::Clone(GACloneStrategy&, const GADoc&) const { throw GAExWrongObjectType(); }

bool GADocNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareDoc(GADoc(const_cast<GADocNativeImp*>(this)), other);
}

int32_t GADocNativeImp::Hash(GAHashingStrategy&) const { return 0; }

void GADocNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    const_cast<GADocNativeImp*>(this)->Accept(visitor, strategy);
}

void GADocNativeImp::MarkChanged() { SetModified(true); }

int64_t GADocNativeImp::WriteBody(GOutStream&, const GARenumbering*, GAStandardSecurityHandler*) const { return 0; }

// ---------------------------------------------------------------------------
// Version

bool GADocNativeImp::ReadHeaderVersion(int64_t& digitsOffset, int32_t& digitsLength, int32_t& major,
                                       int32_t& minor) {
    std::unique_ptr<GInStream> in;
    if (fFile) {
        in.reset(fFile->OpenInputStream(0));
    } else {
        if (!GFileSystem::FileExistsNoThrow(fPath)) return false;
        in.reset(new GFileInStream(fPath));
    }
    return FindHeaderVersion(*in, digitsOffset, digitsLength, major, minor);
}

bool GADocNativeImp::GetHeaderVersion(int32_t& major, int32_t& minor) {
    int64_t offset = 0;
    int32_t length = 0;
    return ReadHeaderVersion(offset, length, major, minor);
}

void GADocNativeImp::GetVersion(int32_t& major, int32_t& minor) {
    if (fDocMajor == 0) {
        if (fFile || GFileSystem::FileExistsNoThrow(fPath)) {
            int32_t headerMajor = 0;
            int32_t headerMinor = 0;
            if (GetHeaderVersion(headerMajor, headerMinor)) {
                fDocMajor = headerMajor;
                fDocMinor = headerMinor;
            }
            // Read, not made: asking for the version creates no catalog.
            GAObject root;
            Trailer().Get(root, kKeyRoot);
            if (root.GetType() == kGADict) {
                GAObject value;
                GADict(root).Get(value, kKeyVersion);
                int32_t catalogMajor = 0;
                int32_t catalogMinor = 0;
                bool found = false;
                if (value.GetType() == kGAName) {
                    GBuffer text;
                    GAName(value).GetString(text);
                    int32_t length = 0;
                    found = ParseVersionDigits(text, catalogMajor, catalogMinor, length);
                } else if (value.GetType() == kGANumber) {
                    const double x = GANumber(value).GetValue();
                    if (std::isfinite(x) && x >= 0 && x < 100) {
                        catalogMajor = static_cast<int32_t>(x);
                        catalogMinor = static_cast<int32_t>((x - catalogMajor + 0.0001) * 10);
                        found = true;
                    }
                }
                if (found && (catalogMajor > fDocMajor || (catalogMajor == fDocMajor && catalogMinor > fDocMinor))) {
                    fDocMajor = catalogMajor;
                    fDocMinor = catalogMinor;
                }
            }
            if (fDocMajor == 0) throw GASimpleException(kNoVersion);
        } else {
            fDocMajor = 1;
            fDocMinor = 4;
        }
        fFileMajor = fDocMajor;
        fFileMinor = fDocMinor;
    }
    major = fDocMajor;
    minor = fDocMinor;
}

void GADocNativeImp::SetVersion(int32_t major, int32_t minor) {
    int32_t currentMajor = 0;
    int32_t currentMinor = 0;
    GetVersion(currentMajor, currentMinor);
    if (currentMajor == major && currentMinor == minor) return;
    fDocMajor = major;
    fDocMinor = minor;
    SetModified(true);
    GADict catalog;
    GetCatalog(catalog);
    if (major > 1 || (major == 1 && minor > 3)) {
        const std::string text = std::to_string(major) + "." + std::to_string(minor);
        catalog.Put(kKeyVersion, GAName(GADoc(this), GBuffer(text.data(), static_cast<int32_t>(text.size())),
                                        kGADirect));
    } else {
        catalog.Remove(kKeyVersion);
    }
}

void GADocNativeImp::UpdateHeaderVersion() {
    if (fFileMajor == fDocMajor && fFileMinor == fDocMinor) return;
    if (fDocMajor == 1 && fDocMinor >= 0 && fDocMinor < 4) {
        int64_t offset = 0;
        int32_t length = 0;
        int32_t major = 0;
        int32_t minor = 0;
        if (!ReadHeaderVersion(offset, length, major, minor)) throw GASimpleException(kNoVersion);
        GBuffer text;
        FormatVersionDigits(fDocMajor, fDocMinor, length, text);
        if (!fFile) throw GAExLowLevelNative(kNoDocument);
        fFile->Seek(offset);
        fFile->Write(text);
    }
    fFileMajor = fDocMajor;
    fFileMinor = fDocMinor;
}

// ---------------------------------------------------------------------------
// Catalog, Info, objects

void GADocNativeImp::GetCatalog(GADict& out) { out = GADict(Factory().GetRoot()); }

void GADocNativeImp::GetInfo(GAObject& out) { out = Factory().GetInfo(); }

bool GADocNativeImp::HasInfo() { return Trailer().Has(kKeyInfo); }

void GADocNativeImp::GetOrCreateInfo(GADict& out) {
    GADict trailer = Trailer();
    if (trailer.Has(kKeyInfo)) {
        GAObject info;
        trailer.Get(info, kKeyInfo);
        out = GADict(info);
        return;
    }
    const GADict info(GADoc(this), kGAIndirect);
    trailer.Put(kKeyInfo, info);
    out = info;
}

void GADocNativeImp::GetObject(GAObject& out, int32_t number) {
    GANativeObjectFactory& factory = Factory();
    const uint32_t masked = static_cast<uint32_t>(number) & GAObjectId::kNumberMask;
    out = GAObject(factory.GetObject(GAObjectId(masked, factory.GetGeneration(masked))));
}

void GADocNativeImp::BeginUntrackedChanges() {
    if (fUntrackedNesting++ == 0) fSavedModified = fModified;
}

void GADocNativeImp::EndUntrackedChanges() {
    if (fUntrackedNesting == 0) return;
    if (--fUntrackedNesting == 0) fModified = fSavedModified;
}

void GADocNativeImp::GetID(GBuffer& first, GBuffer& second) {
    first.Clear();
    second.Clear();
    const GAObject id = Factory().GetID();
    if (id.GetType() != kGAArray) return;
    // Files carry IDs of one string or of other objects: an element that
    // is missing or not a string reads as empty rather than failing every
    // caller that only wants to tell files apart.
    const GAArray array(id);
    GBuffer* parts[2] = {&first, &second};
    for (int32_t i = 0; i < 2 && i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        if (element.GetType() == kGAString) GAString(element).GetBytes(*parts[i]);
    }
}

void GADocNativeImp::SetID(const GBuffer& first, const GBuffer& second) {
    const GADoc doc(this);
    const GAString one(doc, first, kGADirect);
    one.SetHex(true);
    const GAString two(doc, second, kGADirect);
    two.SetHex(true);
    GADict trailer = Trailer();
    GAObject existing;
    trailer.Get(existing, kKeyID);
    // The keys of an encrypted file are made with its first identifier: while
    // the file keeps them (no new security is pending) only the second one
    // changes, and a file encrypted without identifier keeps having none.
    const bool keepsKeys = SecurityHandler() && !fNoSecurity && !fPendingSettings && !fPendingUserPassword &&
                           !fPendingOwnerPassword;
    if (keepsKeys && existing.GetType() != kGAArray) return;
    if (existing.GetType() == kGAArray) {
        GAArray array(existing);
        if (!keepsKeys) array.Put(0, one);
        array.Put(1, two);
        return;
    }
    GAArray array(doc, kGADirect);
    array.Append(one);
    array.Append(two);
    trailer.Put(kKeyID, array);
}

void GADocNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) {
    GADict catalog;
    if (HasInfo()) {
        {
            GProgressStep step(0.05);
            GAObject info;
            GetInfo(info);
            info.GetObjectImp()->Accept(visitor, strategy);
        }
        GProgressStep step(0.95);
        GetCatalog(catalog);
        catalog.Accept(visitor, strategy);
        return;
    }
    GProgressStep step(1.0);
    GetCatalog(catalog);
    catalog.Accept(visitor, strategy);
}

void GADocNativeImp::GetFileType(GFileType*& out) { out = GFileSystem::GetFileType(fPath); }

bool GADocNativeImp::SetFileType(const GFileType& type) {
    GPathName path = fPath;
    GFileSystem::SetFileType(path, type, false);
    return true;
}

bool GADocNativeImp::WasRepaired() { return fRepaired != 0 || fScan != nullptr; }

bool GADocNativeImp::IsLinearized() {
    try {
        if (!fFactory || !fFile) return false;
        const GAObject dict = fFactory->GetLinearizationDict();
        if (dict.GetType() != kGADict) return false;
        GAObject length;
        GADict(dict).Get(length, kKeyL);
        if (length.GetType() != kGANumber) return false;
        const int64_t fileLength = fFile->GetLength();
        if (fileLength >= kLinearizedLengthLimit) return false;
        return GANumber(length).GetValue() == static_cast<double>(fileLength);
    } catch (const GAException&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Security

bool GADocNativeImp::IsEncrypted() { return Trailer().Has(kKeyEncrypt); }

// The handler of the file as read; taking the trailer builds it.
const GAStandardSecurityHandler* GADocNativeImp::SecurityHandler() {
    Trailer();
    return Factory().GetDecryptor(nullptr);
}

int32_t GADocNativeImp::GetEncryptionKind() {
    const GAStandardSecurityHandler* handler = SecurityHandler();
    if (!handler) return 1;
    if (handler->GetFilter().Bytes() != GBuffer("Standard")) return 2;
    const int32_t v = handler->GetV();
    const int32_t r = handler->GetR();
    const bool keyLengthKnown = handler->GetKeyLength() >= 5 && handler->GetKeyLength() <= 16;
    if (v > 4) return 4;
    if (v <= 1) return 8;
    if (v == 2) return (r == 2 || r == 3) && keyLengthKnown ? 16 : 4;
    if (v == 3) return keyLengthKnown ? 16 : 4;
    if (r != 4) return 4;
    const bool aes = handler->GetStreamMethod() == GAStandardSecurityHandler::kGACryptAES ||
                     handler->GetStringMethod() == GAStandardSecurityHandler::kGACryptAES;
    return aes ? 64 : 32;
}

void GADocNativeImp::GetSecurityFilter(GString& out) {
    const GAStandardSecurityHandler* handler = SecurityHandler();
    out.Clear();
    if (handler) out = handler->GetFilter();
}

uint16_t GADocNativeImp::GetDocMDPPermission() {
    uint16_t level = 65535;
    GAObject root;
    Trailer().Get(root, kKeyRoot);
    if (root.GetType() != kGADict) return level;
    GAObject perms;
    GADict(root).Get(perms, kKeyPerms);
    if (perms.GetType() != kGADict) return level;
    GAObject docMDP;
    GADict(perms).Get(docMDP, kKeyDocMDP);
    if (docMDP.GetType() != kGADict) return level;
    GAObject reference;
    GADict(docMDP).Get(reference, kKeyReference);
    if (reference.GetType() != kGAArray) return level;
    const GAArray references(reference);
    for (int32_t i = 0; i < references.GetCount(); ++i) {
        GAObject element;
        references.Get(element, i);
        if (element.GetType() != kGADict) continue;
        const GADict signature(element);
        GAObject method;
        signature.Get(method, kKeyTransformMethod);
        if (method.GetType() != kGAName || !GAName(method).Equals("DocMDP")) continue;
        int64_t p = 2;
        GAObject params;
        signature.Get(params, kKeyTransformParams);
        if (params.GetType() == kGADict) {
            GAObject value;
            GADict(params).Get(value, kKeyP);
            if (value.GetType() == kGANumber) p = GANumber(value).GetInt64();
        }
        level = p == 2 ? 2 : (p == 3 ? 3 : 0);
        break;
    }
    return level;
}

int32_t GADocNativeImp::GetPermissionCode() {
    int32_t revision = 0;
    int32_t permissions = 0;
    GADict trailer = Trailer();
    GAObject encrypt;
    trailer.Get(encrypt, kKeyEncrypt);
    if (encrypt.GetType() == kGADict) {
        const GADict dict(encrypt);
        GAObject value;
        dict.Get(value, kKeyR);
        if (value.GetType() == kGANumber) revision = GANumber(value).GetLong();
        dict.Get(value, kKeyP);
        // The low 16 bits whichever way the 32 bits are written (signed, or
        // unsigned by some producers).
        if (value.GetType() == kGANumber) permissions = static_cast<int32_t>(GANumber(value).GetInt64() & 0xFFFF);
    }
    const GAStandardSecurityHandler* handler = SecurityHandler();
    return SummarizePermissions(revision, permissions, GetDocMDPPermission(),
                                handler ? handler->GetEncryptMetadata() : true);
}

bool GADocNativeImp::HasFullAccess() {
    const GAStandardSecurityHandler* handler = SecurityHandler();
    if (!handler) return !IsEncrypted();
    return handler->HasOwnerAccess();
}

void GADocNativeImp::OpenSecurity(const GBuffer& password) { Factory().InitSecurityWithPassword(password); }

void GADocNativeImp::EncryptData(GBuffer& data, int32_t number, int32_t generation) {
    const GAStandardSecurityHandler* handler = SecurityHandler();
    if (handler) handler->EncryptString(data, static_cast<uint32_t>(number), static_cast<uint32_t>(generation));
}

void GADocNativeImp::DecryptData(GBuffer& data, int32_t number, int32_t generation) {
    const GAStandardSecurityHandler* handler = SecurityHandler();
    if (handler) handler->DecryptString(data, static_cast<uint32_t>(number), static_cast<uint32_t>(generation));
}

void GADocNativeImp::SetOwnerPassword(const GBuffer& password) {
    GBuffer* copy = new GBuffer(password.Data(), password.Length());
    delete fPendingOwnerPassword;
    fPendingOwnerPassword = copy;
}

void GADocNativeImp::SetUserPassword(const GBuffer& password) {
    GBuffer* copy = new GBuffer(password.Data(), password.Length());
    delete fPendingUserPassword;
    fPendingUserPassword = copy;
}

void GADocNativeImp::SetSecuritySettings(const GADocSecuritySettings& settings) {
    GADocSecuritySettings* copy = new GADocSecuritySettings(settings);
    delete fPendingSettings;
    fPendingSettings = copy;
}

void GADocNativeImp::ClearPendingSecurity() {
    delete fPendingSettings;
    fPendingSettings = nullptr;
    delete fPendingUserPassword;
    fPendingUserPassword = nullptr;
    delete fPendingOwnerPassword;
    fPendingOwnerPassword = nullptr;
    fNoSecurity = 0;
}

// ---------------------------------------------------------------------------
// Offsets

int64_t GADocNativeImp::GetObjectOffsetInRevision(int32_t number, int32_t generation, int32_t revision) {
    const GAObjectId id(static_cast<uint32_t>(number) & GAObjectId::kNumberMask, static_cast<uint16_t>(generation));
    return Factory().GetByteOffsetInRevision(id, revision);
}

int64_t GADocNativeImp::GetObjectOffset(int32_t number, int32_t generation) {
    return Factory().GetByteOffset(static_cast<uint32_t>(number) & GAObjectId::kNumberMask,
                                   static_cast<uint16_t>(generation));
}

void GADocNativeImp::GetRevisionOffsets(GTable<int64_t>& out) { Factory().GetRevisionOffsets(out); }

// ---------------------------------------------------------------------------
// Saving

void GADocNativeImp::PrepareSaveParams(GADocSaveParams& params) {
    if (params.GetNoSecurity()) return;
    if (fNoSecurity) {
        params.SetNoSecurity(true);
        return;
    }
    if (fPendingSettings && !params.GetSecuritySettings()) params.SetSecuritySettings(*fPendingSettings);
    if (fPendingUserPassword && !params.GetUserPassword()) params.SetUserPassword(*fPendingUserPassword);
    if (fPendingOwnerPassword && !params.GetOwnerPassword()) params.SetOwnerPassword(*fPendingOwnerPassword);
}

void GADocNativeImp::UpdateFileID() {
    GADict trailer = Trailer();
    // The keys of an encrypted file are made with the first identifier, so
    // a file encrypted without one keeps having none: with a new one its
    // passwords would no longer open it.
    if (!trailer.Has(kKeyID) && SecurityHandler()) return;
    GBuffer seed;
    GASaveStampNow().ToPDFString(seed);
    int64_t epoch = 0;
    if (GASaveStampEpoch(epoch)) {
        // A reproducible save: the identifier comes from the document alone.
        // The one it had stands for the random bytes, so an update still
        // changes it. Neither the folder nor the name of the file counts: a
        // new document's file and the file a save writes before putting it
        // in place have names made up at random.
        GBuffer first, second;
        GetID(first, second);
        seed.Append(first);
        seed.Append(second);
    } else {
        // Identifiers take random bytes too: two saves within one second of
        // the same file would otherwise get the same identifier.
        uint8_t random[16];
        if (ovplatform::RandomBytes(random, sizeof random) == 0)
            seed.Append(random, static_cast<int32_t>(sizeof random));
        seed.Append(TextBytes(fPath.GetString()));
    }
    GAObject infoObject;
    trailer.Get(infoObject, kKeyInfo);
    if (infoObject.GetType() == kGADict) {
        const GADict info(infoObject);
        GADictIterator entries(info);
        GName key("");
        GAObject value;
        while (entries.Next(key, value)) {
            if (value.GetType() != kGAString) continue;
            GBuffer bytes;
            GAString(value).GetBytes(bytes);
            seed.Append(bytes);
        }
    }
    uint8_t digest[16];
    GMD5Context md5;
    md5.UpdateBuffer(seed);
    md5.Final(digest);
    const GADoc doc(this);
    const GAString id(doc, GBuffer(digest, 16), kGADirect);
    id.SetHex(true);
    GAObject existing;
    trailer.Get(existing, kKeyID);
    if (existing.GetType() == kGAArray) {
        GAArray(existing).Put(1, id);
        return;
    }
    GAArray array(doc, kGADirect);
    array.Append(id);
    const GAString copy(doc, GBuffer(digest, 16), kGADirect);
    copy.SetHex(true);
    array.Append(copy);
    trailer.Put(kKeyID, array);
}

void GADocNativeImp::MakeSavingTempName(const GPathName& target, GPathName& out) {
    GString leaf = target.GetLeafName();
    GBuffer text = TextBytes(leaf);
    // The name only: dots would start an extension.
    for (int32_t i = 0; i < text.Length(); ++i) {
        if (text[i] == '.') text.Data()[i] = '_';
    }
    text.Append("_SavingDoc_XXXXX");
    GPathName templ(kSpecialFolderTemporary);
    templ.AppendText(GString(text, GUTF8Encoding::Instance()));
    GFileSystem::MakeUniqueFileName(templ, out, GFileType::FindByKind(kFileTypeTemporary), true);
}

int64_t GADocNativeImp::Save(const GADocSaveParams& params) {
    GProgressStep progress(1.0);
    Factory();
    // Without a writer a save is refused before it changes or announces
    // anything.
    if (!GANativeObjectFactory::GetSaveWriter()) {
        GExceptionContextScope context(fPath);
        throw GAExLowLevelNative(kGeneralException);
    }
    // A file whose catalog is lost (the recovery scan found none either)
    // would be written as a file no reader opens: refused before any file
    // is touched. Read from the trailer as it is: asking for the catalog
    // would make an empty one. A new document is left to its maker.
    if (!fTemporary) {
        GAObject root;
        Trailer().Get(root, kKeyRoot);
        if (root.GetType() != kGADict) throw GAExLowLevelNative(kNoCatalog);
    }
    const GPathName target = params.GetPath().GetString().IsEmpty() ? fPath : AbsolutePath(params.GetPath());
    const bool ontoItself = GFileSystem::FileExistsNoThrow(target) && GFileSystem::IsSameFile(target, fPath);
    if (params.IsIncremental() && !fWritable && ontoItself) throw GASimpleException(kIncrementalOfReadOnly);
    if (GFileSystem::FileExistsNoThrow(target) && !ontoItself &&
        (GFileSystem::HasAttributes(target, GFileSystem::kAttributeReadOnly, true) || GFileSystem::IsInUse(target))) {
        throw GASimpleException(kTargetNotWritable);
    }

    UpdateFileID();
    GADocSaveParams prepared(params);
    PrepareSaveParams(prepared);
    // Rebuilt cross-reference data leaves no section an update could name
    // as its "Prev": the update's own section would then hide every object
    // it does not list, so such a file is written in full.
    if (fScan) prepared.SetIncremental(false);
    const GADoc self(GetObjectImp(), 0);
    GSignal<GADocWillSaveMessage>::Get(kGADocWillSave)->Send(GADocWillSaveMessage(self, prepared));
    SendDoc(kGADocWillChangeFile, this);

    try {
        if (prepared.IsIncremental()) {
            SaveIncremental(target, prepared);
        } else {
            SaveFull(target, prepared);
        }
    } catch (...) {
        // The document is loaded again from whatever file its path names,
        // so that it stays usable after the failure.
        try {
            LoadIfNeeded();
        } catch (...) {
        }
        throw;
    }
    fPath = target;
    LoadIfNeeded();
    fTemporary = 0;
    fModified = 0;
    UpdateHeaderVersion();
    ClearPendingSecurity();
    GSignal<GADocDidSaveMessage>::Get(kGADocDidSave)->Send(GADocDidSaveMessage(self));
    return 0;
}

void GADocNativeImp::SaveFull(const GPathName& target, const GADocSaveParams& params) {
    GetUndoManager().Reset();
    // A copy into another file leaves the document as it is, so that a
    // read-only document can be saved as one; over its own file it cannot.
    const bool elsewhere = !(GFileSystem::FileExistsNoThrow(target) && GFileSystem::IsSameFile(target, fPath));
    GPathName written;
    MakeSavingTempName(target, written);
    try {
        {
            GProgressStep step(0.9);
            GFileOutStream stream(written, true);
            GBufferedOutStreamDecorator buffered(stream, kSaveBuffer);
            Factory().CloseGenerationGate();
            try {
                const GANativeObjectFactory::SaveElsewhereScope scope(Factory(), elsewhere);
                Factory().WriteDocument(buffered, 0, params, false);
            } catch (...) {
                Factory().OpenGenerationGate();
                throw;
            }
            Factory().OpenGenerationGate();
            // Here, not in the destructor, so that a failing write is reported.
            buffered.Flush();
        }
        GProgressStep step(0.1);
        const bool wasTemporary = fTemporary != 0;
        const GPathName oldPath = fPath;
        UnloadForSave();
        GFileType* type = GFileSystem::GetFileType(target);
        try {
            // The written file replaces the target whole or leaves it as it
            // was: renamed over it, or copied beside it first when the
            // temporary folder lies on another file system.
            GFileSystem::ReplaceWithFile(written, target);
        } catch (const GException&) {
            throw GASimpleException(kTargetNotWritable);
        }
        GPathName typed = target;
        if (type) GFileSystem::SetFileType(typed, *type, false);
        if (wasTemporary && !GFileSystem::IsSameFile(oldPath, target)) {
            try {
                GFileSystem::DeleteFile(oldPath);
            } catch (const GSimpleException&) {
            }
        }
    } catch (...) {
        GFileSystem::DeleteNoThrow(written);
        throw;
    }
    GFileSystem::DeleteNoThrow(written);
}

void GADocNativeImp::SaveIncremental(const GPathName& target, const GADocSaveParams& params) {
    IncrementalDocument document(*this, params);
    GANativeIncrementalSave::Save(document, target);
}

int64_t GADocNativeImp::GetPreviousXRefOffset() {
    if (!fFile) throw GAExLowLevelNative(kNoDocument);
    return GANativeIncrementalSave::GetPreviousXRefOffset(*fFile, fScan != nullptr);
}
