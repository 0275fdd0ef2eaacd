#pragma once
// Access rights of files and folders, over the POSIX permission bits and,
// where the file system keeps them, POSIX access-control lists.
//
// Every call answers 0 on success or the errno code of the failing system
// call. Paths are followed through symbolic links, as chmod does.
//
// Rights are three bits: 4 read, 2 write, 1 execute (search, for a folder).
// Only these can be granted: the right to change an item's permissions stays
// with its owner (and the administrator), and only the administrator may
// give an item away, whatever rights anybody else holds.
#include <cstdint>
#include <string>

namespace ovplatform {

constexpr uint32_t kAccessRead = 4;
constexpr uint32_t kAccessWrite = 2;
constexpr uint32_t kAccessExecute = 1;

enum class AccessTrustee {
    Owner,        // the item's owner
    CurrentUser,  // the calling process's effective user
    Everyone,     // every user
};

// Owner: the owner's permission bits. Everyone: the rights of a user the
// item names in no other way (the "other" class). CurrentUser: what the
// system lets the calling process do with the item (its effective ids,
// access-control lists, administrator rights and read-only mounts included).
int GetAccessRights(const std::string& path, AccessTrustee trustee, uint32_t& rights);

// Gives the trustee exactly `rights`, no more and no less, and leaves every
// other user's rights as they were:
// - Owner: the owner's permission bits.
// - CurrentUser: the owner's bits when the calling user owns the item, else
//   an entry of its own in the item's access-control list (ENOTSUP where the
//   file system keeps none: the rights of one user who is not the owner
//   cannot be expressed by permission bits without giving them to others).
// - Everyone: the owner, the group, others and every named entry of the list.
// For a folder whose file system keeps access-control lists, the same change
// goes into the folder's default list, so that items made in it later
// inherit it; a folder without one starts from what the process's umask
// would give.
int SetAccessRights(const std::string& path, AccessTrustee trustee, uint32_t rights);

// Gives `to` exactly the rights of `from`: the permission bits and the
// sticky bit, its access-control list, and between folders the default list
// (a target folder loses its own when the source has none). The set-user
// and set-group ids are execution attributes, not rights, and stay as the
// target has them. When the target's file system keeps no lists and the
// source has one, the target gets the owner's and others' rights and the
// owning group's rights within the list's mask: named users and groups lose
// theirs rather than the whole group winning them.
int CopyAccessRights(const std::string& from, const std::string& to);

}  // namespace ovplatform
