// The encryption state of the native object factory: the handler that
// decrypts the objects of the file as they are loaded, and the change a save
// applies to it.
#include <memory>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GADocSecuritySettings.h"
#include "GAException.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GAObjectLayerConstants.h"
#include "GAObjectNativeImp.h"
#include "GAReadEncryptDict.h"
#include "GAStandardSecurityHandler.h"
#include "GAString.h"
#include "GAXRef.h"
#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GName.h"
#include "GString.h"

namespace {

const int32_t kTrailerError = 1000124;
const int32_t kNoRightsToChange = 1000126;

const GName kSecurityKeyEncrypt("Encrypt");
const GName kSecurityKeyID("ID");
const GName kSecurityKeyRoot("Root");
const GName kKeyMetadata("Metadata");
const GName kKeyFilter("Filter");
const GName kKeyV("V");
const GName kKeyLength("Length");
const GName kSecurityKeyR("R");
const GName kSecurityKeyP("P");
const GName kKeyU("U");
const GName kKeyO("O");
const GName kKeyEncryptMetadata("EncryptMetadata");
const GName kKeyStmF("StmF");
const GName kKeyStrF("StrF");
const GName kKeyCF("CF");
const GName kKeyStdCF("StdCF");
const GName kKeyCFM("CFM");

// The value stored under the key, a reference left unresolved: deciding how
// an object is decrypted must not load it (it may be the one being loaded).
// Null when the dictionary has no such entry.
GAObjectImp* StoredEntry(const GADict& dict, const GName& key) {
    GAObjectImp* imp = dict.GetObjectImp();
    if (!imp || imp->GetType() != kGADict) return nullptr;
    if (imp->IsInline()) {
        // An in-memory dictionary holds its values themselves.
        GAObject value;
        dict.Get(value, key);
        return value.GetType() == kGANull ? nullptr : value.GetObjectImp();
    }
    GAObjectImp* const* stored = static_cast<GADictNativeImp*>(imp->AsDict())->GetEntries().Lookup(key);
    return stored ? *stored : nullptr;
}

// The id of the indirect object that a stored value is or names.
bool IndirectId(const GAObjectImp* object, GAObjectId& out) {
    if (!object || object->IsInline()) return false;
    const int32_t type = object->GetType();
    if (type == kGANull || type == kGADoc) return false;
    const GAObjectNativeImp* native = static_cast<const GAObjectNativeImp*>(object);
    if (native->GetId().IsDirect()) return false;
    out = GAObjectId(native->GetId().GetNumber(), native->GetId().GetGeneration());
    return true;
}

// The bytes of the first element of the trailer's "ID"; empty without one.
GBuffer FirstID(const GADict& trailer) {
    GBuffer bytes;
    if (!trailer.Has(kSecurityKeyID)) return bytes;
    try {
        GAArray ids;
        trailer.GetArray(ids, kSecurityKeyID);
        GAString first;
        ids.GetString(first, 0);
        first.GetBytes(bytes);
    } catch (const GAExWrongObjectType&) {
        throw GAExLowLevel(kTrailerError);
    }
    return bytes;
}

GAObject Name(GANativeObjectFactory& factory, const char* text) {
    return GAObject(factory.CreateName(GBuffer(text), kGADirect));
}

GAObject Number(GANativeObjectFactory& factory, double value) {
    return GAObject(factory.CreateNumber(value, kGADirect));
}

GAObject String(GANativeObjectFactory& factory, const GBuffer& bytes) {
    GAString string(GAObject(factory.CreateString(bytes, kGADirect)));
    // Binary bytes read best, and survive line-end conversions, in hex.
    string.SetHex(true);
    return string;
}

// Passwords leave no copy behind in freed memory.
void Wipe(GBuffer& secret) {
    if (!secret.IsOwned()) return;
    volatile uint8_t* bytes = secret.Data();
    for (int32_t i = 0; i < secret.Length(); ++i) bytes[i] = 0;
    secret.Clear();
}

// The crypt filter entry of a method; null to leave the entry out.
const char* CryptFilterName(int32_t method) {
    if (method == GAStandardSecurityHandler::kGACryptIdentity) return "Identity";
    if (method == GAStandardSecurityHandler::kGACryptNone) return nullptr;
    return "StdCF";
}

}  // namespace

void GANativeObjectFactory::InitSecurity(const GBuffer& password) {
    BusyScope busy(*this);
    GADict trailer = fXRef->GetTrailer();
    if (trailer.IsValid()) fTrailer = trailer;
    if (!fTrailer.IsValid() || !fTrailer.Has(kSecurityKeyEncrypt)) return;

    GAEncryptDictEntries e;
    try {
        e = GAReadEncryptDict(GetEncryptDict());
    } catch (const GAExWrongObjectType&) {
        throw GAExLowLevel(kTrailerError);
    }
    const GBuffer id = FirstID(fTrailer);
    GAStandardSecurityHandler* handler = GAStandardSecurityHandler::Open(
        e.filter, e.O, e.U, id, e.P, e.R, e.keyLength, e.V, e.encryptMetadata, e.streamMethod, e.stringMethod,
        password);
    // Replaced only once the new one exists: objects already loaded were
    // decrypted with the old one, and a wrong password must not leave the
    // rest of the file to be read undecrypted.
    delete fSecurity;
    fSecurity = handler;
}

void GANativeObjectFactory::PrepareSecurityForSave(const GADocSaveParams& params) {
    BusyScope busy(*this);
    // A change that an earlier, failed save left behind belongs to that save.
    delete fPendingSecurity;
    fPendingSecurity = nullptr;
    fSecurityPending = false;
    // An update appended to the file cannot change the key of the objects
    // it leaves where they are.
    if (params.IsIncremental()) return;
    if (params.GetNoSecurity()) {
        SetPendingSecurity(nullptr);
        return;
    }
    const GBuffer* user = params.GetUserPassword();
    const GBuffer* owner = params.GetOwnerPassword();
    const GADocSecuritySettings* settings = params.GetSecuritySettings();
    if (!user && !owner && (!settings || settings->IsEmpty())) return;

    GADict trailer = GetTrailer();
    if (!fSecurity) {
        const GBuffer empty;
        const GBuffer& newUser = user ? *user : empty;
        const GBuffer& newOwner = owner ? *owner : empty;
        if (newUser.IsEmpty() && newOwner.IsEmpty()) return;
        // Without settings the handler has no version to encrypt with and
        // refuses (1000121).
        const GADocSecuritySettings noChange(0, 0, 0, 0, 0);
        SetPendingSecurity(GAStandardSecurityHandler::Create(newUser, newOwner, GString("Standard"), FirstID(trailer),
                                                             settings ? *settings : noChange));
        return;
    }

    const GBuffer* currentOwner = fSecurity->GetOwnerPassword();
    const GBuffer* currentUser = fSecurity->GetUserPassword();
    if (!currentOwner || !currentUser) throw GAExLowLevelNative(kNoRightsToChange);
    const GBuffer& newUser = user ? *user : *currentUser;
    const GBuffer& newOwner = owner ? *owner : *currentOwner;
    if (newUser.IsEmpty() && newOwner.IsEmpty()) {
        SetPendingSecurity(nullptr);
        return;
    }
    std::unique_ptr<GAStandardSecurityHandler> changed(new GAStandardSecurityHandler(*fSecurity));
    changed->ChangePasswords(user, owner, settings);
    SetPendingSecurity(changed.release());
}

void GANativeObjectFactory::SetPendingSecurity(GAStandardSecurityHandler* handler) {
    if (handler != fPendingSecurity) delete fPendingSecurity;
    fPendingSecurity = handler;
    fSecurityPending = true;
}

void GANativeObjectFactory::WriteEncryptDict() {
    BusyScope busy(*this);
    if (!fSecurityPending) return;
    GADict trailer = GetTrailer();
    if (!fPendingSecurity) {
        trailer.Remove(kSecurityKeyEncrypt);
        return;
    }
    const GAStandardSecurityHandler& handler = *fPendingSecurity;
    // The file's own dictionary is changed in place; it already stands in
    // the trailer.
    const bool inPlace = fSecurity && trailer.Has(kSecurityKeyEncrypt);
    GADict dict;
    if (inPlace) {
        dict = GetEncryptDict();
    } else {
        dict = GADict(GAObject(CreateDict(kGADirect)));
    }

    GBuffer filter;
    handler.GetFilter().ConvertTo(filter, GASCIIEncoding::Instance());
    dict.Put(kKeyFilter, GAObject(CreateName(filter, kGADirect)));
    dict.Put(kKeyV, Number(*this, handler.GetV()));
    dict.Put(kKeyLength, Number(*this, handler.GetKeyLength() * 8.0));
    dict.Put(kSecurityKeyR, Number(*this, handler.GetR()));
    dict.Put(kSecurityKeyP, Number(*this, handler.GetP()));
    dict.Put(kKeyU, String(*this, handler.GetU()));
    dict.Put(kKeyO, String(*this, handler.GetO()));
    if (handler.GetV() == 4) {
        dict.Put(kKeyEncryptMetadata, GAObject(CreateBool(handler.GetEncryptMetadata(), kGADirect)));
        const char* streams = CryptFilterName(handler.GetStreamMethod());
        if (streams) {
            dict.Put(kKeyStmF, Name(*this, streams));
        } else {
            dict.Remove(kKeyStmF);
        }
        const char* strings = CryptFilterName(handler.GetStringMethod());
        if (strings) {
            dict.Put(kKeyStrF, Name(*this, strings));
        } else {
            dict.Remove(kKeyStrF);
        }
        GADict stdCF(GAObject(CreateDict(kGADirect)));
        if (handler.GetStreamMethod() == GAStandardSecurityHandler::kGACryptAES) {
            stdCF.Put(kKeyCFM, Name(*this, "AESV2"));
        } else if (handler.GetStreamMethod() == GAStandardSecurityHandler::kGACryptRC4) {
            stdCF.Put(kKeyCFM, Name(*this, "V2"));
        }
        GADict filters(GAObject(CreateDict(kGADirect)));
        filters.Put(kKeyStdCF, stdCF);
        dict.Put(kKeyCF, filters);
    } else {
        dict.Remove(kKeyEncryptMetadata);
        dict.Remove(kKeyStmF);
        dict.Remove(kKeyStrF);
        dict.Remove(kKeyCF);
    }
    if (!inPlace) trailer.Put(kSecurityKeyEncrypt, dict);
}

void GANativeObjectFactory::CommitPendingSecurity() {
    BusyScope busy(*this);
    if (!fSecurityPending) return;
    GBuffer password;
    if (fPendingSecurity) {
        const GBuffer* owner = fPendingSecurity->GetOwnerPassword();
        if (!owner) throw GAExLowLevelNative(kNoRightsToChange);
        const GBuffer* chosen = owner;
        if (owner->IsEmpty()) {
            chosen = fPendingSecurity->GetUserPassword();
            if (!chosen) throw GAExLowLevelNative(kNoRightsToChange);
        }
        password = GBuffer(chosen->Data(), chosen->Length());
    }
    fDocument->SetPassword(password);
    Wipe(password);
    delete fSecurity;
    fSecurity = fPendingSecurity;
    fPendingSecurity = nullptr;
    fSecurityPending = false;
}

GAStandardSecurityHandler* GANativeObjectFactory::GetDecryptor(const GAObjectImp* object) {
    if (!object) return fSecurity;
    // The file as read decides, not the trailer as it stands: a save that
    // removes "Encrypt" still reads the objects it writes from the
    // encrypted file.
    if (!fSecurity) return nullptr;
    return ShouldEncrypt(object, *fSecurity) ? fSecurity : nullptr;
}

GAStandardSecurityHandler* GANativeObjectFactory::GetEncryptor(const GAObjectImp* object) {
    GAStandardSecurityHandler* handler = fSecurityPending ? fPendingSecurity : fSecurity;
    if (!object) return handler;
    // Encrypted data without an "Encrypt" entry could not be read back.
    if (!handler || !fTrailer.IsValid() || !fTrailer.Has(kSecurityKeyEncrypt)) return nullptr;
    return ShouldEncrypt(object, *handler) ? handler : nullptr;
}

bool GANativeObjectFactory::ShouldEncrypt(const GAObjectImp* object, const GAStandardSecurityHandler& handler) {
    if (!object) return false;
    if (fTrailer.IsValid()) {
        const GAObjectImp* encrypt = StoredEntry(fTrailer, kSecurityKeyEncrypt);
        if (encrypt == object) return false;
        GAObjectId encryptId;
        GAObjectId objectId;
        if (GAObjectNativeImp::IsReference(encrypt) && IndirectId(encrypt, encryptId) &&
            IndirectId(object, objectId) && encryptId == objectId) {
            return false;
        }
    }
    if (handler.GetV() == 4 && !handler.GetEncryptMetadata() && IsCatalogMetadata(object)) return false;
    if (IsXRefStream(object)) return false;
    return true;
}

bool GANativeObjectFactory::IsXRefStream(const GAObjectImp* object) {
    if (!object || object->GetType() != kGAStream) return false;
    GAObjectId id;
    if (!IndirectId(object, id)) return false;
    if (!fXRefStreams) {
        std::unique_ptr<GTable<GAObjectId>> streams(new GTable<GAObjectId>());
        fXRef->GetXRefStreams(*streams);
        fXRefStreams = streams.release();
    }
    return fXRefStreams->Find(id) >= 0;
}

bool GANativeObjectFactory::IsCatalogMetadata(const GAObjectImp* object) {
    // Metadata is a stream; asking only for streams keeps the catalog from
    // being looked up while every other object loads.
    if (!object || object->GetType() != kGAStream || fFindingCatalogMetadata) return false;
    GAObjectId id;
    if (!IndirectId(object, id) || !fTrailer.IsValid()) return false;
    // An object stream being opened holds objects; it is no metadata, and
    // the catalog inside it cannot be looked up until it is open.
    if (fLoadingStreams.Find(id.GetNumber()) >= 0) return false;

    const GAObjectImp* root = StoredEntry(fTrailer, kSecurityKeyRoot);
    if (!root) return false;
    GAObject catalog;
    if (GAObjectNativeImp::IsReference(root)) {
        GAObjectId rootId;
        if (!IndirectId(root, rootId) || rootId == id) return false;
        if (fXRef->IsInObjectStream(rootId) &&
            fLoadingStreams.Find(fXRef->GetObjectStream(rootId).GetNumber()) >= 0) {
            return false;
        }
        fFindingCatalogMetadata = true;
        try {
            catalog = GAObject(GetObject(rootId));
        } catch (...) {
            fFindingCatalogMetadata = false;
            throw;
        }
        fFindingCatalogMetadata = false;
    } else {
        catalog = GAObject(const_cast<GAObjectImp*>(root));
    }
    if (catalog.GetType() != kGADict) return false;
    const GAObjectImp* metadata = StoredEntry(GADict(catalog), kKeyMetadata);
    GAObjectId metadataId;
    return GAObjectNativeImp::IsReference(metadata) && IndirectId(metadata, metadataId) &&
           metadataId.GetNumber() == id.GetNumber();
}
