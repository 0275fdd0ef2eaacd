#include "GODocumentXMPMetadata.h"

#include "GONativeObjectImpFactory.h"
#include "GONativeXMPMetadataImp.h"
#include "GOObjectFactory.h"

namespace {

GOXMPMetadataImp& DocumentXMPMetadataImp() {
    if (auto* native = dynamic_cast<GONativeObjectImpFactory*>(GOObjectFactory::GetObjectImpFactory()))
        return native->GetXMPMetadataImp();
    // Another factory is installed (tests): the native implementation has
    // no state, so any instance serves.
    static GONativeXMPMetadataImp standIn;
    return standIn;
}

}  // namespace

void GOWriteDocumentXMPMetadata(const GADoc& document, const GBuffer& packet) {
    DocumentXMPMetadataImp().Write(document, packet);
}

bool GOReadDocumentXMPMetadata(const GADoc& document, GBuffer& packet) {
    return DocumentXMPMetadataImp().Read(document, packet);
}
