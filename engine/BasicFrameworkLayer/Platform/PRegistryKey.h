#pragma once
// A key of the registry, opened for reading: single values by name, and a
// walk over all values of the key that hands each out as a PRegistryData.
// Nothing is thrown; a failure is false, none or an empty string, and the
// registry's result code stays in Status() or the walk's status.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"
#include "platform/PlatformRegistry.h"

class PEnumerateValue;
class PRegistryData;

class PRegistryKey {
public:
    using Handle = ovplatform::RegistryHandle;

    // The status after Close (the registry's "device not ready").
    static constexpr int32_t kClosedStatus = 21;

    // Opens the key at once.
    PRegistryKey(Handle root, const GString& path, uint32_t access);
    ~PRegistryKey();
    PRegistryKey(const PRegistryKey&) = delete;
    PRegistryKey& operator=(const PRegistryKey&) = delete;

    // Opens the key (closing it first when it is open); the registry's
    // answer becomes the status. The path is handed over in the system's
    // 8-bit code page: a path that code page cannot hold opens nothing.
    bool Open();
    bool IsOpen() const { return fStatus == 0; }
    void Close();
    int32_t Status() const { return fStatus; }

    // Reads one value; `size` is the room at `data` on entry and the size
    // of the data on return (the room needed when it was too small). Names
    // travel as the path does.
    bool QueryValue(const GString& name, uint32_t& type, uint8_t* data, uint32_t& size);
    // Reads a value into a buffer of `bufferSize` bytes and decodes it as
    // text (whatever its type); on failure `out` is empty.
    bool GetStringValue(const GString& name, GString& out, int32_t bufferSize, uint32_t& type);

    // Starts (or restarts) a walk over the values; false when the key is
    // not open.
    bool BeginValues();
    // The next value, owned by the caller, with its name in `name`; none at
    // the end, after a failed step, and for a value of a type other than
    // 0, 1, 3, 4 and 7 (the walk then goes on with the next call).
    PRegistryData* NextValue(GString& name);
    void EndValues();

private:
    Handle fRoot;
    GString fPath;
    uint32_t fAccess;
    Handle fKey;
    int32_t fStatus;
    PEnumerateValue* fValues;
};
