#pragma once
// Makes the implementation objects through which objects of the document
// model write their PDF dictionaries. One process-wide factory, reached
// through GOObjectFactory::GetObjectImpFactory. Each Make operation returns
// an object that owns the new implementation; the caller takes it over and
// keeps it as long as the object it serves lives.
#include "GAutoPtr.h"
#include "GNonCopyable.h"

class GOBookmark;
class GOBookmarkImp;
class GODigitalSignatureSupportImp;
class GODocument;
class GODocumentImp;
class GOOCConfigDict;
class GOOCConfigDictImp;
class GOOCGroup;
class GOOCGroupImp;
class GOOCProperties;
class GOOCPropertiesImp;
class GOPage;
class GOPageImp;
class GOSignatureField;
class GOSignatureFieldImp;
class GOXMPMetadataImp;

class GOObjectImpFactory : public GNonCopyable {
public:
    virtual ~GOObjectImpFactory();

    virtual GAutoPtr<GOPageImp> MakePageImp(GOPage* page) = 0;
    virtual GAutoPtr<GODocumentImp> MakeDocumentImp(GODocument* document) = 0;
    virtual GAutoPtr<GOBookmarkImp> MakeBookmarkImp(GOBookmark* bookmark) = 0;
    virtual GAutoPtr<GOOCGroupImp> MakeOCGroupImp(GOOCGroup* group) = 0;
    virtual GAutoPtr<GOOCPropertiesImp> MakeOCPropertiesImp(GOOCProperties* properties) = 0;
    virtual GAutoPtr<GOOCConfigDictImp> MakeOCConfigDictImp(GOOCConfigDict* config) = 0;
    virtual GAutoPtr<GOSignatureFieldImp> MakeSignatureFieldImp(GOSignatureField* field) = 0;
    virtual GAutoPtr<GOXMPMetadataImp> MakeXMPMetadataImp(void* unused) = 0;
    // The factory's own object, shared by every caller; not a new one.
    virtual GODigitalSignatureSupportImp* GetDigitalSignatureSupport() = 0;
};
