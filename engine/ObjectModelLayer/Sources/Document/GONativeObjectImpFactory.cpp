/*
 * Creates the native implementations behind the engine's objects. The Make methods return a new
 * object on each call, owned by the receiver of the GAutoPtr, while digital signature support is
 * one object shared through the factory.
 */
#include "GONativeObjectImpFactory.h"

#include "GONativeBookmarkImp.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GONativeDocumentImp.h"
#include "GONativeOCConfigDictImp.h"
#include "GONativeOCGroupImp.h"
#include "GONativeOCPropertiesImp.h"
#include "GONativePageImp.h"
#include "GONativeSignatureFieldImp.h"
#include "GONativeXMPMetadataImp.h"

// The count starts at 1 for the factory's own hold.
GONativeObjectImpFactory::GONativeObjectImpFactory() : fSupport{new GONativeDigitalSignatureSupportImp(), 1} {}

// Gives up the factory's hold; the support object is deleted only when no other holder is counted.
GONativeObjectImpFactory::~GONativeObjectImpFactory() {
    if (--fSupport.count == 0) delete fSupport.imp;
}

GAutoPtr<GOPageImp> GONativeObjectImpFactory::MakePageImp(GOPage* page) {
    return GAutoPtr<GOPageImp>(new GONativePageImp(page));
}

GAutoPtr<GODocumentImp> GONativeObjectImpFactory::MakeDocumentImp(GODocument* document) {
    return GAutoPtr<GODocumentImp>(new GONativeDocumentImp(document));
}

GAutoPtr<GOBookmarkImp> GONativeObjectImpFactory::MakeBookmarkImp(GOBookmark* bookmark) {
    return GAutoPtr<GOBookmarkImp>(new GONativeBookmarkImp(bookmark));
}

GAutoPtr<GOOCGroupImp> GONativeObjectImpFactory::MakeOCGroupImp(GOOCGroup* group) {
    return GAutoPtr<GOOCGroupImp>(new GONativeOCGroupImp(group));
}

GAutoPtr<GOOCPropertiesImp> GONativeObjectImpFactory::MakeOCPropertiesImp(GOOCProperties* properties) {
    return GAutoPtr<GOOCPropertiesImp>(new GONativeOCPropertiesImp(properties));
}

GAutoPtr<GOOCConfigDictImp> GONativeObjectImpFactory::MakeOCConfigDictImp(GOOCConfigDict* config) {
    return GAutoPtr<GOOCConfigDictImp>(new GONativeOCConfigDictImp(config));
}

GAutoPtr<GOSignatureFieldImp> GONativeObjectImpFactory::MakeSignatureFieldImp(GOSignatureField* field) {
    return GAutoPtr<GOSignatureFieldImp>(new GONativeSignatureFieldImp(field));
}

// The argument is ignored, as the metadata implementation is not bound to a served object.
GAutoPtr<GOXMPMetadataImp> GONativeObjectImpFactory::MakeXMPMetadataImp(void*) {
    return GAutoPtr<GOXMPMetadataImp>(new GONativeXMPMetadataImp());
}

// Handing out the pointer does not raise the count, so the caller must not delete it or rely on it
// after the factory is gone.
GODigitalSignatureSupportImp* GONativeObjectImpFactory::GetDigitalSignatureSupport() { return fSupport.imp; }
