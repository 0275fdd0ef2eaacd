#pragma once
// Free questions about the platform: its version, the computer's and the
// user's names, the Ethernet hardware addresses and the paths of the loaded
// modules.
#include <cstdint>

#include "GBuffer.h"
#include "GTable.h"

class GString;

// Version codes. This platform is not a Windows NT platform: its code is
// kPWin32VersionNotNT, under which every session function works. The codes
// 3003 to 3008 are the versions without session support.
constexpr int32_t kPWin32VersionNotNT = 0;
constexpr int32_t kPWin32Version50Workstation = 3003;
constexpr int32_t kPWin32Version52Server = 3008;

int32_t PWin32GetOSVersionCode();
// True for a domain controller or server product (never on this platform).
bool PWin32IsServer();
// True unless the kernel's major version is known to be 3 or lower.
bool PWin32IsVersion4OrLater();
// True when the default code page is 932.
bool PWin32IsJapaneseCodePage();
// True for a 32-bit process on a 64-bit system.
bool PWin32IsWow64();

// The host name (at most 255 characters) as UTF-16 text; on failure `out`
// is emptied and the answer is false.
bool PWin32GetComputerName(GString& out);
// The name of the user the process runs as (at most 255 characters) as
// UTF-16 text; on failure `out` is emptied and the answer is false.
bool PWin32GetUserName(GString& out);
void PWin32Sleep(uint32_t milliseconds);

// The full path of the module loaded at (or containing) `module` as UTF-16
// bytes; null stands for the executable. Empty when no module is there.
GBuffer PWin32GetModuleFileName(const void* module);
GBuffer PWin32GetExecutablePath();
// The engine keeps no module handle of its own: this is the executable's path.
GBuffer PWin32GetEngineModulePath();

// Replaces the contents of `out` with the 6-byte hardware addresses of the
// Ethernet adapters, in the order the system lists them. The list is read
// once, at the first call that succeeds, and kept for the process; false
// when it cannot be read (and is tried again at the next call).
bool PWin32GetEthernetAddresses(GTable<GBuffer>& out);
// The same addresses as "xx:xx:xx:xx:xx:xx" in lowercase hexadecimal,
// followed by "M" for an address that begins with "DEST" and a zero byte,
// else by "N". Empties `out` first; the answer is that of
// PWin32GetEthernetAddresses.
bool PWin32GetEthernetAddressTexts(GTable<GString>& out);
