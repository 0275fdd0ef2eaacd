#pragma once
// Helpers for the tests of files, folders and streams: whole files as byte
// strings, deep folder chains, byte comparisons that stay readable for
// large data, what the system says of a path, and the id of an engine
// exception or the code of a system error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GBuffer.h"
#include "GException.h"
#include "PWin32SystemException.h"
#include "StringTestSupport.h"

namespace filetest {

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

using strtest::Str;

// A file holding "x".
inline void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

// Whether there is an item at the path, a broken link included.
inline bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The permission bits of the item itself (not of a link's target); all ones
// when there is none.
inline uint32_t ModeOf(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return 0xFFFFFFFFu;
    return st.st_mode & 07777;
}

inline bool IsRoot() { return ::geteuid() == 0; }

// Bytes whose value tells their offset (modulo a prime, so chunk-sized
// shifts show).
inline std::string Pattern(int32_t n, int32_t seed = 0) {
    std::string s(static_cast<size_t>(n), '\0');
    for (int32_t i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>((i * 7 + i / 251 + seed) % 251);
    return s;
}

// Compares byte strings, reporting only the lengths and the first difference.
inline ::testing::AssertionResult Same(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    return ::testing::AssertionFailure() << "lengths " << got.size() << " and " << want.size()
                                         << ", first difference at byte " << i;
}

// A chain of `levels` folders "d" below base (made one by one: the library's
// own helpers give up on such long paths).
inline void MakeChain(const std::string& base, int32_t levels) {
    std::string path = base;
    ::mkdir(path.c_str(), 0700);
    for (int32_t i = 0; i < levels; ++i) {
        path += "/d";
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    }
}

inline void RemoveChain(const std::string& base, int32_t levels) {
    std::string path = base;
    for (int32_t i = 0; i < levels; ++i) path += "/d";
    while (path.size() >= base.size()) {
        ::rmdir(path.c_str());
        path.resize(path.rfind('/'));
    }
}

// The platform error code an action raised (-1 for none).
template <class Action>
int32_t SystemCode(Action action) {
    try {
        action();
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetID(), 40073);
        return e.GetErrorCode();
    }
    return -1;
}

// The engine message an action raised (-1 for none).
template <class Action>
int32_t EngineID(Action action) {
    try {
        action();
    } catch (const GException& e) {
        return e.GetID();
    }
    return -1;
}

}  // namespace filetest
