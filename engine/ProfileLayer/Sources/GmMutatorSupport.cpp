/*
 * Passes stored objects through a plain temporary file on their way into and out of the lock keys,
 * with the small dictionary helpers used around that. The caller supplies the file kind through
 * `make` and moves the content in a callback, so these routines know nothing about what is stored.
 * Failure of a step and a thrown GException both come back as false.
 */
#include "GmMutatorSupport.h"

#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GException.h"
#include "GName.h"
#include "GmActionListFile.h"
#include "GmLock.h"
#include "GmTempFile.h"

namespace {

// The plain content of a lock, written and read only here.
const char kMutatorPlainTemplate[] = "tmpDecryptedMutator_XXXXXXX.tmp";

}  // namespace

bool GmIsName(const GADict& dict, const char* key, const char* value) {
    GAObject object;
    dict.Get(object, GName(key));
    return object.IsValid() && object.GetType() == kGAName && GAName(object).Equals(value);
}

bool GmSameDateText(const GDate& a, const GDate& b) {
    GBuffer ta, tb;
    a.ToPDFString(ta);
    b.ToPDFString(tb);
    return ta == tb;
}

void GmCopyKeys(const GADict& from, const GADict& to) {
    const GADoc target = to.GetDoc();
    GADictIterator it(from);
    GName key("");
    GAObject value;
    while (it.Next(key, value)) {
        GADeepCloneStrategy strategy;
        GAObject copy = value;
        copy.Clone(strategy, target);
        to.Put(key, copy);
    }
}

bool GmLockThroughFile(const GADict& root, int32_t lockMode, const GBuffer& passwordDigest, const GmFileMaker& make,
                       const std::function<bool(GfmFile&)>& fill) {
    try {
        GmTempFile plain(kMutatorPlainTemplate);
        {
            // The inner scope destroys the file object before WriteLockKeys reads the same path,
            // so what it reads is the finished file.
            const std::unique_ptr<GfmFile> copy = make(plain.GetPath(), true);
            if (!copy || !fill(*copy) || !copy->WriteToFile()) return false;
        }
        return GmLock::WriteLockKeys(root, lockMode, passwordDigest, plain.GetPath());
    } catch (const GException&) {
        return false;
    }
}

bool GmUnlockThroughFile(const GADict& root, int32_t lockMode, GBuffer& passwordDigest, const GmFileMaker& make,
                         const std::function<bool(GfmFile&)>& adopt) {
    try {
        GmTempFile plain(kMutatorPlainTemplate);
        if (!GmLock::ReadLockKeys(root, lockMode, passwordDigest, plain.GetPath())) return false;
        // `file` is declared after `plain` and so goes first, before the temporary file. Both are
        // gone on return, so `adopt` has to copy out what it wants to keep.
        const std::unique_ptr<GfmFile> file = make(plain.GetPath(), false);
        return file && file->IsValid() && adopt(*file);
    } catch (const GException&) {
        return false;
    }
}
