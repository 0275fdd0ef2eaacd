#pragma once
// Reading, setting and copying the access rights of files and folders in
// three categories (read, write, execute) for the owner, everyone or the
// current user. GFileSystem offers these to the engine; they follow symbolic
// links but not shortcuts.
//
// Every failure of the system raises PWin32SystemException with its error
// code, in front of which the path (copying: message 40077 with both paths)
// is named.
#include <cstdint>

class GPathName;

// Trustee codes. When setting, the code is read as bits: 1 the owner, 8 the
// current user, and 1, 2 and 4 together all three (2 and 4 mean nothing
// alone).
constexpr int32_t kAccessTrusteeOwner = 1;
constexpr int32_t kAccessTrusteeEveryone = 7;
constexpr int32_t kAccessTrusteeCurrentUser = 8;

// Gives each trustee of `trustees` exactly the rights asked for, no more and
// no less. Write is the permission to change the contents (of a folder: to
// add and remove items); the right to change permissions stays with the
// owner. The current user, when not the owner, gets an access-control list
// entry of its own (ENOTSUP where the file system keeps no lists); other
// users keep what they had. On a folder the rights are also given to the
// items made in it later (where the file system keeps lists).
void PWin32SetAccessRights(const GPathName& path, int32_t trustees, bool read, bool write, bool execute);

// The rights of one trustee: the owner's permission bits, those of everyone
// the item names in no other way, or what the system lets the current user
// do. Any out may be null. Another trustee code raises EINVAL.
void PWin32GetAccessRights(const GPathName& path, int32_t trustee, bool* read, bool* write, bool* execute);

// Gives the target exactly the rights of the source: permission bits and
// access-control list, and between folders what the items made in them get.
void PWin32CopyAccessRights(const GPathName& source, const GPathName& target);
