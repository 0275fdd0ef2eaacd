#pragma once
// Helpers for the tests of the filter chain: byte vectors in and out of
// streams, sources that misbehave in controlled ways, and running the
// Debian tools that make the reference data.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"

extern char** environ;

namespace chaintest {

using Bytes = std::vector<uint8_t>;

inline GBuffer ToBuffer(const Bytes& bytes) {
    return GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

inline Bytes ToBytes(const GBuffer& buffer) { return Bytes(buffer.Data(), buffer.Data() + buffer.Length()); }

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every byte the stream delivers, read with `max` at a time.
inline Bytes ReadAll(GInStream& stream, int32_t max = 65536) {
    Bytes all;
    GBuffer piece;
    for (;;) {
        const int32_t n = stream.Read(piece, max);
        if (n <= 0) break;
        all.insert(all.end(), piece.Data(), piece.Data() + n);
    }
    return all;
}

// Deterministic bytes that compress somewhat (runs and ramps mixed with noise).
inline Bytes SampleBytes(size_t n, uint32_t seed = 1) {
    Bytes out(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        const uint32_t kind = (i / 512) % 4;
        out[i] = kind == 0 ? static_cast<uint8_t>(x >> 24)
               : kind == 1 ? static_cast<uint8_t>(i)
               : kind == 2 ? static_cast<uint8_t>((i / 64) * 7)
                           : static_cast<uint8_t>((x >> 28) + (i & 0xF0));
    }
    return out;
}

// A memory source that owns its bytes.
inline GMemoryInStream* NewSource(const Bytes& bytes) { return new GMemoryInStream(new GBuffer(ToBuffer(bytes))); }

// Delivers its bytes at most `piece` at a time however many are asked for,
// as a filter returning one decoding step does; cannot be cloned when asked.
class TricklingStream : public GInStream {
public:
    TricklingStream(Bytes bytes, int32_t piece, bool cloneable = true)
        : fBytes(std::move(bytes)), fPiece(piece), fCloneable(cloneable) {}
    GInStream* Clone() override {
        if (!fCloneable) return nullptr;
        auto* clone = new TricklingStream(fBytes, fPiece);
        clone->fPosition = fPosition;
        return clone;
    }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        const int64_t left = static_cast<int64_t>(fBytes.size()) - fPosition;
        int64_t n = std::min<int64_t>({left, max, fPiece});
        if (n <= 0) return -1;
        out.Assign(fBytes.data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        ++fReads;
        return static_cast<int32_t>(n);
    }
    void Rewind() override { fPosition = 0; }
    int32_t Reads() const { return fReads; }

private:
    Bytes fBytes;
    int32_t fPiece;
    bool fCloneable;
    int64_t fPosition = 0;
    int32_t fReads = 0;
};

// Raises 2454 at every Read: a failing file underneath a chain.
class FailingStream : public GInStream {
public:
    GInStream* Clone() override { return new FailingStream; }
    int32_t Read(GBuffer&, int32_t) override { throw GSimpleException(2454); }
    void Rewind() override {}
};

// The id of the engine exception `action` raises, or 0 when it raises none.
template <class F>
int32_t ExceptionID(F action) {
    try {
        action();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

// Finds a program on the PATH (or at an absolute path); empty when missing.
inline std::string FindTool(const std::string& name) {
    if (!name.empty() && name[0] == '/') return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

// Runs a program with an argument vector (no shell); stdin from `in` and
// stdout to `out` when given. Returns the exit status, -1 when it did not run.
inline int RunTool(const std::vector<std::string>& argv, const std::string& in = "", const std::string& out = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!in.empty()) posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace chaintest
