#pragma once
// Digital signatures over the native PDF object layer: signature fields,
// the signature value written with fixed-size placeholders before a save,
// and the patch of the saved file that fills them in place.
//
// Signals (GADocDigSignatureMessage): 744 a value is about to be prepared,
// 745 the saved file was signed, 746 signing failed after preparing, 747 a
// field was added, 748 a field was removed, 749/750 before and after an
// earlier value was removed.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GADocDidSaveMessage.h"
#include "GODigitalSignatureSupportImp.h"
#include "GPrivateKey.h"
#include "GReceiver.h"
#include "GString.h"
#include "GX509Certificate.h"

class GAObject;
class GBuffer;
class GOAnnotation;
class GOInteractiveFormField;
class GOSignatureField;

class GONativeDigitalSignatureSupportImp : public GODigitalSignatureSupportImp {
public:
    enum Signal : int32_t {
        kWillPrepareSignal = 744,
        kSignedSignal = 745,
        kSigningFailedSignal = 746,
        kFieldAddedSignal = 747,
        kFieldRemovedSignal = 748,
        kWillRemoveValueSignal = 749,
        kDidRemoveValueSignal = 750
    };
    // Bytes of the "Contents" placeholder: room for a detached PKCS#7
    // signature with a 2048- or 4096-bit RSA key and a short certificate
    // chain (a self-signed 2048-bit certificate gives about 1.2 KB).
    static constexpr int32_t kContentsBytes = 8192;

    // A place in the saved file: its first byte and its length, delimiters
    // included.
    struct Placeholder {
        int64_t offset = 0;
        int64_t length = 0;
    };

    ~GONativeDigitalSignatureSupportImp() override;

    void AddSignatureField(const GADoc& document, const GString& partialName, int32_t pageIndex,
                           const int32_t rect[4], const GADict& appearance) override;
    void RemoveSignatureField(const GADoc& document, const GString& name) override;

    // Puts a new signature dictionary with placeholders as the field's "V"
    // (signals 749 and 750 when an old one goes, then 744).
    static void PrepareSignatureValue(GOSignatureField* field, const GX509Certificate& certificate);
    // Fills the placeholders of the field's signature in the saved file;
    // false, leaving the file untouched where nothing fits, when the
    // placeholders cannot be found or trusted or a value does not fit.
    static bool PatchSignature(GOInteractiveFormField* field, const GX509Certificate& certificate,
                               const GPrivateKey& key);
    static bool WriteByteRange(const GADoc& document, const Placeholder& place, int64_t r0, int64_t r1, int64_t r2,
                               int64_t r3);
    static bool WriteContents(const GADoc& document, const Placeholder& place, const GBuffer& signature);
    static bool IsWidget(const GADict& annotation);
    static void Send(int32_t id, const GADoc& document, const GADict& field, const GADict& signature = GADict());

    // Patches the named field when the document has been saved (706); lives
    // on the stack of the signing save.
    class DigSigPatcher : public GReceiver<GADocDidSaveMessage> {
    public:
        DigSigPatcher(const GADoc* document, const GString* fieldName, const GX509Certificate* certificate,
                      const GPrivateKey* key);
        ~DigSigPatcher() override;
        void Receive(int32_t id, const GADocDidSaveMessage& message) override;
        // Whether the saved file was signed.
        bool Signed() const { return fSigned; }
        // The text of an engine exception met while patching; empty without.
        const GString& GetError() const { return fError; }

    private:
        const GADoc* fDocument;
        const GString* fFieldName;
        const GX509Certificate* fCertificate;
        const GPrivateKey* fKey;
        bool fSigned = false;
        GString fError;
    };
};
