#include "PRegistryKey.h"

#include "GBufferUtilities.h"
#include "GPlatformEncoding.h"
#include "GStringUtilities.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"
#include "PEnumerate.h"
#include "PRegistryData.h"

namespace {

// Room of the first attempt at reading a value while walking.
constexpr int32_t kNameRoom = 1024;  // UTF-16 units
constexpr int32_t kDataRoom = 1024;  // bytes
// A value that asks for more than this is stepped over.
constexpr uint32_t kMaxNameRoom = ovplatform::kRegistryMaxValueName + 1;
constexpr uint32_t kMaxDataRoom = 64u << 20;

// The 8-bit calls read their texts in the system's code page; a text that
// it cannot hold exactly has no 8-bit form (it would name another key).
bool EightBitText(const GString& text, std::string& out) {
    out.clear();
    if (text.IsEmpty()) return true;
    GTable<GEncoding*> codePage;
    codePage.Append(GPlatformEncoding::Default());
    GBuffer bytes;
    if (!EncodeText(text, bytes, codePage)) return false;
    out.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    return true;
}

// The UTF-16 units of `bytes` up to the first zero unit.
GString TextUpToZero(const GBuffer& bytes, int32_t start, int32_t& next) {
    const int32_t end = bytes.Length() & ~1;
    int32_t i = start;
    while (i < end && (bytes[i] != 0 || bytes[i + 1] != 0)) i += 2;
    next = i + 2;
    return GString(bytes.Data() + start, i - start, GUnicodeEncoding::Instance());
}

}  // namespace

PRegistryKey::PRegistryKey(Handle root, const GString& path, uint32_t access)
    : fRoot(root), fPath(path), fAccess(access), fKey(0), fStatus(kClosedStatus), fValues(nullptr) {
    Open();
}

PRegistryKey::~PRegistryKey() { Close(); }

bool PRegistryKey::Open() {
    if (IsOpen()) Close();
    std::string path;
    if (!EightBitText(fPath, path)) {
        fStatus = static_cast<int32_t>(ovplatform::kRegistryNotFound);
        return false;
    }
    Handle key = 0;
    const uint32_t result = ovplatform::OpenRegistryKey(fRoot, path, fAccess, key);
    fStatus = static_cast<int32_t>(result);
    if (result == ovplatform::kRegistrySuccess) fKey = key;
    return IsOpen();
}

void PRegistryKey::Close() {
    EndValues();
    if (IsOpen()) ovplatform::CloseRegistryKey(fKey);
    fKey = 0;
    fStatus = kClosedStatus;
}

bool PRegistryKey::QueryValue(const GString& name, uint32_t& type, uint8_t* data, uint32_t& size) {
    if (!IsOpen()) return false;
    std::string text;
    if (!EightBitText(name, text)) return false;
    return ovplatform::QueryRegistryValue(fKey, text, &type, data, &size) == ovplatform::kRegistrySuccess;
}

bool PRegistryKey::GetStringValue(const GString& name, GString& out, int32_t bufferSize, uint32_t& type) {
    GBuffer buffer;
    const int32_t room = bufferSize > 0 ? bufferSize : 0;
    buffer.Reserve(room);
    uint32_t size = static_cast<uint32_t>(room);
    if (!QueryValue(name, type, buffer.Data(), size)) {
        out.Clear();
        return false;
    }
    buffer.SetLength(static_cast<int32_t>(size <= static_cast<uint32_t>(room) ? size : room));
    GBufferStripTrailingZeros(buffer, false);
    DecodeText(buffer, out);
    return true;
}

bool PRegistryKey::BeginValues() {
    if (!IsOpen()) return false;
    EndValues();
    fValues = new PEnumerateValue();
    return true;
}

void PRegistryKey::EndValues() {
    delete fValues;
    fValues = nullptr;
}

PRegistryData* PRegistryKey::NextValue(GString& name) {
    name.Clear();
    if (!IsOpen() || !fValues || fValues->GetStatus() != 0) return nullptr;
    PEnumerateValue& step = *fValues;
    GBuffer& nameBuffer = *step.NameData();
    GBuffer& dataBuffer = *step.DataPointer();
    uint32_t nameRoom = kNameRoom;
    uint32_t dataRoom = kDataRoom;
    uint32_t nameLength, dataSize, type = 0;
    uint32_t result;
    // A value larger than the first room is read again with the room it
    // asked for, so that it is handed out whole.
    for (int attempt = 0;; ++attempt) {
        nameBuffer.Reserve(static_cast<int32_t>(2 * nameRoom));
        dataBuffer.Reserve(static_cast<int32_t>(dataRoom));
        nameLength = nameRoom;
        dataSize = dataRoom;
        result = ovplatform::EnumRegistryValue(fKey, static_cast<uint32_t>(step.GetIndex()),
                                               reinterpret_cast<char16_t*>(nameBuffer.Data()), &nameLength,
                                               &type, dataBuffer.Data(), &dataSize);
        if (result != ovplatform::kRegistryMoreData || attempt == 1) break;
        if (nameLength >= kMaxNameRoom || dataSize > kMaxDataRoom) break;
        if (nameLength >= nameRoom) nameRoom = nameLength + 1;
        if (dataSize > dataRoom) dataRoom = dataSize;
    }
    step.SetStatus(static_cast<int32_t>(result));
    if (step.GetStatus() != 0) return nullptr;
    step.SetType(type);
    if (result == ovplatform::kRegistryMoreData) {
        // Still too large: its buffers hold nothing reliable.
        step.Next();
        return nullptr;
    }
    step.SetNameLength(static_cast<int32_t>(nameLength));
    step.SetDataLength(static_cast<int32_t>(dataSize));
    name.Assign(step.Name(), GUnicodeEncoding::Instance());

    const GBuffer& data = step.Data();
    PRegistryData* value = nullptr;
    switch (type) {
        case ovplatform::kRegistryTypeNone:
            value = new PRegistryDataNone(data);
            break;
        case ovplatform::kRegistryTypeString: {
            int32_t next;
            value = new PRegistryDataString(TextUpToZero(data, 0, next));
            break;
        }
        case ovplatform::kRegistryTypeBinary:
            value = new PRegistryDataBinary(data);
            break;
        case ovplatform::kRegistryTypeDword:
            value = new PRegistryDataInt32(PRegistryDataInt32::FromData(data));
            break;
        case ovplatform::kRegistryTypeMultiString: {
            GTable<GString> strings;
            int32_t position = 0;
            while (position + 1 < data.Length()) {
                int32_t next;
                GString piece = TextUpToZero(data, position, next);
                if (piece.IsEmpty()) break;
                strings.Append(piece);
                position = next;
            }
            value = new PRegistryDataStringTable(strings);
            break;
        }
        default:
            break;
    }
    step.Next();
    return value;
}
