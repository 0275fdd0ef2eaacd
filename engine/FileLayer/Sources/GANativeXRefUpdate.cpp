#include "GANativeXRefUpdate.h"

#include <cstring>

#include "GANativeTempFile.h"
#include "GANativeTempInStream.h"
#include "GANativeTempIndex.h"
#include "GANativeTempOutStream.h"
#include "GANativeTempPatchStream.h"
#include "GAXRefOriginal.h"
#include "GBuffer.h"
#include "GBufferedOutStreamDecorator.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GName.h"
#include "GPathName.h"
#include "GString.h"

namespace {

// The sets and the store key by number and generation alone.
GAObjectId Key(const GAObjectId& id) { return GAObjectId(id.GetNumber(), id.GetGeneration()); }

bool IsNoObject(const GAObjectId& id) { return id.IsDirect() && id.GetNumber() == 0 && id.GetGeneration() == 0; }

// The store sees whole blocks where it can, many at a time: the blocks of a
// chain written in one go mostly follow each other in the file, and go there
// in one transfer. Callers flush the stream to learn of a failed write.
constexpr int32_t kOutputBuffer = 64 * GANativeTempIndex::kBlockSize;
// Stored bytes are searched for a key in chunks of this size.
constexpr int32_t kPatchChunk = 4096;

}  // namespace

GANativeXRefUpdate::GANativeXRefUpdate(GAXRefOriginal* base)
    : fBase(base), fBaseMaxNumber(0), fMaxNumber(0) {
    fBaseMaxNumber = fBase->GetMaxObjectNumber();
    fMaxNumber = fBaseMaxNumber;
    // The engine's temporary folder is private to the user, and the unique
    // name is created exclusively with mode 0600 there.
    GPathName templ;
    GFileSystem::GetTemporaryFolder(templ);
    templ.AppendText(GString("Plv_xRefUpdate_XXXXX"));
    GPathName path;
    GFileSystem::MakeUniqueFileName(templ, path, GFileType::FindByKind(kFileTypeTemporary), true);
    try {
        fStore = GANativeSharedTempFile(new GANativeTempFile(path));
    } catch (...) {
        GFileSystem::DeleteNoThrow(path);
        throw;
    }
}

GANativeXRefUpdate::~GANativeXRefUpdate() {
    fStore.Release();
    delete fBase;
}

bool GANativeXRefUpdate::IsStored(const GAObjectId& id) const { return fRewritten.Contains(id) || fNew.Contains(id); }

uint16_t GANativeXRefUpdate::GetGeneration(uint32_t number) {
    if (number > static_cast<uint32_t>(fBaseMaxNumber)) return 0;
    return fBase->GetGeneration(number);
}

int64_t GANativeXRefUpdate::GetByteOffset(const GAObjectId& id) {
    if (fNew.Contains(id)) return 0;
    return fBase->GetByteOffset(id);
}

GAObjectId GANativeXRefUpdate::GetFirstObject() { return fBase->GetFirstObject(); }

GInStream* GANativeXRefUpdate::OpenObject(const GAObjectId& id) {
    if (fDeleted.Contains(id)) return nullptr;
    if (IsStored(id)) return new GANativeTempInStream(Key(id), fStore);
    return fBase->OpenObject(id);
}

GOutStream* GANativeXRefUpdate::CreateObjectOutput(const GAObjectId& id) {
    const GAObjectId key = Key(id);
    // A new object that took a number of the file stays in the new set
    // alone.
    if (id.GetNumber() <= static_cast<uint32_t>(fBaseMaxNumber) && !fNew.Contains(key)) fRewritten.Set(key, 1);
    GANativeTempOutStream* target = new GANativeTempOutStream(key, fStore.Get());
    try {
        return new GBufferedOutStreamDecorator(target, kOutputBuffer);
    } catch (...) {
        delete target;
        throw;
    }
}

GInStream* GANativeXRefUpdate::OpenTrailer() { return fBase->OpenTrailer(); }

GAObjectId GANativeXRefUpdate::NewObjectID() {
    GAObjectId id = fBase->NewObjectID();
    if (IsNoObject(id)) {
        const int32_t first = fDeleted.FirstEntry();
        if (first >= 0) {
            id = fDeleted.KeyAt(first);
            const bool raise = fDeleted.ValueAt(first) != 0;
            fDeleted.Remove(id);
            if (raise) id.SetGeneration(static_cast<uint16_t>(id.GetGeneration() + 1));
        } else {
            ++fMaxNumber;
            id = GAObjectId(static_cast<uint32_t>(fMaxNumber), 0);
        }
    }
    id = GAObjectId(id.GetNumber() | GAObjectId::kNew | GAObjectId::kChanged, id.GetGeneration());
    fNew.Set(Key(id), 1);
    return id;
}

bool GANativeXRefUpdate::FreeObjectID(const GAObjectId& id) {
    const GAObjectId key = Key(id);
    // A free number of the file that was handed out goes back to the file's list.
    if (!fBase->FreeObjectID(key)) {
        // A number of the file that was in use must come back with a higher
        // generation.
        const bool raise = id.GetNumber() <= static_cast<uint32_t>(fBaseMaxNumber) && fBase->IsInUse(key);
        fDeleted.Set(key, raise ? 1 : 0);
    }
    fRewritten.Remove(key);
    fNew.Remove(key);
    fStore->GetIndex().FreeChain(key);
    while (fMaxNumber > 0) {
        const GAObjectId top(static_cast<uint32_t>(fMaxNumber), 0);
        if (!fDeleted.Remove(top)) break;
        --fMaxNumber;
    }
    return true;
}

int32_t GANativeXRefUpdate::GetMaxObjectNumber() { return fMaxNumber; }

int32_t GANativeXRefUpdate::GetOriginalMaxObjectNumber() { return fBase->GetMaxObjectNumber(); }

bool GANativeXRefUpdate::IsInUse(const GAObjectId& id) {
    if (fDeleted.Contains(id)) return false;
    if (IsStored(id)) return true;
    return fBase->IsInUse(id);
}

GOutStream* GANativeXRefUpdate::PatchObject(const GAObjectId& id, const GName& key) {
    if (fDeleted.Contains(id) || !IsStored(id)) return nullptr;
    const GAObjectId storeKey = Key(id);
    // A copy: the name table's reference holds only until the next name.
    const GBuffer text(key.GetText());
    const int32_t length = text.Length();
    GANativeTempInStream in(storeKey, fStore.Get());
    GBuffer chunk;
    GBuffer more;
    int64_t chunkStart = 0;
    while (in.Read(chunk, kPatchChunk) > 0) {
        for (int32_t slash = chunk.FindByte('/'); slash >= 0; slash = chunk.FindByte('/', slash + 1)) {
            const int32_t after = chunk.Length() - slash - 1;
            if (after < length) {
                // The key may run on into the next bytes.
                const int32_t needed = length - after;
                if (in.Read(more, needed) < needed) return nullptr;
                chunk.Append(more);
            }
            if (length == 0 || std::memcmp(chunk.Data() + slash + 1, text.Data(), static_cast<size_t>(length)) == 0) {
                return new GANativeTempPatchStream(storeKey, chunkStart + slash + 1, fStore.Get());
            }
        }
        chunkStart += chunk.Length();
    }
    return nullptr;
}

void GANativeXRefUpdate::GetFreeObjectIDs(GTable<GAObjectId>& out) {
    fBase->GetFreeObjectIDs(out);
    for (int32_t i = fDeleted.FirstEntry(); i >= 0; i = fDeleted.NextEntry(i)) out.Append(fDeleted.KeyAt(i));
}

bool GANativeXRefUpdate::HasInUseEntry(const GAObjectId& id) { return fBase->HasInUseEntry(id); }

bool GANativeXRefUpdate::IsRewritten(const GAObjectId& id) { return fRewritten.Contains(id); }

bool GANativeXRefUpdate::IsInObjectStream(const GAObjectId& id) {
    if (IsStored(id)) return false;
    return fBase->IsInObjectStream(id);
}

bool GANativeXRefUpdate::IsFromXRefStream(const GAObjectId& id) {
    if (IsStored(id)) return false;
    return fBase->IsFromXRefStream(id);
}

GAObjectId GANativeXRefUpdate::GetObjectStream(const GAObjectId& id) { return fBase->GetObjectStream(id); }

void GANativeXRefUpdate::GetObjectStreams(GTable<GAObjectId>& out) { fBase->GetObjectStreams(out); }

void GANativeXRefUpdate::GetXRefStreams(GTable<GAObjectId>& out) { fBase->GetXRefStreams(out); }

bool GANativeXRefUpdate::HasXRefTable() { return fBase->HasXRefTable(); }

const GTable<int64_t>& GANativeXRefUpdate::GetRevisionEnds() { return fBase->GetRevisionEnds(); }

GADict GANativeXRefUpdate::GetTrailer() { return fBase->GetTrailer(); }

GAXRefOriginal* GANativeXRefUpdate::GetOriginal() { return fBase; }
