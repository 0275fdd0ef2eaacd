#include "PWin32AccessRights.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GFileSystem.h"
#include "GLocalizedMessage.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "PWin32SystemException.h"
#include "StringTestSupport.h"

namespace {

using strtest::PathOf;

constexpr uid_t kNobody = 65534;
constexpr uid_t kHelper = 65533;

uint32_t StatModeOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0xFFFFFFFFu;
    return st.st_mode & 07777;
}

void MakeFile(const std::string& path, mode_t mode) {
    std::ofstream(path) << "contents";
    ::chmod(path.c_str(), mode);
}

void MakeFolder(const std::string& path, mode_t mode) {
    ::mkdir(path.c_str(), 0700);
    ::chmod(path.c_str(), mode);
}

// The platform error code an action raised (-1 for none).
template <class Action>
int32_t AccessSystemCode(Action action) {
    try {
        action();
    } catch (const PWin32SystemException& e) {
        return e.GetErrorCode();
    }
    return -1;
}

// Rights as bits: 4 read, 2 write, 1 execute.
int Bits(bool read, bool write, bool execute) { return (read ? 4 : 0) | (write ? 2 : 0) | (execute ? 1 : 0); }

int GetBits(const std::string& path, int32_t trustee) {
    bool r = false, w = false, x = false;
    PWin32GetAccessRights(PathOf(path), trustee, &r, &w, &x);
    return Bits(r, w, x);
}

void SetBits(const std::string& path, int32_t trustees, int bits) {
    PWin32SetAccessRights(PathOf(path), trustees, bits & 4, bits & 2, bits & 1);
}

// --- Access-control lists as the kernel stores them (version 2, then one
// record per entry: 16-bit tag, 16-bit permissions, 32-bit id), read and
// written without the library under test.

constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultList = "system.posix_acl_default";

struct RawEntry {
    uint16_t tag;  // 1 owner, 2 user, 4 owning group, 8 group, 16 mask, 32 other
    uint16_t perm;
    uint32_t id;
};

std::vector<uint8_t> RawList(const std::string& path, const char* name) {
    std::vector<uint8_t> bytes(1024);
    const ssize_t n = ::getxattr(path.c_str(), name, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

void SetRawList(const std::string& path, const char* name, const std::vector<RawEntry>& entries) {
    std::vector<uint8_t> bytes(4, 0);
    bytes[0] = 2;
    for (const RawEntry& e : entries) {
        const uint8_t record[8] = {static_cast<uint8_t>(e.tag),       static_cast<uint8_t>(e.tag >> 8),
                                   static_cast<uint8_t>(e.perm),      static_cast<uint8_t>(e.perm >> 8),
                                   static_cast<uint8_t>(e.id),        static_cast<uint8_t>(e.id >> 8),
                                   static_cast<uint8_t>(e.id >> 16),  static_cast<uint8_t>(e.id >> 24)};
        bytes.insert(bytes.end(), record, record + 8);
    }
    ASSERT_EQ(::setxattr(path.c_str(), name, bytes.data(), bytes.size(), 0), 0) << std::strerror(errno);
}

// "u::rw-,u:65533:rw-,g::r--,m::rw-,o::---"; empty when there is no list.
std::string ListText(const std::string& path, const char* name) {
    const std::vector<uint8_t> bytes = RawList(path, name);
    std::string text;
    for (size_t at = 4; at + 8 <= bytes.size(); at += 8) {
        const uint16_t tag = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        const uint16_t perm = static_cast<uint16_t>(bytes[at + 2] | bytes[at + 3] << 8);
        const uint32_t id = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
        if (!text.empty()) text += ",";
        switch (tag) {
            case 1: text += "u::"; break;
            case 2: text += "u:" + std::to_string(id) + ":"; break;
            case 4: text += "g::"; break;
            case 8: text += "g:" + std::to_string(id) + ":"; break;
            case 16: text += "m::"; break;
            case 32: text += "o::"; break;
            default: text += "?::"; break;
        }
        text += (perm & 4) ? "r" : "-";
        text += (perm & 2) ? "w" : "-";
        text += (perm & 1) ? "x" : "-";
    }
    return text;
}

bool ListsKept(const std::string& path) {
    char byte;
    return ::getxattr(path.c_str(), kAccessList, &byte, 0) >= 0 || errno == ENODATA;
}

// The mode a new item gets inside a folder.
uint32_t ModeOfNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (fd < 0) return 0xFFFFFFFFu;
    ::close(fd);
    return StatModeOf(path);
}

uint32_t ModeOfNewFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) return 0xFFFFFFFFu;
    return StatModeOf(path);
}

// --- Running as another user. The tests run as the administrator, whom
// permissions do not bind; a forked child takes the ids of another user and
// answers through its exit status.

constexpr int kCouldNotSwitch = 250;
constexpr int kOtherException = 251;
// An exception with error code e ends the child with kRaised + e.
constexpr int kRaised = 100;

bool KeepOnlyFowner() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    data[0].effective = data[0].permitted = 1u << CAP_FOWNER;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// With `mayChangePermissions` the child keeps the one privilege of changing
// the permissions of items it does not own, and nothing else.
int RunAs(uid_t uid, gid_t gid, bool mayChangePermissions, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return kCouldNotSwitch;
    if (pid == 0) {
        int code = kCouldNotSwitch;
        if ((!mayChangePermissions || ::prctl(PR_SET_KEEPCAPS, 1) == 0) && ::setgroups(0, nullptr) == 0 &&
            ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0 &&
            (!mayChangePermissions || KeepOnlyFowner())) {
            try {
                code = body();
            } catch (const PWin32SystemException& e) {
                code = kRaised + e.GetErrorCode();
            } catch (...) {
                code = kOtherException;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return kCouldNotSwitch;
    return WEXITSTATUS(status);
}

class PWin32AccessRightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Other users must reach the items inside.
        ::chmod(fDir.Path().c_str(), 0755);
        fOldUmask = ::umask(022);
    }
    void TearDown() override { ::umask(fOldUmask); }

    std::string F(const std::string& name) const { return fDir.File(name); }

    // Skips unless a child can act as another user.
    bool CanSwitchUsers() {
        if (::geteuid() != 0) return false;
        return RunAs(kNobody, kNobody, false, [] { return 0; }) == 0;
    }

    ovtest::ScratchDir fDir;
    mode_t fOldUmask = 022;
};

#define REQUIRE_OTHER_USERS()                                                                        \
    if (!CanSwitchUsers()) GTEST_SKIP() << "cannot act as another user here (needs to run as root " \
                                           "with the right to change ids)"
#define REQUIRE_LISTS(path) \
    if (!ListsKept(path)) GTEST_SKIP() << "the file system of " << (path) << " keeps no access-control lists"

TEST_F(PWin32AccessRightsTest, OwnerAndEveryoneReadThePermissionBits) {
    struct Case {
        mode_t mode;
        bool folder;
        int owner;
        int everyone;
    };
    const Case cases[] = {
        {0754, false, 7, 4}, {0640, false, 6, 0}, {0007, false, 0, 7}, {0100, false, 1, 0},
        {0755, true, 7, 5},  {0700, true, 7, 0},  {0333, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string path = F(c.folder ? "folder" : "file");
        if (c.folder) {
            MakeFolder(path, c.mode);
        } else {
            MakeFile(path, c.mode);
        }
        EXPECT_EQ(GetBits(path, kAccessTrusteeOwner), c.owner);
        EXPECT_EQ(GetBits(path, kAccessTrusteeEveryone), c.everyone);
        ::chmod(path.c_str(), 0700);
        ::rmdir(path.c_str());
        ::unlink(path.c_str());
    }
}

TEST_F(PWin32AccessRightsTest, CurrentUserGetsTheSystemsAnswer) {
    if (::geteuid() != 0) GTEST_SKIP() << "the expectations below are the administrator's";
    // Permission bits do not bind the administrator, except that a file
    // without any execute bit cannot be run.
    MakeFile(F("plain"), 0000);
    MakeFile(F("program"), 0100);
    MakeFolder(F("folder"), 0000);
    EXPECT_EQ(GetBits(F("plain"), kAccessTrusteeCurrentUser), 6);
    EXPECT_EQ(GetBits(F("program"), kAccessTrusteeCurrentUser), 7);
    EXPECT_EQ(GetBits(F("folder"), kAccessTrusteeCurrentUser), 7);
    ::chmod(F("folder").c_str(), 0700);
}

TEST_F(PWin32AccessRightsTest, OutsMayBeAbsentAndOtherTrusteesAreRefused) {
    MakeFile(F("file"), 0640);
    bool read = false;
    PWin32GetAccessRights(PathOf(F("file")), kAccessTrusteeOwner, &read, nullptr, nullptr);
    EXPECT_TRUE(read);
    PWin32GetAccessRights(PathOf(F("file")), kAccessTrusteeEveryone, nullptr, nullptr, nullptr);
    for (int32_t trustee : {0, 2, 3, 4, 6, 9, 15, -1}) {
        SCOPED_TRACE(trustee);
        EXPECT_EQ(AccessSystemCode([&] { GetBits(F("file"), trustee); }), EINVAL);
    }
}

TEST_F(PWin32AccessRightsTest, SettingGivesEachTrusteeExactlyItsRights) {
    // The test process owns what it makes, so the current user is the owner.
    struct Case {
        mode_t before;
        int32_t trustees;
        int rights;
        mode_t after;
    };
    const Case cases[] = {
        {0640, 1, 5, 0540},    // the owner alone
        {0640, 8, 7, 0740},    // the current user, who is the owner
        {0640, 9, 0, 0040},    // both
        {0640, 7, 6, 0666},    // everyone: owner, group and others
        {0777, 7, 0, 0000},    // nothing for anyone
        {0644, 7, 5, 0555},
        {0640, 15, 4, 0444},
        {0640, 3, 7, 0740},    // 2 and 4 mean nothing without each other...
        {0640, 6, 7, 0640},    // ...and without the owner's bit
        {0640, 2, 7, 0640},
        {0640, 4, 7, 0640},
        {04750, 1, 5, 04550},  // the set-id bits stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trustees) + " " + std::to_string(c.rights));
        MakeFile(F("file"), c.before);
        SetBits(F("file"), c.trustees, c.rights);
        EXPECT_EQ(StatModeOf(F("file")), c.after);
        if (c.trustees == kAccessTrusteeEveryone) {
            EXPECT_EQ(GetBits(F("file"), kAccessTrusteeOwner), c.rights);
            EXPECT_EQ(GetBits(F("file"), kAccessTrusteeEveryone), c.rights);
        }
        ::unlink(F("file").c_str());
    }
}

TEST_F(PWin32AccessRightsTest, OwnerOrCurrentUserGrantsNeverReachOthers) {
    REQUIRE_OTHER_USERS();
    MakeFile(F("file"), 0600);
    SetBits(F("file"), kAccessTrusteeOwner, 7);
    SetBits(F("file"), kAccessTrusteeCurrentUser, 6);
    SetBits(F("file"), kAccessTrusteeOwner | kAccessTrusteeCurrentUser, 6);
    EXPECT_EQ(StatModeOf(F("file")), 0600u);
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GetBits(F("file"), kAccessTrusteeCurrentUser); }), 0);
}

TEST_F(PWin32AccessRightsTest, WriteForEveryoneIsNoRightToChangePermissions) {
    REQUIRE_OTHER_USERS();
    MakeFile(F("file"), 0600);
    MakeFolder(F("folder"), 0700);
    SetBits(F("file"), kAccessTrusteeEveryone, 6);
    SetBits(F("folder"), kAccessTrusteeEveryone, 7);
    EXPECT_EQ(StatModeOf(F("file")), 0666u);
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GetBits(F("file"), kAccessTrusteeCurrentUser); }), 6);
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GetBits(F("folder"), kAccessTrusteeCurrentUser); }), 7);
    // Another user may write, but neither change the permissions nor take
    // the item: those stay with the owner.
    for (const char* name : {"file", "folder"}) {
        SCOPED_TRACE(name);
        const std::string path = F(name);
        EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { SetBits(path, kAccessTrusteeEveryone, 5); return 0; }),
                  kRaised + EPERM);
        EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { SetBits(path, kAccessTrusteeOwner, 0); return 0; }),
                  kRaised + EPERM);
        EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return ::chown(path.c_str(), kNobody, kNobody) == 0 ? 1 : 0; }),
                  0);
    }
}

TEST_F(PWin32AccessRightsTest, CurrentUserWhoIsNotTheOwnerGetsAnEntryOfItsOwn) {
    REQUIRE_OTHER_USERS();
    REQUIRE_LISTS(fDir.Path());
    // The owning group may write but a mask holds it to reading.
    MakeFile(F("file"), 0600);
    SetRawList(F("file"), kAccessList, {{1, 6, 0xFFFFFFFF}, {4, 7, 0xFFFFFFFF}, {16, 4, 0xFFFFFFFF}, {32, 0, 0xFFFFFFFF}});
    ASSERT_EQ(ListText(F("file"), kAccessList), "u::rw-,g::rwx,m::r--,o::---");

    // A user who does not own the file but may change its permissions gives
    // itself read and write.
    EXPECT_EQ(RunAs(kHelper, kHelper, true,
                    [&] {
                        SetBits(F("file"), kAccessTrusteeCurrentUser, 6);
                        return GetBits(F("file"), kAccessTrusteeCurrentUser);
                    }),
              6);
    // Raising the mask for it gave the owning group nothing more.
    EXPECT_EQ(ListText(F("file"), kAccessList), "u::rw-,u:65533:rw-,g::r--,m::rw-,o::---");
    EXPECT_EQ(GetBits(F("file"), kAccessTrusteeOwner), 6);
    EXPECT_EQ(GetBits(F("file"), kAccessTrusteeEveryone), 0);
    EXPECT_EQ(RunAs(kNobody, 0, false, [&] { return GetBits(F("file"), kAccessTrusteeCurrentUser); }), 4);
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GetBits(F("file"), kAccessTrusteeCurrentUser); }), 0);

    // A minimal file gets the entry and a mask that keeps the group as it was.
    MakeFile(F("plain"), 0640);
    EXPECT_EQ(RunAs(kHelper, kHelper, true, [&] { SetBits(F("plain"), kAccessTrusteeCurrentUser, 7); return 0; }), 0);
    EXPECT_EQ(ListText(F("plain"), kAccessList), "u::rw-,u:65533:rwx,g::r--,m::rwx,o::---");
    EXPECT_EQ(RunAs(kNobody, 0, false, [&] { return GetBits(F("plain"), kAccessTrusteeCurrentUser); }), 4);
}

TEST_F(PWin32AccessRightsTest, NonOwnersCannotSetRights) {
    REQUIRE_OTHER_USERS();
    MakeFile(F("file"), 0666);
    for (int32_t trustees : {1, 7, 8}) {
        SCOPED_TRACE(trustees);
        EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { SetBits(F("file"), trustees, 7); return 0; }), kRaised + EPERM);
    }
    EXPECT_EQ(StatModeOf(F("file")), 0666u);
}

TEST_F(PWin32AccessRightsTest, EffectiveAccessOfANonOwner) {
    REQUIRE_OTHER_USERS();
    struct Case {
        mode_t mode;
        bool folder;
        int rights;  // what the user outside the owner and the group may do
    };
    const Case cases[] = {
        {0644, false, 4}, {0666, false, 6}, {0601, false, 1}, {0640, false, 0}, {0000, false, 0},
        {0707, false, 7}, {0755, true, 5},  {0733, true, 3},  {0770, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string path = F("item");
        if (c.folder) {
            MakeFolder(path, c.mode);
        } else {
            MakeFile(path, c.mode);
        }
        EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GetBits(path, kAccessTrusteeCurrentUser); }), c.rights);
        ::rmdir(path.c_str());
        ::unlink(path.c_str());
    }
    // The group's bits apply to a member of the owning group.
    MakeFile(F("file"), 0640);
    EXPECT_EQ(RunAs(kNobody, 0, false, [&] { return GetBits(F("file"), kAccessTrusteeCurrentUser); }), 4);
    // Writable: not read-only, and the current user may write.
    MakeFile(F("open"), 0666);
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GFileSystem::IsWritable(PathOf(F("open"))) ? 1 : 0; }), 1);
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GFileSystem::IsWritable(PathOf(F("file"))) ? 1 : 0; }), 0);
}

TEST_F(PWin32AccessRightsTest, FoldersPassTheirRightsToNewItems) {
    REQUIRE_LISTS(fDir.Path());
    // Everyone may read, write and enter: so may they in what is made inside,
    // down the tree.
    MakeFolder(F("shared"), 0700);
    SetBits(F("shared"), kAccessTrusteeEveryone, 7);
    EXPECT_EQ(StatModeOf(F("shared")), 0777u);
    EXPECT_EQ(ModeOfNewFile(F("shared/file")), 0666u);
    EXPECT_EQ(ModeOfNewFolder(F("shared/sub")), 0777u);
    EXPECT_EQ(ModeOfNewFile(F("shared/sub/file")), 0666u);

    // Read and write without execute: nothing may be entered or run.
    MakeFolder(F("noexec"), 0700);
    SetBits(F("noexec"), kAccessTrusteeEveryone, 6);
    EXPECT_EQ(StatModeOf(F("noexec")), 0666u);
    EXPECT_EQ(ModeOfNewFile(F("noexec/file")), 0666u);
    EXPECT_EQ(ModeOfNewFolder(F("noexec/sub")), 0666u);

    // Nothing for anyone.
    MakeFolder(F("closed"), 0755);
    SetBits(F("closed"), kAccessTrusteeEveryone, 0);
    EXPECT_EQ(ModeOfNewFile(F("closed/file")), 0000u);

    // The owner's rights alone leave the others with what the umask gives
    // them, never more.
    ::umask(077);
    MakeFolder(F("private"), 0755);
    SetBits(F("private"), kAccessTrusteeOwner, 7);
    EXPECT_EQ(StatModeOf(F("private")), 0755u);
    ::umask(0);
    EXPECT_EQ(ModeOfNewFile(F("private/file")), 0600u);
    EXPECT_EQ(ModeOfNewFolder(F("private/sub")), 0700u);

    // A folder that passes rights on already keeps its list for the others.
    SetBits(F("shared"), kAccessTrusteeOwner, 6);
    EXPECT_EQ(ListText(F("shared"), kDefaultList), "u::rw-,g::rwx,o::rwx");
    ::chmod(F("noexec").c_str(), 0700);
    ::chmod(F("closed").c_str(), 0700);
}

TEST_F(PWin32AccessRightsTest, CopyingCopiesExactly) {
    REQUIRE_LISTS(fDir.Path());
    // Plain bits over a target with a list of its own: the list goes.
    MakeFile(F("plain"), 0640);
    MakeFile(F("listed"), 0600);
    SetRawList(F("listed"), kAccessList,
               {{1, 6, 0xFFFFFFFF}, {2, 7, kNobody}, {4, 0, 0xFFFFFFFF}, {16, 7, 0xFFFFFFFF}, {32, 0, 0xFFFFFFFF}});
    PWin32CopyAccessRights(PathOf(F("plain")), PathOf(F("listed")));
    EXPECT_EQ(StatModeOf(F("listed")), 0640u);
    EXPECT_EQ(ListText(F("listed"), kAccessList), "");

    // A list comes over whole.
    MakeFile(F("source"), 0600);
    SetRawList(F("source"), kAccessList,
               {{1, 6, 0xFFFFFFFF}, {2, 4, kNobody}, {4, 4, 0xFFFFFFFF}, {8, 6, 100}, {16, 6, 0xFFFFFFFF}, {32, 0, 0xFFFFFFFF}});
    MakeFile(F("target"), 0777);
    PWin32CopyAccessRights(PathOf(F("source")), PathOf(F("target")));
    EXPECT_EQ(ListText(F("target"), kAccessList), "u::rw-,u:65534:r--,g::r--,g:100:rw-,m::rw-,o::---");
    EXPECT_EQ(RawList(F("target"), kAccessList), RawList(F("source"), kAccessList));
    EXPECT_EQ(StatModeOf(F("target")), StatModeOf(F("source")));

    // The sticky bit is a right; the set-id bits are not and stay the target's.
    MakeFile(F("setuid"), 04755);
    MakeFile(F("other"), 0600);
    PWin32CopyAccessRights(PathOf(F("setuid")), PathOf(F("other")));
    EXPECT_EQ(StatModeOf(F("other")), 0755u);
    MakeFile(F("keeps"), 04700);
    PWin32CopyAccessRights(PathOf(F("plain")), PathOf(F("keeps")));
    EXPECT_EQ(StatModeOf(F("keeps")), 04640u);
    MakeFolder(F("sticky"), 01777);
    MakeFolder(F("copy"), 0755);
    PWin32CopyAccessRights(PathOf(F("sticky")), PathOf(F("copy")));
    EXPECT_EQ(StatModeOf(F("copy")), 01777u);
    PWin32CopyAccessRights(PathOf(F("source")), PathOf(F("copy")));
    EXPECT_EQ(StatModeOf(F("copy")), 0660u);
    EXPECT_EQ(RawList(F("copy"), kAccessList), RawList(F("source"), kAccessList));

    // Between folders, what new items get comes along; a source without it
    // takes it from the target.
    MakeFolder(F("a"), 0750);
    SetBits(F("a"), kAccessTrusteeOwner, 7);
    MakeFolder(F("b"), 0777);
    PWin32CopyAccessRights(PathOf(F("a")), PathOf(F("b")));
    EXPECT_EQ(StatModeOf(F("b")), 0750u);
    EXPECT_FALSE(ListText(F("b"), kDefaultList).empty());
    EXPECT_EQ(RawList(F("b"), kDefaultList), RawList(F("a"), kDefaultList));
    MakeFolder(F("bare"), 0700);
    PWin32CopyAccessRights(PathOf(F("bare")), PathOf(F("b")));
    EXPECT_EQ(ListText(F("b"), kDefaultList), "");
    PWin32CopyAccessRights(PathOf(F("a")), PathOf(F("b")));
    PWin32CopyAccessRights(PathOf(F("plain")), PathOf(F("b")));
    EXPECT_EQ(ListText(F("b"), kDefaultList), "");
    EXPECT_EQ(StatModeOf(F("b")), 0640u);
    ::chmod(F("b").c_str(), 0700);
}

TEST_F(PWin32AccessRightsTest, CopiedListsBindOtherUsers) {
    REQUIRE_OTHER_USERS();
    REQUIRE_LISTS(fDir.Path());
    MakeFile(F("source"), 0600);
    SetRawList(F("source"), kAccessList,
               {{1, 6, 0xFFFFFFFF}, {2, 6, kNobody}, {4, 0, 0xFFFFFFFF}, {16, 6, 0xFFFFFFFF}, {32, 0, 0xFFFFFFFF}});
    MakeFile(F("target"), 0600);
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GetBits(F("target"), kAccessTrusteeCurrentUser); }), 0);
    PWin32CopyAccessRights(PathOf(F("source")), PathOf(F("target")));
    EXPECT_EQ(RunAs(kNobody, kNobody, false, [&] { return GetBits(F("target"), kAccessTrusteeCurrentUser); }), 6);
    // The owning group holds nothing, although the mode's group bits show
    // the mask.
    EXPECT_EQ(RunAs(kHelper, 0, false, [&] { return GetBits(F("target"), kAccessTrusteeCurrentUser); }), 0);
}

TEST_F(PWin32AccessRightsTest, MissingItemsRaiseNamingThem) {
    MakeFile(F("file"), 0644);
    const std::string missing = F("missing");
    EXPECT_EQ(AccessSystemCode([&] { GetBits(missing, kAccessTrusteeOwner); }), ENOENT);
    EXPECT_EQ(AccessSystemCode([&] { GetBits(missing, kAccessTrusteeCurrentUser); }), ENOENT);
    EXPECT_EQ(AccessSystemCode([&] { GetBits(F("file/below"), kAccessTrusteeCurrentUser); }), ENOTDIR);
    EXPECT_EQ(AccessSystemCode([&] { SetBits(missing, kAccessTrusteeEveryone, 7); }), ENOENT);
    EXPECT_EQ(AccessSystemCode([&] { PWin32CopyAccessRights(PathOf(missing), PathOf(F("file"))); }), ENOENT);
    EXPECT_EQ(AccessSystemCode([&] { PWin32CopyAccessRights(PathOf(F("file")), PathOf(missing)); }), ENOENT);
    EXPECT_EQ(StatModeOf(F("file")), 0644u);

    try {
        SetBits(missing, kAccessTrusteeOwner, 7);
        FAIL() << "no exception";
    } catch (const PWin32SystemException& e) {
        const std::string message = e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance());
        EXPECT_NE(message.find(missing), std::string::npos) << message;
    }
    try {
        PWin32CopyAccessRights(PathOf(missing), PathOf(F("file")));
        FAIL() << "no exception";
    } catch (const PWin32SystemException& e) {
        ASSERT_NE(e.GetContextMessage(), nullptr);
        EXPECT_EQ(e.GetContextMessage()->GetID(), 40077);
        EXPECT_EQ(e.GetContextMessage()->ArgumentCount(), 2);
    }
}

TEST_F(PWin32AccessRightsTest, FileSystemLooksThroughShortcuts) {
    MakeFile(F("file"), 0600);
    MakeFolder(F("folder"), 0700);
    ASSERT_EQ(::symlink(F("file").c_str(), F("tofile.lnk").c_str()), 0);
    ASSERT_EQ(::symlink(F("folder").c_str(), F("tofolder.lnk").c_str()), 0);
    GFileSystem::SetAccessRights(PathOf(F("tofile.lnk")), GFileSystem::kTrusteeEveryone, true, false, false);
    EXPECT_EQ(StatModeOf(F("file")), 0444u);
    bool r = false, w = true, x = true;
    GFileSystem::GetAccessRights(PathOf(F("tofile.lnk")), GFileSystem::kTrusteeEveryone, r, w, x);
    EXPECT_TRUE(r);
    EXPECT_FALSE(w || x);
    GFileSystem::CopyAccessRights(PathOf(F("tofile.lnk")), PathOf(F("tofolder.lnk")));
    EXPECT_EQ(StatModeOf(F("folder")), 0444u);
    ::chmod(F("folder").c_str(), 0700);
    EXPECT_EQ(AccessSystemCode([&] { GFileSystem::CopyAccessRights(PathOf(F("gone.lnk")), PathOf(F("file"))); }), ENOENT);
}

}  // namespace
