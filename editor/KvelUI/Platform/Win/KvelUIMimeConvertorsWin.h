#pragma once
// MIME items and the clipboard formats of Win32: convertors that turn the
// items of a map into blocks of global memory and blocks back into items,
// the process-wide list of them, and the read-only item that fetches its
// bytes from another program's data object when first asked.
#include <windows.h>
#include <ole2.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIMimeData.h"

// On functions that call COM objects: objects that Wine's C code makes
// carry no C++ type information for the sanitizer's check of virtual calls.
#define OV_CALLS_COM __attribute__((no_sanitize("vptr")))

namespace KvelUI {

// A movable global block holding the bytes (null when none can be had),
// and the bytes of a block (within its size).
HGLOBAL GlobalBlockOf(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> BytesOfGlobalBlock(HGLOBAL block);

// {format, no target device, content, lindex -1, global memory}.
FORMATETC MakeFormatEtcWin(CLIPFORMAT format);

class KvelUIMimeConvertorWin {
public:
    virtual ~KvelUIMimeConvertorWin() = default;
    virtual bool CanRender(const FORMATETC& format, KvelUIMimeDataMap& data) = 0;
    // The medium arrives empty; it gets a block the receiver owns.
    virtual HRESULT Render(const FORMATETC& format, KvelUIMimeDataMap& data, STGMEDIUM& medium) = 0;
    virtual bool AcceptsType(const std::string& type, IDataObject* object) = 0;
    virtual HRESULT ReadData(const std::string& type, IDataObject* object, std::vector<uint8_t>& bytes) = 0;
    virtual std::vector<FORMATETC> GetFormatEtcs(const std::string& type) = 0;
    // Empty when the convertor has no type for the format.
    virtual std::string GetTypeForFormat(const FORMATETC& format) = 0;
};

// The six over global memory, in terms of what each kind of item needs.
class KvelUIGlobalMemoryMimeConvertorWin : public KvelUIMimeConvertorWin {
public:
    bool CanRender(const FORMATETC& format, KvelUIMimeDataMap& data) override;
    HRESULT Render(const FORMATETC& format, KvelUIMimeDataMap& data, STGMEDIUM& medium) override;
    bool AcceptsType(const std::string& type, IDataObject* object) override { return IsOwnType(type); }
    HRESULT ReadData(const std::string& type, IDataObject* object, std::vector<uint8_t>& bytes) override;
    std::vector<FORMATETC> GetFormatEtcs(const std::string& type) override;
    std::string GetTypeForFormat(const FORMATETC& format) override { return TypeForFormat(format.cfFormat); }

    virtual bool HasFormat(CLIPFORMAT format, KvelUIMimeDataMap& data) = 0;
    virtual HRESULT MakeBytes(CLIPFORMAT format, KvelUIMimeDataMap& data, std::vector<uint8_t>& bytes) = 0;
    virtual bool IsOwnType(const std::string& type) = 0;
    // Raw: the whole block as another program left it.
    virtual HRESULT TakeBytes(const std::string& type, const std::vector<uint8_t>& raw, CLIPFORMAT format,
                              std::vector<uint8_t>& bytes) = 0;
    virtual std::vector<CLIPFORMAT> GetClipboardFormats(const std::string& type) = 0;
    virtual std::string TypeForFormat(CLIPFORMAT format) = 0;
};

// What the bytes of each kind of item become, and come back from.
#define OV_MIME_BYTE_CONVERSIONS                                                                    \
    HRESULT MakeBytes(CLIPFORMAT format, KvelUIMimeDataMap& data, std::vector<uint8_t>& bytes) override; \
    HRESULT TakeBytes(const std::string& type, const std::vector<uint8_t>& raw, CLIPFORMAT format,    \
                      std::vector<uint8_t>& bytes) override;

// One standard clipboard format for one type.
class KvelUIStandardFormatMimeConvertorWin : public KvelUIGlobalMemoryMimeConvertorWin {
public:
    KvelUIStandardFormatMimeConvertorWin(CLIPFORMAT format, const char* type) : fFormat(format), fType(type) {}
    bool HasFormat(CLIPFORMAT format, KvelUIMimeDataMap& data) override {
        return format == fFormat && data.Has(fType);
    }
    bool IsOwnType(const std::string& type) override { return type == fType; }
    std::vector<CLIPFORMAT> GetClipboardFormats(const std::string& type) override {
        return type == fType ? std::vector<CLIPFORMAT>{fFormat} : std::vector<CLIPFORMAT>();
    }
    std::string TypeForFormat(CLIPFORMAT format) override { return format == fFormat ? fType : std::string(); }

protected:
    // The map's item of the type when the format is the convertor's.
    KvelUIMimeData* ItemFor(CLIPFORMAT format, KvelUIMimeDataMap& data) const {
        return format == fFormat ? data.Get(fType) : nullptr;
    }

private:
    CLIPFORMAT fFormat;
    std::string fType;
};

// Unicode text as CF_UNICODETEXT: read up to its first zero unit.
class KvelUIStringMimeConvertorWin : public KvelUIStandardFormatMimeConvertorWin {
public:
    KvelUIStringMimeConvertorWin() : KvelUIStandardFormatMimeConvertorWin(CF_UNICODETEXT, kMimeTypeUnicodeText) {}
    OV_MIME_BYTE_CONVERSIONS
};

// File lists as CF_HDROP: names leave as DOS paths (8-bit when every one
// converts exactly, else 16-bit) and come back through Wine's mapping to
// Unix paths; a name that does not map is left out.
class KvelUIFileSpecMimeConvertorWin : public KvelUIStandardFormatMimeConvertorWin {
public:
    KvelUIFileSpecMimeConvertorWin() : KvelUIStandardFormatMimeConvertorWin(CF_HDROP, kMimeTypeURIList) {}
    OV_MIME_BYTE_CONVERSIONS
};

// Registered types as the clipboard format of their own name, bytes as
// they are.
class KvelUICustomMimeConvertorWin : public KvelUIGlobalMemoryMimeConvertorWin {
public:
    // Once per type; a failed registration registers nothing.
    void RegisterType(const std::string& type);

    bool HasFormat(CLIPFORMAT format, KvelUIMimeDataMap& data) override;
    bool IsOwnType(const std::string& type) override;
    std::vector<CLIPFORMAT> GetClipboardFormats(const std::string& type) override;
    std::string TypeForFormat(CLIPFORMAT format) override;
    OV_MIME_BYTE_CONVERSIONS

private:
    std::map<CLIPFORMAT, std::string> fTypes;
    std::map<std::string, CLIPFORMAT> fFormats;
};

class KvelUIMimeConvertorManagerWin {
public:
    static KvelUIMimeConvertorManagerWin& GetInstance();
    // Takes it over; null is ignored.
    void AddConvertor(KvelUIMimeConvertorWin* convertor);
    const std::vector<std::unique_ptr<KvelUIMimeConvertorWin>>& GetConvertors() const { return fConvertors; }

private:
    KvelUIMimeConvertorManagerWin() = default;
    std::vector<std::unique_ptr<KvelUIMimeConvertorWin>> fConvertors;
};

// The text, file-list and custom convertors, once per process.
void InstallStandardMimeConvertorsWin();
// Hands the type to the first custom convertor (nothing without one).
void RegisterCustomMimeTypeWin(const std::string& type);

// An item of another program's data object: the bytes are fetched when
// first asked for (and again while nothing could be read); it cannot be set.
class KvelUIMimeDataProxyWin : public KvelUIMimeData {
public:
    KvelUIMimeDataProxyWin(const std::string& type, IDataObject* object);
    ~KvelUIMimeDataProxyWin() override;

    std::vector<uint8_t> GetBytes() override;
    void SetBytes(const std::vector<uint8_t>&) override {}

private:
    IDataObject* fObject;
    std::vector<uint8_t> fCache;
};

// Puts into the map a proxy for every type that a convertor reads from
// the data object's formats; no bytes are read yet.
void FillMimeDataMapWin(IDataObject* object, KvelUIMimeDataMap& map);

// Every format that a convertor renders the map's items in, in the map's
// order, each once (the first convertor that renders it): the callback gets
// the format and a block that it then owns.
template <class Take>
void RenderMimeDataMapWin(KvelUIMimeDataMap& map, Take take) {
    std::vector<CLIPFORMAT> done;
    for (size_t index = 0; index < map.Count(); ++index) {
        const std::string type = map.TypeAt(index);
        for (const auto& convertor : KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors()) {
            for (const FORMATETC& format : convertor->GetFormatEtcs(type)) {
                bool seen = false;
                for (CLIPFORMAT d : done) seen = seen || d == format.cfFormat;
                if (seen || !convertor->CanRender(format, map)) continue;
                STGMEDIUM medium{};
                medium.tymed = TYMED_NULL;
                if (convertor->Render(format, map, medium) != S_OK) continue;
                done.push_back(format.cfFormat);
                take(format.cfFormat, medium.hGlobal);
            }
        }
    }
}

}  // namespace KvelUI
