#include "platform/PlatformAccess.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace ovplatform {

namespace {

constexpr uint32_t kAllRights = 7;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kSticky = S_ISVTX;
constexpr mode_t kSetIds = S_ISUID | S_ISGID;

int AccessErrno() { return errno != 0 ? errno : EIO; }

bool IsUnsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

// One access-control list in plain form. Without a mask the list is the
// permission bits alone.
struct Permissions {
    uint32_t owner = 0;
    uint32_t group = 0;
    uint32_t other = 0;
    bool hasMask = false;
    uint32_t mask = 0;
    std::map<uid_t, uint32_t> users;
    std::map<gid_t, uint32_t> groups;

    bool IsMinimal() const { return !hasMask && users.empty() && groups.empty(); }
    // The permission bits the system shows for the list: with a mask, the
    // group bits are the mask.
    mode_t ModeBits() const { return static_cast<mode_t>(owner << 6 | (hasMask ? mask : group) << 3 | other); }
    bool operator==(const Permissions& o) const {
        return owner == o.owner && group == o.group && other == o.other && hasMask == o.hasMask &&
               (!hasMask || mask == o.mask) && users == o.users && groups == o.groups;
    }
    bool operator!=(const Permissions& o) const { return !(*this == o); }
};

Permissions FromMode(mode_t mode) {
    Permissions p;
    p.owner = (mode >> 6) & kAllRights;
    p.group = (mode >> 3) & kAllRights;
    p.other = mode & kAllRights;
    return p;
}

// Frees an acl_t on every path.
class AclHolder {
public:
    explicit AclHolder(acl_t acl = nullptr) : fAcl(acl) {}
    ~AclHolder() {
        if (fAcl) acl_free(fAcl);
    }
    AclHolder(const AclHolder&) = delete;
    AclHolder& operator=(const AclHolder&) = delete;
    acl_t Get() const { return fAcl; }
    acl_t* Address() { return &fAcl; }

private:
    acl_t fAcl;
};

int RightsOf(acl_entry_t entry, uint32_t& rights) {
    acl_permset_t set;
    if (acl_get_permset(entry, &set) != 0) return AccessErrno();
    rights = 0;
    if (acl_get_perm(set, ACL_READ) == 1) rights |= kAccessRead;
    if (acl_get_perm(set, ACL_WRITE) == 1) rights |= kAccessWrite;
    if (acl_get_perm(set, ACL_EXECUTE) == 1) rights |= kAccessExecute;
    return 0;
}

template <class Id>
int QualifierOf(acl_entry_t entry, Id& id) {
    void* qualifier = acl_get_qualifier(entry);
    if (!qualifier) return AccessErrno();
    id = *static_cast<Id*>(qualifier);
    acl_free(qualifier);
    return 0;
}

int Parse(acl_t acl, Permissions& out) {
    out = Permissions();
    acl_entry_t entry;
    int more = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry);
    for (; more == 1; more = acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) != 0) return AccessErrno();
        uint32_t rights = 0;
        if (const int error = RightsOf(entry, rights)) return error;
        switch (tag) {
            case ACL_USER_OBJ:
                out.owner = rights;
                break;
            case ACL_GROUP_OBJ:
                out.group = rights;
                break;
            case ACL_OTHER:
                out.other = rights;
                break;
            case ACL_MASK:
                out.hasMask = true;
                out.mask = rights;
                break;
            case ACL_USER: {
                uid_t uid = 0;
                if (const int error = QualifierOf(entry, uid)) return error;
                out.users[uid] = rights;
                break;
            }
            case ACL_GROUP: {
                gid_t gid = 0;
                if (const int error = QualifierOf(entry, gid)) return error;
                out.groups[gid] = rights;
                break;
            }
            default:
                return EINVAL;
        }
    }
    return more < 0 ? AccessErrno() : 0;
}

int AddEntry(acl_t& acl, acl_tag_t tag, const void* qualifier, uint32_t rights) {
    acl_entry_t entry;
    acl_permset_t set;
    if (acl_create_entry(&acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0) return AccessErrno();
    if (qualifier && acl_set_qualifier(entry, qualifier) != 0) return AccessErrno();
    if (acl_get_permset(entry, &set) != 0 || acl_clear_perms(set) != 0) return AccessErrno();
    if ((rights & kAccessRead) && acl_add_perm(set, ACL_READ) != 0) return AccessErrno();
    if ((rights & kAccessWrite) && acl_add_perm(set, ACL_WRITE) != 0) return AccessErrno();
    if ((rights & kAccessExecute) && acl_add_perm(set, ACL_EXECUTE) != 0) return AccessErrno();
    if (acl_set_permset(entry, set) != 0) return AccessErrno();
    return 0;
}

int Build(const Permissions& p, AclHolder& out) {
    *out.Address() = acl_init(static_cast<int>(4 + p.users.size() + p.groups.size()));
    if (!out.Get()) return AccessErrno();
    acl_t& acl = *out.Address();
    if (const int error = AddEntry(acl, ACL_USER_OBJ, nullptr, p.owner)) return error;
    if (const int error = AddEntry(acl, ACL_GROUP_OBJ, nullptr, p.group)) return error;
    if (const int error = AddEntry(acl, ACL_OTHER, nullptr, p.other)) return error;
    for (const auto& user : p.users)
        if (const int error = AddEntry(acl, ACL_USER, &user.first, user.second)) return error;
    for (const auto& group : p.groups)
        if (const int error = AddEntry(acl, ACL_GROUP, &group.first, group.second)) return error;
    if (p.hasMask)
        if (const int error = AddEntry(acl, ACL_MASK, nullptr, p.mask)) return error;
    if (acl_valid(acl) != 0) return EINVAL;
    return 0;
}

// What new items get when no default list says otherwise.
mode_t CurrentUmask() {
    // Reading it through umask() would change it for a moment under every
    // other thread; the kernel shows it here instead.
    FILE* status = std::fopen("/proc/self/status", "re");
    mode_t mask = 077;  // the narrowest guess when it cannot be read
    if (!status) return mask;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value & 0777);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

// An item with its lists.
struct Item {
    std::string path;
    struct stat info {};
    bool listsKept = false;       // the file system keeps access-control lists
    Permissions access;           // the access list, or the permission bits
    bool accessExtended = false;  // the stored access list has more than the bits
    bool hasDefault = false;      // a folder with a default list
    Permissions defaults;

    bool IsFolder() const { return S_ISDIR(info.st_mode); }
};

int Load(const std::string& path, Item& item) {
    item.path = path;
    if (::stat(path.c_str(), &item.info) != 0) return AccessErrno();
    item.access = FromMode(item.info.st_mode);
    AclHolder access(acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
    if (!access.Get()) {
        const int error = AccessErrno();
        if (!IsUnsupported(error)) return error;
        item.listsKept = false;
        return 0;
    }
    item.listsKept = true;
    if (const int error = Parse(access.Get(), item.access)) return error;
    item.accessExtended = !item.access.IsMinimal();
    if (!item.IsFolder()) return 0;
    AclHolder defaults(acl_get_file(path.c_str(), ACL_TYPE_DEFAULT));
    if (!defaults.Get()) {
        const int error = AccessErrno();
        return IsUnsupported(error) ? 0 : error;
    }
    if (acl_entries(defaults.Get()) > 0) {
        item.hasDefault = true;
        if (const int error = Parse(defaults.Get(), item.defaults)) return error;
    }
    return 0;
}

// Writes the access list. `keep` are the set-id and sticky bits to leave on
// the item where the bits are written with chmod.
int StoreAccess(const Item& item, const Permissions& p, mode_t keep) {
    if (p.IsMinimal() && !item.accessExtended) {
        if (::chmod(item.path.c_str(), (keep & (kSetIds | kSticky)) | p.ModeBits()) != 0) return AccessErrno();
        return 0;
    }
    if (!item.listsKept) return ENOTSUP;
    AclHolder acl;
    if (const int error = Build(p, acl)) return error;
    if (acl_set_file(item.path.c_str(), ACL_TYPE_ACCESS, acl.Get()) != 0) return AccessErrno();
    return 0;
}

int StoreDefault(const Item& item, const Permissions& p) {
    AclHolder acl;
    if (const int error = Build(p, acl)) return error;
    if (acl_set_file(item.path.c_str(), ACL_TYPE_DEFAULT, acl.Get()) != 0) return AccessErrno();
    return 0;
}

int RemoveDefault(const Item& item) {
    if (acl_delete_def_file(item.path.c_str()) != 0) {
        const int error = AccessErrno();
        if (!IsUnsupported(error) && error != ENODATA) return error;
    }
    return 0;
}

// The changes of one trustee to one list.

void GiveOwner(Permissions& p, uint32_t rights) { p.owner = rights; }

void GiveEveryone(Permissions& p, uint32_t rights) {
    p.owner = p.group = p.other = rights;
    if (p.hasMask) p.mask = rights;
    for (auto& user : p.users) user.second = rights;
    for (auto& group : p.groups) group.second = rights;
}

// A named entry for one user. The mask must let the new rights through; so
// that raising it gives nobody else more than they had, every other entry
// under the mask is first cut down to what the old mask let through.
void GiveUser(Permissions& p, uid_t uid, uint32_t rights) {
    const uint32_t oldMask = p.hasMask ? p.mask : p.group;
    if (p.hasMask) {
        p.group &= oldMask;
        for (auto& user : p.users) user.second &= oldMask;
        for (auto& group : p.groups) group.second &= oldMask;
    }
    p.users[uid] = rights;
    p.hasMask = true;
    p.mask = oldMask | rights;
}

// The list new items in a folder get when the folder has no default list:
// the rights the umask leaves them.
Permissions DefaultsFromUmask() {
    const mode_t umask = CurrentUmask();
    return FromMode(static_cast<mode_t>(kPermissionBits & ~umask));
}

}  // namespace

int GetAccessRights(const std::string& path, AccessTrustee trustee, uint32_t& rights) {
    rights = 0;
    if (trustee == AccessTrustee::CurrentUser) {
        const int modes[3] = {R_OK, W_OK, X_OK};
        const uint32_t bits[3] = {kAccessRead, kAccessWrite, kAccessExecute};
        for (int i = 0; i < 3; ++i) {
            if (::faccessat(AT_FDCWD, path.c_str(), modes[i], AT_EACCESS) == 0) {
                rights |= bits[i];
                continue;
            }
            const int error = AccessErrno();
            // Refusals; anything else (a missing item above all) is a failure.
            if (error != EACCES && error != EPERM && error != EROFS && error != ETXTBSY) {
                rights = 0;
                return error;
            }
        }
        return 0;
    }
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return AccessErrno();
    rights = trustee == AccessTrustee::Owner ? (info.st_mode >> 6) & kAllRights : info.st_mode & kAllRights;
    return 0;
}

int SetAccessRights(const std::string& path, AccessTrustee trustee, uint32_t rights) {
    rights &= kAllRights;
    Item item;
    if (const int error = Load(path, item)) return error;

    const uid_t self = ::geteuid();
    const bool named = trustee == AccessTrustee::CurrentUser && self != item.info.st_uid;
    if (named && !item.listsKept) return ENOTSUP;

    auto change = [&](Permissions& p) {
        switch (trustee) {
            case AccessTrustee::Owner:
                GiveOwner(p, rights);
                break;
            case AccessTrustee::CurrentUser:
                if (named) {
                    GiveUser(p, self, rights);
                } else {
                    GiveOwner(p, rights);
                }
                break;
            case AccessTrustee::Everyone:
                GiveEveryone(p, rights);
                break;
        }
    };

    Permissions access = item.access;
    change(access);
    if (access != item.access)
        if (const int error = StoreAccess(item, access, item.info.st_mode)) return error;

    if (item.IsFolder() && item.listsKept) {
        Permissions defaults = item.hasDefault ? item.defaults : DefaultsFromUmask();
        change(defaults);
        if (!item.hasDefault || defaults != item.defaults)
            if (const int error = StoreDefault(item, defaults)) return error;
    }
    return 0;
}

int CopyAccessRights(const std::string& from, const std::string& to) {
    Item source, target;
    if (const int error = Load(from, source)) return error;
    if (const int error = Load(to, target)) return error;

    const mode_t keep = (target.info.st_mode & kSetIds) | (source.info.st_mode & kSticky);
    Permissions access = source.access;
    if (!access.IsMinimal() && !target.listsKept) {
        // The list cannot go over whole: keep only what nobody gains by.
        Permissions narrowed;
        narrowed.owner = access.owner;
        narrowed.group = access.group & access.mask;
        narrowed.other = access.other;
        access = narrowed;
    }
    if (const int error = StoreAccess(target, access, keep)) return error;
    if (!access.IsMinimal() || target.accessExtended) {
        // The list was written as a list, which leaves the mode's other bits
        // alone: put the sticky bit in place.
        struct stat now;
        if (::stat(to.c_str(), &now) != 0) return AccessErrno();
        const mode_t wanted = (now.st_mode & ~kSticky & 07777) | (keep & kSticky);
        if (wanted != (now.st_mode & 07777) && ::chmod(to.c_str(), wanted) != 0) return AccessErrno();
    }

    if (target.IsFolder() && target.listsKept) {
        if (source.hasDefault) {
            if (const int error = StoreDefault(target, source.defaults)) return error;
        } else if (target.hasDefault) {
            if (const int error = RemoveDefault(target)) return error;
        }
    }
    return 0;
}

}  // namespace ovplatform
