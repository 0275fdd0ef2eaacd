// The standard security handler: an encryption dictionary in PDF syntax is
// read as a document's is, the handler is opened with a password against
// it, and data is decrypted as a string and as a stream. Input: a byte of
// read patterns, the object number (32 bits) and generation (16 bits), the
// lengths of the ID and of the password (one byte each) and of the
// dictionary text (16 bits), those three, then the data.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "GADict.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAReadEncryptDict.h"
#include "GAStandardSecurityHandler.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::Params params(data, size);
    const uint8_t exercise = params.U8();
    const uint32_t number = params.U32();
    const uint16_t generation = params.U16();
    const uint8_t idLength = params.U8();
    const uint8_t passwordLength = params.U8();
    const uint16_t dictLength = params.U16();
    const GBuffer id = params.Take(idLength);
    const GBuffer password = params.Take(passwordLength);
    const GBuffer dictText = params.Take(dictLength);
    const GBuffer encrypted = params.Rest();
    ovfuzz::Guarded([&] {
        GAObject object;
        object.Attach(ovfuzz::ParseObject(dictText));
        const GAEncryptDictEntries e = GAReadEncryptDict(GADict(object));
        std::unique_ptr<GAStandardSecurityHandler> handler(
            GAStandardSecurityHandler::Open(e.filter, e.O, e.U, id, e.P, e.R, e.keyLength, e.V, e.encryptMetadata,
                                            e.streamMethod, e.stringMethod, password));
        ovfuzz::Guarded([&] {
            GBuffer string(encrypted);
            handler->DecryptString(string, number, generation);
        });
        ovfuzz::Guarded([&] {
            std::unique_ptr<GInStream> stream(
                handler->MakeDecryptStream(new GMemoryInStream(new GBuffer(encrypted)), number, generation));
            ovfuzz::Drain(*stream, exercise);
            if (exercise & 1) {
                stream->Rewind();
                ovfuzz::Drain(*stream, exercise + 1u);
            }
        });
    });
    return 0;
}
