#pragma once
// The registry the engine reads: a read-only store of plain files, answering
// with the result codes the engine tests for (0 success, 2 not found, 234
// more data, 259 no more items ...). Nothing here writes to the store.
//
// Where it lives
//   user store:   <$XDG_CONFIG_HOME or ~/.config>/Ostrix Vudurudiz/registry
//   system store: <first folder of $XDG_CONFIG_DIRS or /etc/xdg>/Ostrix Vudurudiz/registry
// Each predefined root is a folder of a store named after the root:
//   HKEY_CURRENT_USER   <user store>/HKEY_CURRENT_USER
//   HKEY_LOCAL_MACHINE  <system store>/HKEY_LOCAL_MACHINE
//   HKEY_CLASSES_ROOT   <user store>/HKEY_CLASSES_ROOT, then
//                       <system store>/HKEY_CLASSES_ROOT (a key is taken from
//                       the first of the two that has it, whole)
//
// Keys
//   A key is a folder; its subkeys are the folders in it, its path the
//   folder names joined by "\". Names are matched ignoring the case of ASCII
//   letters, as the system this layer stands in for matches them. A key
//   path never leaves its root: empty components (other than one trailing
//   "\"), "." and ".." and NUL bytes are refused (161); a component with
//   "/" or named ".values" cannot be stored and so is never found (2).
//
// Values
//   The values of a key are in the file ".values" in its folder (a key
//   without it has no values): UTF-8 text, one value a line, in the order in
//   which enumeration hands them out. Blank lines and lines whose first
//   non-blank character is "#" are ignored; a leading byte-order mark and
//   CR before LF are allowed. A value line is
//       "name" = TYPE [DATA]
//   where the name is a quoted text (the empty name "" is the key's default
//   value) and TYPE with its DATA is one of
//       string "text"              type 1, stored as UTF-16 with a zero unit
//       expand-string "text"       type 2, likewise
//       multi-string "a" "bc" ...  type 7, each text ended by a zero unit and
//                                  the list by one more; no text may be empty
//       dword NUMBER               type 4, 4 bytes little-endian
//       qword NUMBER               type 11, 8 bytes little-endian
//       binary HEX                 type 3, hexadecimal bytes, spaces allowed
//       none HEX                   type 0, likewise (may be empty)
//   NUMBER is decimal or 0x-hexadecimal and must fit the type. A quoted text
//   takes the escapes \\ \" \n \r \t and \uXXXX (one UTF-16 unit, not 0).
//   A line that does not follow this form, a name longer than 16,383 units
//   or a second value of the same name is skipped: that value is absent.
//   A ".values" file larger than kRegistryMaxValuesFile bytes, or one that
//   is not a regular file, makes the key fail to open with kRegistryCorrupt.
//
// Texts through the 8-bit calls (key paths, value names, and string data
// handed out by QueryRegistryValue) are in Windows-1252, the code page the
// engine takes as the system's on every machine; characters it lacks come
// out as "?". EnumRegistryValue hands out UTF-16.
//
// Tests point the stores elsewhere with SetRegistryStoreFolders.
#include <cstdint>
#include <string>

namespace ovplatform {

// A predefined root or an open key.
using RegistryHandle = uintptr_t;

constexpr RegistryHandle kRegistryClassesRoot = 0x80000000u;
constexpr RegistryHandle kRegistryCurrentUser = 0x80000001u;
constexpr RegistryHandle kRegistryLocalMachine = 0x80000002u;

// Value types.
constexpr uint32_t kRegistryTypeNone = 0;
constexpr uint32_t kRegistryTypeString = 1;
constexpr uint32_t kRegistryTypeExpandString = 2;
constexpr uint32_t kRegistryTypeBinary = 3;
constexpr uint32_t kRegistryTypeDword = 4;
constexpr uint32_t kRegistryTypeMultiString = 7;
constexpr uint32_t kRegistryTypeQword = 11;

// Access rights. The store is read-only: a request for any right beyond
// reading (setting values, making subkeys, deleting, changing security) is
// refused with kRegistryAccessDenied.
constexpr uint32_t kRegistryKeyRead = 0x20019;

// Result codes.
constexpr uint32_t kRegistrySuccess = 0;
constexpr uint32_t kRegistryNotFound = 2;
constexpr uint32_t kRegistryAccessDenied = 5;
constexpr uint32_t kRegistryInvalidHandle = 6;
constexpr uint32_t kRegistryInvalidParameter = 87;
constexpr uint32_t kRegistryBadPathName = 161;
constexpr uint32_t kRegistryMoreData = 234;
constexpr uint32_t kRegistryNoMoreItems = 259;
constexpr uint32_t kRegistryCorrupt = 1015;

constexpr uint32_t kRegistryMaxValuesFile = 1u << 20;
constexpr uint32_t kRegistryMaxValueName = 16383;

// Opens the key at `path` (Windows-1252, components separated by "\")
// below `parent`, a predefined root or an open key; an empty path opens the
// parent itself again. On success `key` is a new handle for CloseRegistryKey.
// The values are read when the key is opened: the handle keeps what the file
// held then.
uint32_t OpenRegistryKey(RegistryHandle parent, const std::string& path, uint32_t access, RegistryHandle& key);
uint32_t CloseRegistryKey(RegistryHandle key);

// Reads the value called `name` (Windows-1252; empty for the default value).
// `type` may be null. With `data` null, `*size` becomes the size the data
// needs; otherwise `*size` is the room at `data` on entry, and the size of
// the data on return, with kRegistryMoreData (and nothing written) when the
// room was too small. String types come out in Windows-1252, each text with
// its zero byte. `size` may be null only when `data` is.
uint32_t QueryRegistryValue(RegistryHandle key, const std::string& name, uint32_t* type, uint8_t* data,
                            uint32_t* size);

// Hands out the value at `index` (0 on; kRegistryNoMoreItems past the last).
// `*nameLength` is the room at `name` in UTF-16 units, counting the zero
// unit written after the name; on return it is the name's length without
// it. `type`, `data` and `size` work as for QueryRegistryValue, the data as
// stored (UTF-16 for the string types). When the name or the data does not
// fit, the result is kRegistryMoreData, and `*nameLength` and `*size` give
// the room they need (less their zero unit for the name); what fitted was
// written.
uint32_t EnumRegistryValue(RegistryHandle key, uint32_t index, char16_t* name, uint32_t* nameLength,
                           uint32_t* type, uint8_t* data, uint32_t* size);

// Replaces the folders of the user and system stores (the folders that hold
// HKEY_CURRENT_USER ...); an empty text returns that store to its default
// place. Keys already open keep the folder they were opened in.
void SetRegistryStoreFolders(const std::string& userStore, const std::string& systemStore);

}  // namespace ovplatform
