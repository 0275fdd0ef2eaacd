#include "GAStreamNativeImp.h"

#include <atomic>
#include <memory>

#include "GACloneStrategy.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GADocImp.h"
#include "GAEquivalenceStrategy.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumberImp.h"
#include "GAFilter.h"
#include "GAFilterChain.h"
#include "GANativeFactoryBase.h"
#include "GANativeStreamEnd.h"
#include "GAObjectFactory.h"
#include "GAObjectLayerConstants.h"
#include "GASCIIEncoding.h"
#include "GAStandardSecurityHandler.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOutStream.h"
#include "GPartialInStream.h"
#include "GPathName.h"
#include "GStreamUtilities.h"
#include "GString.h"

namespace {

const int32_t kExternalDataUnavailable = 1000116;
const int32_t kURLFileSpec = 1000117;
const int32_t kEmbeddedFile = 1000118;
const int32_t kNotCloneable = 2450;

std::atomic<int32_t> gExternalDataAccess(kGAExternalDataRefused);

const GName kKeyEF("EF");
const GName kKeyFS("FS");
// The file-specification key of this platform's file system.
const GName kKeyUnix("Unix");

// A clone of the stream, or the engine's failure when it has none.
GInStream* CloneOf(GInStream& stream) {
    GInStream* clone = stream.Clone();
    if (!clone) throw GSimpleException(kNotCloneable);
    return clone;
}

// Whether a file-specification text leaves the document's folder: rooted,
// with a volume, or with a ".." component (either slash separates, as
// file specifications made on other systems use both).
bool LeavesFolder(const std::string& text) {
    if (text.empty()) return false;
    if (text[0] == '/' || text[0] == '\\' || text.find(':') != std::string::npos) return true;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void GAStreamNativeImp::SetExternalDataAccess(int32_t access) { gExternalDataAccess.store(access); }

int32_t GAStreamNativeImp::GetExternalDataAccess() { return gExternalDataAccess.load(); }

GAStreamNativeImp::GAStreamNativeImp(GADictNativeImp* dict, GPartialInStream* source)
    : fDict(dict), fSource(source), fCachedLength(-1), fTransformed(false) {
    fDict->AddRef();
}

GAStreamNativeImp::GAStreamNativeImp(const GAObjectId& id, GADictNativeImp* dict, GPartialInStream* source)
    : GAObjectNativeImp(id), fDict(dict), fSource(source), fCachedLength(-1), fTransformed(false) {
    fDict->AddRef();
    try {
        fDict->MakeElementOf(id);
    } catch (...) {
        fDict->Release();
        delete fSource;
        throw;
    }
    fDict->SetId(GAObjectId(id.GetNumber() | GAObjectId::kDirect, id.GetGeneration()));
}

GAStreamNativeImp::~GAStreamNativeImp() {
    delete fSource;
    fDict->Release();
}

void GAStreamNativeImp::GetDict(GADict& out) const { out = GADict(static_cast<GADictImp*>(fDict)); }

int64_t GAStreamNativeImp::GetLength() const { return fLengthProblem != 0 ? fRecoveredLength : DictLength(); }

int64_t GAStreamNativeImp::DictLength() const {
    try {
        GAObject value;
        fDict->Get(value, kGAKeyLength);
        GANumberImp* number = value.GetObjectImp()->AsNumber();
        if (!number) return 0;
        const int64_t length = number->GetInt64();
        // -1 would mean "no limit" to the reader: a negative Length reads as empty.
        return length > 0 ? length : 0;
    } catch (const GAException&) {
        return 0;
    }
}

void GAStreamNativeImp::RecoverLength() {
    int64_t declared = -1;
    try {
        GAObject value;
        fDict->Get(value, kGAKeyLength);
        GANumberImp* number = value.GetObjectImp() ? value.GetObjectImp()->AsNumber() : nullptr;
        if (number && number->IsInteger() && number->GetInt64() >= 0) declared = number->GetInt64();
    } catch (const GAException&) {
        // A Length that cannot be read (one that loads the stream itself
        // again, for one) is no Length.
    }
    fSource->SetLength(-1);
    std::unique_ptr<GInStream> reader(CloneOf(*fSource));
    const GANativeStreamEnd end = FindStreamDataEnd(*reader, declared);
    reader.reset();
    if (end.problem == 0) return;
    // The dictionary keeps what the file says, for the checks that judge
    // the file; the data read and saved are those found.
    fLengthProblem = end.problem;
    fRecoveredLength = end.length;
    fCachedLength = -1;
}

GInStream* GAStreamNativeImp::OpenStored() const {
    if (fCachedLength < 0) fCachedLength = GetLength();
    fSource->SetLength(fCachedLength);
    std::unique_ptr<GInStream> reader(CloneOf(*fSource));
    reader->Rewind();
    return reader.release();
}

GInStream* GAStreamNativeImp::GetInStream(bool decode) const {
    if (fCachedLength < 0) fCachedLength = GetLength();
    std::unique_ptr<GInStream> reader(fDict->Has(kGAKeyF) ? OpenExternal() : OpenStored());
    reader->Rewind();
    if (!decode) return reader.release();
    GTable<GAFilter> filters;
    GetFilters(filters);
    // The chain owns the reader from here on, also when it fails.
    return DecodeChain(reader.release(), filters);
}

void GAStreamNativeImp::GetData(GBuffer& out) const {
    out.Clear();
    std::unique_ptr<GInStream> reader(GetInStream(true));
    GBuffer piece;
    while (reader->Read(piece, 4096) > 0) out.Append(piece);
    // A decoder that met damage ends like an intact stream: the data read
    // are not the whole data.
    if (const int32_t damage = reader->DataError()) throw GSimpleException(damage);
}

void GAStreamNativeImp::GetFilters(GTable<GAFilter>& out) const {
    GADocFactory* factory = GetDocFactory();
    if (!factory) {
        out.RemoveAll();
        return;
    }
    GADict dict;
    GetDict(dict);
    factory->GetFilters(dict, out);
}

GInStream* GAStreamNativeImp::OpenExternal() const {
    GAObject fileSpec;
    fDict->Get(fileSpec, kGAKeyF);
    GPathName path;
    if (fileSpec.GetType() == kGAString) {
        path = ResolveFileSpec(GAString(fileSpec), 0);
    } else if (fileSpec.GetType() == kGADict) {
        const GADict fileSpecDict(fileSpec);
        if (fileSpecDict.Has(kKeyEF)) throw GASimpleException(kEmbeddedFile);
        int32_t kind = 0;
        GAObject fileSystem;
        fileSpecDict.Get(fileSystem, kKeyFS);
        if (fileSystem.GetType() == kGAName) kind = GAName(fileSystem).Equals("URL") ? 1 : 2;
        GAObject name;
        fileSpecDict.Get(name, fileSpecDict.Has(kGAKeyF) ? kGAKeyF : kKeyUnix);
        if (name.GetType() == kGAString) path = ResolveFileSpec(GAString(name), kind);
    }
    if (path.GetString().IsEmpty()) throw GASimpleException(kExternalDataUnavailable);
    return new GFileInStream(path);
}

GPathName GAStreamNativeImp::ResolveFileSpec(const GAString& fileSpec, int32_t kind) const {
    if (kind == 1) throw GASimpleException(kURLFileSpec);
    GString text;
    fileSpec.GetText(text);
    GBuffer ascii;
    text.ConvertTo(ascii, GASCIIEncoding::Instance());
    if (kind == 2 || ascii.IsEmpty()) return GPathName();
    const GString asciiText(ascii, GASCIIEncoding::Instance());

    // Saving copies external data into the output, so a name taken from
    // the file must not reach files the document has no business with.
    const int32_t access = GetExternalDataAccess();
    const std::string raw(reinterpret_cast<const char*>(ascii.Data()), static_cast<size_t>(ascii.Length()));
    if (access == kGAExternalDataRefused) throw GASimpleException(kExternalDataUnavailable);
    if (access != kGAExternalDataAnywhere && LeavesFolder(raw)) throw GASimpleException(kExternalDataUnavailable);

    GPathName folder;
    if (fDoc && !fDoc->PathName().GetString().IsEmpty()) folder = fDoc->PathName().GetParent();
    GPathName path;
    if (raw[0] == '/') {
        path.SetFromFileSpecString(asciiText);
    } else {
        if (folder.GetString().IsEmpty()) return GPathName();
        GPathName relative;
        relative.SetFromFileSpecString(asciiText);
        path = folder;
        path.Append(relative);
    }
    if (!GFileSystem::FileExistsNoThrow(path) && !folder.GetString().IsEmpty()) {
        GPathName platform;
        platform.SetFromPlatform(asciiText);
        if (platform.IsRelative()) path = GPathName(folder, platform);
    }
    if (access != kGAExternalDataAnywhere && (folder.GetString().IsEmpty() || !path.IsWithin(folder)))
        throw GASimpleException(kExternalDataUnavailable);
    return path;
}

GAObjectImp* GAStreamNativeImp::CopyTo(int32_t, const GADoc&, GACopyTable& visited) const {
    visited.Set(this, nullptr);
    throw GAExWrongObjectType();
}

GAObjectImp* GAStreamNativeImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    if (GAObjectImp* existing = ExistingClone(strategy, target)) return existing;
    // The stored bytes, external data or not: the clone's dictionary names
    // the same external file.
    std::unique_ptr<GInStream> reader(OpenStored());
    GAObjectFactory* factory = target.GetObjectFactory();
    GADict dict(factory->CreateDict(kGADirect)->AsDict());
    // An indirect Length stays indirect: the target's factory sets its value.
    GAObjectImp* const* length = fDict->GetEntries().Lookup(kGAKeyLength);
    if (length && IsReference(*length)) dict.Put(kGAKeyLength, GAObject(factory->CreateNumber(0, kGAIndirect)));
    GAStream stream(factory->CreateStream(dict, *reader, 1, GTable<GAFilter>())->AsStream());
    RecordClone(strategy, stream.GetObjectImp());
    GADict streamDict;
    stream.GetDict(streamDict);
    const GADictNativeImp::Entries& entries = fDict->GetEntries();
    fDict->OpenIterator();
    try {
        for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i)) {
            const GName key = entries.KeyAt(i);
            if (key == kGAKeyLength) continue;
            // The dictionary's entries follow the strategy as a dictionary's
            // do: a copy-on-write shares what it does not change.
            GAObject value(Resolved(entries.ValueAt(i)));
            int32_t decision = strategy.Decide(key, value);
            if (decision == kGAShareChild && !value.IsIndirect()) decision = kGACloneChild;
            switch (decision) {
                case kGACloneChild:
                    value.Clone(strategy, target);
                    streamDict.Put(key, value);
                    break;
                case kGAShareChild:
                    streamDict.Put(key, value);
                    break;
                case kGAReplaceChild: {
                    const GAObject replacement = strategy.GetReplacement(key, value);
                    streamDict.Put(key, replacement);
                    strategy.RecordClone(value, replacement);
                    break;
                }
                default:
                    break;
            }
        }
    } catch (...) {
        fDict->CloseIterator();
        throw;
    }
    fDict->CloseIterator();
    GAObjectImp* result = stream.GetObjectImp();
    result->AddRef();
    return result;
}

bool GAStreamNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareStream(GAStream(AsStream()), other);
}

int32_t GAStreamNativeImp::Hash(GAHashingStrategy& strategy) const { return GAStream(AsStream()).Hash(strategy); }

void GAStreamNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAStream(AsStream()).Accept(visitor, strategy);
}

void GAStreamNativeImp::SetId(const GAObjectId& id) {
    GAObjectNativeImp::SetId(id);
    fDict->SetId(GAObjectId(id.GetNumber() | GAObjectId::kDirect, id.GetGeneration()));
}

void GAStreamNativeImp::SetIdKeepFlags(const GAObjectId& id) {
    GAObjectNativeImp::SetIdKeepFlags(id);
    fDict->SetIdKeepFlags(id);
}

void GAStreamNativeImp::SetDoc(GADocImp* doc) {
    GAObjectNativeImp::SetDoc(doc);
    fDict->SetDoc(doc);
}

void GAStreamNativeImp::Decrypt(GAStandardSecurityHandler* securityHandler) {
    if (!securityHandler) return;
    if (!fDict->Has(kGAKeyF)) {
        fSource->SetLength(GetLength());
        // The handler takes over what it is given, also when it fails: it
        // gets a clone, so that the stream keeps a source either way.
        GInStream* stored = CloneOf(*fSource);
        GInStream* decrypted = securityHandler->MakeDecryptStream(stored, fId.GetNumber(), fId.GetGeneration());
        GPartialInStream* source = new GPartialInStream(decrypted, 0, -1);
        delete fSource;
        fSource = source;
        if (decrypted != stored) fTransformed = true;
    }
    fDict->Decrypt(securityHandler);
}

bool GAStreamNativeImp::CanUnload() const { return fDict->CanUnload(); }

int64_t GAStreamNativeImp::WriteBody(GOutStream& out, const GARenumbering* renumbering,
                                     GAStandardSecurityHandler* securityHandler) const {
    const GAObjectId saved = SavedId(fId, renumbering);
    // External data stay where they are: the stream's own stored bytes are
    // what its Length describes.
    std::unique_ptr<GInStream> reader(OpenStored());
    bool transformed = fTransformed;
    if (securityHandler) {
        GInStream* plain = reader.release();
        GInStream* encrypted = securityHandler->MakeEncryptStream(plain, saved.GetNumber(), saved.GetGeneration());
        reader.reset(encrypted);
        if (encrypted != plain) transformed = true;
    }
    if (transformed) {
        // The bytes written are not those read: their count must stand in
        // Length, whichever way the encryption changed.
        const int64_t count = GStreamLength(*reader);
        if (count != DictLength()) {
            GAObject number(GetFactory()->CreateNumber(static_cast<double>(count), kGADirect));
            fDict->Put(kGAKeyLength, number);
        }
    } else if (fLengthProblem != 0) {
        // The file's Length did not hold: the saved one counts the bytes
        // that were found and are written.
        GAObject number(GetFactory()->CreateNumber(static_cast<double>(fRecoveredLength), kGADirect));
        fDict->Put(kGAKeyLength, number);
    }
    int64_t written = fDict->Write(out, renumbering, securityHandler);
    written += WriteBytes(out, "\rstream\n");
    written += GCopyStream(*reader, out);
    written += WriteBytes(out, "\rendstream");
    return written;
}
