/*
 * Converts between the MIME items of a KvelUIMimeDataMap and Win32 clipboard formats held in
 * global memory. Going out, Render asks a convertor's MakeBytes for the block contents and wraps
 * them in a movable HGLOBAL. Coming in, FillMimeDataMapWin walks a foreign data object's formats
 * and adds proxies, and a proxy's GetBytes later runs ReadData, which copies the block and passes
 * it to TakeBytes. Both directions share one process-wide convertor list, so
 * InstallStandardMimeConvertorsWin has to run before types are registered or maps are filled.
 */
#include "KvelUIMimeConvertorsWin.h"

#include <cstring>

#include "FileSpec.h"
#include "KvelUIClipboardBlocks.h"
#include "KvelUIWin32Support.h"

namespace KvelUI {

namespace {

// However many formats a foreign data object claims, this many are looked at.
constexpr int kMaxForeignFormats = 4096;

// Wine allocates the returned name on the process heap, so it is copied into the string and then
// freed with HeapFree. False means that there is no DOS name, or an empty one, and the caller
// drops the file.
bool DosNameOfUnixPath(const std::string& path, KvelSys::Core::uni16string& name) {
    WCHAR* dos = wine_get_dos_file_name(path.c_str());
    if (!dos) return false;
    name = reinterpret_cast<const char16_t*>(dos);
    HeapFree(GetProcessHeap(), 0, dos);
    return !name.empty();
}

// The name in the system code page when it converts there and back unchanged.
bool NarrowExactly(const KvelSys::Core::uni16string& name, std::string& narrow) {
    // Best-fit mapping is off, so a character missing from the code page sets usedDefault instead
    // of quietly turning into a lookalike. In code page 1252, for example, é converts to one byte,
    // while a Cyrillic letter makes the function return false.
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(name.data()),
                                           static_cast<int>(name.size()), nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return false;
    narrow.assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(name.data()),
                        static_cast<int>(name.size()), &narrow[0], length, nullptr, &usedDefault);
    // A zero byte inside the name would end it early in a file list, whose names are separated by
    // zeros.
    if (usedDefault || narrow.find('\0') != std::string::npos) return false;
    // The way back is the final proof: the name counts as exact only if widening the bytes gives
    // the same UTF-16 units again. A failed conversion leaves an empty string, which doesn't
    // match.
    const int back = MultiByteToWideChar(CP_ACP, 0, narrow.data(), length, nullptr, 0);
    KvelSys::Core::uni16string again(static_cast<size_t>(back > 0 ? back : 0), u'\0');
    if (back > 0) MultiByteToWideChar(CP_ACP, 0, narrow.data(), length, reinterpret_cast<LPWSTR>(&again[0]), back);
    return again == name;
}

KvelSys::Core::uni16string WidenFromCodePage(const std::string& narrow) {
    // The source length is passed explicitly, so the count includes no terminator and the result
    // needs no trimming. An empty or unconvertible name gives an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    KvelSys::Core::uni16string wide(static_cast<size_t>(length > 0 ? length : 0), u'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()),
                            reinterpret_cast<LPWSTR>(&wide[0]), length);
    return wide;
}

}  // namespace

HGLOBAL GlobalBlockOf(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    // An empty vector yields a handle of size zero, which has no memory to lock, so it is returned
    // before GlobalLock could fail on it. Callers can still tell it from null, which means that
    // allocation failed.
    if (!block || bytes.empty()) return block;
    void* memory = GlobalLock(block);
    if (!memory) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(memory, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::vector<uint8_t> BytesOfGlobalBlock(HGLOBAL block) {
    std::vector<uint8_t> bytes;
    // GlobalSize may report more than was asked for at allocation, so the result can carry extra
    // bytes at its end. Each TakeBytes has to cope with that. A null handle, a zero size and a
    // failed lock all give an empty vector.
    const SIZE_T size = block ? GlobalSize(block) : 0;
    if (size == 0) return bytes;
    const void* memory = GlobalLock(block);
    if (!memory) return bytes;
    bytes.assign(static_cast<const uint8_t*>(memory), static_cast<const uint8_t*>(memory) + size);
    GlobalUnlock(block);
    return bytes;
}

FORMATETC MakeFormatEtcWin(CLIPFORMAT format) {
    FORMATETC record;
    record.cfFormat = format;
    record.ptd = nullptr;
    record.dwAspect = DVASPECT_CONTENT;
    // CanRender demands this same index and aspect, so records made here pass its checks on them.
    record.lindex = -1;
    record.tymed = TYMED_HGLOBAL;
    return record;
}

// ---- Over global memory ----

bool KvelUIGlobalMemoryMimeConvertorWin::CanRender(const FORMATETC& format, KvelUIMimeDataMap& data) {
    // The medium field is a bit mask, so a request offering several media passes as long as global
    // memory is among them: TYMED_HGLOBAL | TYMED_ISTREAM is 1 | 4 = 5, and 5 & 1 is not zero.
    return format.dwAspect == DVASPECT_CONTENT && format.lindex == -1 && (format.tymed & TYMED_HGLOBAL) &&
           HasFormat(format.cfFormat, data);
}

HRESULT KvelUIGlobalMemoryMimeConvertorWin::Render(const FORMATETC& format, KvelUIMimeDataMap& data,
                                                   STGMEDIUM& medium) {
    if (!(format.tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    std::vector<uint8_t> bytes;
    const HRESULT made = MakeBytes(format.cfFormat, data, bytes);
    if (made != S_OK) return made;
    HGLOBAL block = GlobalBlockOf(bytes);
    if (!block) return E_OUTOFMEMORY;
    // The medium is filled in only after everything has succeeded, so a failing call leaves it
    // untouched. With pUnkForRelease null, ReleaseStgMedium on the receiver's side frees the block
    // itself.
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    medium.pUnkForRelease = nullptr;
    return S_OK;
}

OV_CALLS_COM HRESULT KvelUIGlobalMemoryMimeConvertorWin::ReadData(const std::string& type, IDataObject* object,
                                                     std::vector<uint8_t>& bytes) {
    const std::vector<FORMATETC> formats = GetFormatEtcs(type);
    if (formats.empty() || !object) return DV_E_FORMATETC;
    // Only the first format listed for the type is tried. The convertors in this file list at most
    // one per type.
    FORMATETC format = formats.front();
    HRESULT result = object->QueryGetData(&format);
    if (result != S_OK) return result;
    STGMEDIUM medium{};
    result = object->GetData(&format, &medium);
    if (result != S_OK) return result;
    // The source may answer with another medium than the one requested. The medium belongs to this
    // function once GetData succeeds, so it is released on this path too.
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
        ReleaseStgMedium(&medium);
        return DV_E_TYMED;
    }
    // The bytes are copied out before the release, because the release may free the block.
    const std::vector<uint8_t> raw = BytesOfGlobalBlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return TakeBytes(type, raw, format.cfFormat, bytes);
}

std::vector<FORMATETC> KvelUIGlobalMemoryMimeConvertorWin::GetFormatEtcs(const std::string& type) {
    std::vector<FORMATETC> records;
    for (CLIPFORMAT format : GetClipboardFormats(type)) records.push_back(MakeFormatEtcWin(format));
    return records;
}

// ---- Unicode text ----

HRESULT KvelUIStringMimeConvertorWin::MakeBytes(CLIPFORMAT format, KvelUIMimeDataMap& data,
                                                std::vector<uint8_t>& bytes) {
    KvelUIMimeData* item = ItemFor(format, data);
    if (!item) return DV_E_FORMATETC;
    bytes = item->GetBytes();
    if (bytes.empty()) return DV_E_FORMATETC;
    // Cuts an odd trailing byte, then adds one zero UTF-16 unit as the terminator that
    // CF_UNICODETEXT requires. Five bytes become four and leave as six. Empty text was refused
    // above, so no block holding just a terminator is made.
    bytes.resize(bytes.size() / 2 * 2);
    bytes.push_back(0);
    bytes.push_back(0);
    return S_OK;
}

HRESULT KvelUIStringMimeConvertorWin::TakeBytes(const std::string& type, const std::vector<uint8_t>& raw,
                                                CLIPFORMAT format, std::vector<uint8_t>& bytes) {
    // Outside texts bring their zero and whatever slack the block has.
    bytes = KvelUIStringMimeData(ReadUnicodeTextBlock(raw.data(), raw.size())).GetBytes();
    return S_OK;
}

// ---- File lists ----

HRESULT KvelUIFileSpecMimeConvertorWin::MakeBytes(CLIPFORMAT format, KvelUIMimeDataMap& data,
                                                  std::vector<uint8_t>& bytes) {
    KvelUIMimeData* item = ItemFor(format, data);
    if (!item) return DV_E_FORMATETC;
    // The list is rebuilt from the item's bytes, so an item of any class works here, including a
    // proxy for another program's data.
    KvelUIFileSpecMimeData files;
    files.SetBytes(item->GetBytes());
    std::vector<KvelSys::Core::uni16string> wide;
    for (const KvelSys::FileSpecURL& url : files.GetFiles()) {
        KvelSys::FileSpec file;
        // Entries that are not files, or that have no DOS name, are skipped; the format is refused
        // only when none remain.
        if (!url.ToFileSpec(file, false)) continue;
        KvelSys::Core::uni16string dos;
        if (DosNameOfUnixPath(KvelSys::Core::Uni16ToUtf8String(file.GetFullPath()), dos)) wide.push_back(dos);
    }
    if (wide.empty()) return DV_E_FORMATETC;
    std::vector<std::string> narrow;
    for (const KvelSys::Core::uni16string& name : wide) {
        std::string converted;
        // Stopping at the first inexact name leaves narrow shorter than wide, and the size
        // comparison below then picks the 16-bit block. With three names and a bad second one, the
        // sizes are 1 and 3. A CF_HDROP block has one width flag for the whole list, so the two
        // kinds can't be mixed.
        if (!NarrowExactly(name, converted)) break;
        narrow.push_back(converted);
    }
    bytes = narrow.size() == wide.size() ? MakeFileListBlock(narrow) : MakeFileListBlock(wide);
    return S_OK;
}

HRESULT KvelUIFileSpecMimeConvertorWin::TakeBytes(const std::string& type, const std::vector<uint8_t>& raw,
                                                  CLIPFORMAT format, std::vector<uint8_t>& bytes) {
    if (raw.empty()) return DV_E_FORMATETC;
    const FileListNames names = ReadFileListBlock(raw.data(), raw.size());
    // Both kinds of names are brought to UTF-16 first, so one loop maps them all to Unix files.
    std::vector<KvelSys::Core::uni16string> wide = names.wideNames;
    for (const std::string& name : names.narrow) wide.push_back(WidenFromCodePage(name));
    KvelUIFileSpecMimeData files;
    for (const KvelSys::Core::uni16string& name : wide) {
        KvelSys::FileSpec file;
        if (UnixFileOfDosPath(name, file)) files.AddFile(file);
    }
    bytes = files.GetBytes();
    return S_OK;
}

// ---- Registered types ----

void KvelUICustomMimeConvertorWin::RegisterType(const std::string& type) {
    // An empty name is refused because TypeForFormat uses the empty string to say that it knows no
    // type.
    if (type.empty() || fFormats.count(type)) return;
    const UINT format = RegisterClipboardFormatA(type.c_str());
    // Zero is a failed registration, and CLIPFORMAT has 16 bits, so a larger value would be cut by
    // the casts below. The two maps are filled together and serve as each other's reverse lookup.
    if (format == 0 || format > 0xFFFF) return;
    fFormats[type] = static_cast<CLIPFORMAT>(format);
    fTypes[static_cast<CLIPFORMAT>(format)] = type;
}

bool KvelUICustomMimeConvertorWin::HasFormat(CLIPFORMAT format, KvelUIMimeDataMap& data) {
    const auto it = fTypes.find(format);
    return it != fTypes.end() && data.Has(it->second);
}

HRESULT KvelUICustomMimeConvertorWin::MakeBytes(CLIPFORMAT format, KvelUIMimeDataMap& data,
                                                std::vector<uint8_t>& bytes) {
    const auto it = fTypes.find(format);
    KvelUIMimeData* item = it == fTypes.end() ? nullptr : data.Get(it->second);
    if (!item) return DV_E_FORMATETC;
    bytes = item->GetBytes();
    return S_OK;
}

bool KvelUICustomMimeConvertorWin::IsOwnType(const std::string& type) { return fFormats.count(type) != 0; }

HRESULT KvelUICustomMimeConvertorWin::TakeBytes(const std::string& type, const std::vector<uint8_t>& raw,
                                                CLIPFORMAT format, std::vector<uint8_t>& bytes) {
    // Nothing marks the end of the data in a registered format, so the whole block is kept,
    // including any extra bytes that GlobalSize counted.
    bytes = raw;
    return S_OK;
}

std::vector<CLIPFORMAT> KvelUICustomMimeConvertorWin::GetClipboardFormats(const std::string& type) {
    const auto it = fFormats.find(type);
    if (it == fFormats.end()) return {};
    return {it->second};
}

std::string KvelUICustomMimeConvertorWin::TypeForFormat(CLIPFORMAT format) {
    const auto it = fTypes.find(format);
    return it == fTypes.end() ? std::string() : it->second;
}

// ---- The list ----

KvelUIMimeConvertorManagerWin& KvelUIMimeConvertorManagerWin::GetInstance() {
    // Kept to the end of the process: items read from the clipboard may
    // still ask it while the process ends.
    static KvelUIMimeConvertorManagerWin* manager = new KvelUIMimeConvertorManagerWin();
    return *manager;
}

void KvelUIMimeConvertorManagerWin::AddConvertor(KvelUIMimeConvertorWin* convertor) {
    if (convertor) fConvertors.emplace_back(convertor);
}

void InstallStandardMimeConvertorsWin() {
    static bool installed = false;
    if (installed) return;
    // The order of these calls is the order in which convertors are asked, both when a map is
    // filled and when it is rendered.
    installed = true;
    KvelUIMimeConvertorManagerWin& manager = KvelUIMimeConvertorManagerWin::GetInstance();
    manager.AddConvertor(new KvelUIStringMimeConvertorWin);
    manager.AddConvertor(new KvelUIFileSpecMimeConvertorWin);
    manager.AddConvertor(new KvelUICustomMimeConvertorWin);
}

void RegisterCustomMimeTypeWin(const std::string& type) {
    for (const auto& convertor : KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors()) {
        // The list holds base pointers, so the custom convertor is found by its dynamic type.
        // Before the standard convertors are installed there is none, and the type is dropped
        // without notice.
        if (auto* custom = dynamic_cast<KvelUICustomMimeConvertorWin*>(convertor.get())) {
            custom->RegisterType(type);
            return;
        }
    }
}

// ---- Items of other programs ----

OV_CALLS_COM KvelUIMimeDataProxyWin::KvelUIMimeDataProxyWin(const std::string& type, IDataObject* object)
    : KvelUIMimeData(type), fObject(object) {
    // The proxy holds its own reference, because its bytes may be fetched long after the caller
    // has let go of the data object. The destructor gives it back.
    if (fObject) fObject->AddRef();
}

OV_CALLS_COM KvelUIMimeDataProxyWin::~KvelUIMimeDataProxyWin() {
    if (fObject) fObject->Release();
}

std::vector<uint8_t> KvelUIMimeDataProxyWin::GetBytes() {
    // An empty cache stands for "not read yet", so a failed or empty read is tried again on the
    // next call, while bytes once read are kept without asking the other program again.
    if (fCache.empty()) {
        for (const auto& convertor : KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors()) {
            if (!convertor->AcceptsType(GetType(), fObject)) continue;
            std::vector<uint8_t> bytes;
            if (convertor->ReadData(GetType(), fObject, bytes) == S_OK) fCache = std::move(bytes);
        }
    }
    return fCache;
}

OV_CALLS_COM void FillMimeDataMapWin(IDataObject* object, KvelUIMimeDataMap& map) {
    if (!object) return;
    IEnumFORMATETC* formats = nullptr;
    if (object->EnumFormatEtc(DATADIR_GET, &formats) != S_OK || !formats) return;
    const auto& convertors = KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors();
    FORMATETC record;
    ULONG fetched = 0;
    for (int count = 0; count < kMaxForeignFormats && formats->Next(1, &record, &fetched) == S_OK && fetched == 1;
         ++count) {
        // Next hands over the target device structure, which the caller must free with
        // CoTaskMemFree. Clearing the pointer keeps the freed memory out of the queries below.
        if (record.ptd) {
            CoTaskMemFree(record.ptd);
            record.ptd = nullptr;
        }
        // A format may be enumerated and still not be available, so the object is asked again
        // before a proxy is made for it.
        if (object->QueryGetData(&record) != S_OK) continue;
        for (const auto& convertor : convertors) {
            const std::string type = convertor->GetTypeForFormat(record);
            if (!type.empty() && convertor->AcceptsType(type, object)) map.Add(new KvelUIMimeDataProxyWin(type, object));
        }
    }
    formats->Release();
}

}  // namespace KvelUI
