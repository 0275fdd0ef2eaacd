#pragma once
// Helpers for the tests of files, folders and streams: whole files as byte
// strings, deep folder chains, byte comparisons that stay readable for
// large data, and the id of an engine exception.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "GBuffer.h"
#include "GException.h"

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

inline std::string Str(const GBuffer& b) {
    return b.Length() > 0 ? std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()))
                          : std::string();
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
