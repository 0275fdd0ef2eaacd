#pragma once
// The engine's implementation factory, over the native PDF object layer.
#include <cstdint>

#include "GONativeXMPMetadataImp.h"
#include "GOObjectImpFactory.h"

class GONativeDigitalSignatureSupportImp;

class GONativeObjectImpFactory : public GOObjectImpFactory {
public:
    GONativeObjectImpFactory();
    ~GONativeObjectImpFactory() override;

    GAutoPtr<GOPageImp> MakePageImp(GOPage* page) override;
    GAutoPtr<GODocumentImp> MakeDocumentImp(GODocument* document) override;
    GAutoPtr<GOBookmarkImp> MakeBookmarkImp(GOBookmark* bookmark) override;
    GAutoPtr<GOOCGroupImp> MakeOCGroupImp(GOOCGroup* group) override;
    GAutoPtr<GOOCPropertiesImp> MakeOCPropertiesImp(GOOCProperties* properties) override;
    GAutoPtr<GOOCConfigDictImp> MakeOCConfigDictImp(GOOCConfigDict* config) override;
    GAutoPtr<GOSignatureFieldImp> MakeSignatureFieldImp(GOSignatureField* field) override;
    GAutoPtr<GOXMPMetadataImp> MakeXMPMetadataImp(void* unused) override;
    GODigitalSignatureSupportImp* GetDigitalSignatureSupport() override;
    // The metadata implementation the document-level metadata calls use.
    GOXMPMetadataImp& GetXMPMetadataImp() { return fXMPMetadataImp; }

private:
    // The support object with the count of its holders; the factory is one.
    struct SupportHolder {
        GONativeDigitalSignatureSupportImp* imp;
        int32_t count;
    };
    SupportHolder fSupport;
    GONativeXMPMetadataImp fXMPMetadataImp;
};
