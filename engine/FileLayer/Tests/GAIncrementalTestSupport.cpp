/*
 * Runs command-line tools through a pipe, turns qpdf's listing into cross-reference data, and
 * drives an incremental save whose bytes are written here by hand. A TestDocument is built from a
 * file: qpdf supplies its trailer references and entries, and an update layer is put over them.
 * Store writes objects into that layer and remembers their ids. WriteUpdate later copies those
 * objects out, then writes one classic section and a trailer, noting the offsets in public fields
 * for a test to compare. Unload ends the document's use, since both native objects are gone after
 * it.
 */
#include "GAIncrementalTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

#include "GAException.h"
#include "GANativePDFFile.h"
#include "GANativeXRefUpdate.h"
#include "GAXRefOriginal.h"
#include "GBuffer.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GInStream.h"
#include "GOutStream.h"
#include "GString.h"
#include "GUTF8Encoding.h"

extern char** environ;

namespace incrtest {

// argv must hold at least the program name. A status of -1 covers a pipe or spawn that failed as
// well as a child ended by a signal; otherwise it is the exit code.
ToolResult RunTool(const std::vector<std::string>& argv) {
    ToolResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        return result;
    }
    char buffer[4096];
    // read returns 0 only when no write end is open, so the parent's copy had to be closed first.
    // The pipe is drained before waitpid because a child with more output than the pipe holds
    // would block and never exit.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// With sh -c, the argument after the script becomes $0, so the name reaches the shell as data and
// is not parsed as script text.
bool HaveTool(const std::string& name) { return RunTool({"sh", "-c", "command -v \"$0\"", name}).status == 0; }

std::string ReadAll(GInStream* stream) {
    // Ownership is taken before the null check, so the stream is deleted on each way out; a null
    // stream gives an empty string.
    std::unique_ptr<GInStream> owner(stream);
    std::string out;
    if (!stream) return out;
    GBuffer chunk;
    while (stream->Read(chunk, 1000) > 0) out.append(reinterpret_cast<const char*>(chunk.Data()), chunk.Length());
    return out;
}

void WriteText(GOutStream& out, const std::string& text) {
    out.Write(GBuffer(text.data(), static_cast<int32_t>(text.size())));
}

std::vector<XRefLine> QpdfXRef(const std::string& path) {
    std::vector<XRefLine> lines;
    const ToolResult listed = RunTool({"qpdf", "--show-xref", path});
    // A line such as "5/0: uncompressed; offset = 1234" yields number 5, generation 0, offset
    // 1234. Lines for objects inside object streams do not match and are skipped.
    static const std::regex line(R"((\d+)/(\d+): uncompressed; offset = (\d+))");
    std::istringstream in(listed.out);
    std::string text;
    std::smatch m;
    while (std::getline(in, text)) {
        if (!std::regex_search(text, m, line)) continue;
        lines.push_back({static_cast<uint32_t>(std::stoul(m[1])), static_cast<uint16_t>(std::stoul(m[2])),
                         std::stoll(m[3])});
    }
    return lines;
}

void FillFromQpdf(GAXRefOriginal& xref, const std::string& path) {
    // Object 0 is the head of the free list in a classic table, with generation 65535. It is added
    // by hand because the qpdf lines taken here describe only objects in use.
    xref.AddEntry(0, 65535, 0, false, false, false);
    for (const XRefLine& l : QpdfXRef(path)) {
        xref.AddEntry(static_cast<int32_t>(l.number), l.generation, l.offset, true, false, false);
    }
    xref.SetHasXRefTable(true);
    xref.Finish();
}

namespace {

// For "/Root 1 0 R" and the key "Root" the result is "1 0 R"; without a match it is empty, which
// later leaves /Info out of the trailer.
std::string TrailerReference(const std::string& trailer, const char* key) {
    const std::regex entry(std::string("/") + key + R"( (\d+ \d+ R))");
    std::smatch m;
    return std::regex_search(trailer, m, entry) ? m[1].str() : std::string();
}

// Padded(1234, 10) gives "0000001234". A value wider than the field is returned uncut.
std::string Padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    return std::string(static_cast<size_t>(std::max<int>(0, width - static_cast<int>(digits.size()))), '0') + digits;
}

}  // namespace

TestDocument::TestDocument(const std::string& path) : fPath(Path(path)), fFile(nullptr), fUpdate(nullptr) {
    const std::string trailer = RunTool({"qpdf", "--show-object=trailer", path}).out;
    fRoot = TrailerReference(trailer, "Root");
    fInfo = TrailerReference(trailer, "Info");
    fFile = new GANativePDFFile(fPath);
    GAXRefOriginal* base = new GAXRefOriginal(fFile, -1);
    FillFromQpdf(*base, path);
    try {
        fUpdate = new GANativeXRefUpdate(base);
    } catch (...) {
        // When the update layer's constructor throws, there is no layer to hold base, so it is
        // deleted here.
        delete base;
        throw;
    }
}

TestDocument::~TestDocument() { Unload(); }

void TestDocument::Store(const GAObjectId& id, const std::string& text) {
    std::unique_ptr<GOutStream> out(fUpdate->CreateObjectOutput(id));
    // The text follows "obj" directly, so it must begin with a delimiter or white space.
    // WriteUpdate counts on the single leading "\r" when it computes offsets.
    WriteText(*out, "\r" + std::to_string(id.GetNumber()) + " " + std::to_string(id.GetGeneration()) + " obj" + text +
                        "\rendobj");
    out->Flush();
    out.reset();
    // An id stored twice is listed once, at its first position, so WriteUpdate writes the object
    // once.
    if (std::find(fStored.begin(), fStored.end(), id) == fStored.end()) fStored.push_back(id);
}

GAPDFFile& TestDocument::GetPDFFile() { return *fFile; }

void TestDocument::MakeSavingTempName(const GPathName& target, GPathName& out) {
    GPathName templ;
    GFileSystem::GetTemporaryFolder(templ);
    std::string text = target.GetLeafName().ToStdString(GUTF8Encoding::Instance());
    // "report.pdf" becomes "report_pdf_SavingDoc_XXXXX", leaving no dot from the target's name in
    // the template.
    std::replace(text.begin(), text.end(), '.', '_');
    templ.AppendText(GString((text + "_SavingDoc_XXXXX").c_str()));
    GFileSystem::MakeUniqueFileName(templ, out, GFileType::FindByKind(kFileTypeTemporary), true);
}

void TestDocument::WriteUpdate(GOutStream& out, int64_t baseOffset) {
    int64_t position = 0;
    // Everything must go out through put, as position is the only count of bytes written and all
    // later offsets derive from it.
    auto put = [&](const std::string& text) {
        WriteText(out, text);
        position += static_cast<int64_t>(text.size());
    };
    // number -> (offset, generation, in use)
    std::map<uint32_t, std::tuple<int64_t, uint16_t, bool>> entries;
    for (const GAObjectId& id : fStored) {
        if (!fUpdate->IsInUse(id)) continue;
        const std::string bytes = ReadAll(fUpdate->OpenObject(id));
        // The recorded offset is that of the number, after the "\r".
        const int64_t offset = baseOffset + position + 1;
        // Recorded before put moves position on: with baseOffset 500, the first object's "\r" is
        // at 500 and its number at 501.
        written.emplace_back(id, offset);
        entries[id.GetNumber()] = {offset, id.GetGeneration(), true};
        put(bytes);
    }
    // The failure comes after the objects but before the section, so previousXRef and
    // sectionOffset keep their earlier values.
    if (failWrite) throw GASimpleException(1000110);
    GTable<GAObjectId> freeIds;
    fUpdate->GetFreeObjectIDs(freeIds);
    for (int32_t i = 0; i < freeIds.Count(); ++i) {
        const GAObjectId& id = freeIds[i];
        // The map has one entry per number, and an object just written takes precedence over a
        // freed id with the same number.
        if (entries.count(id.GetNumber())) continue;
        // A freed "7 0" becomes "0000000000 00001 f": the next generation, and a link straight
        // back to object 0.
        entries[id.GetNumber()] = {0, static_cast<uint16_t>(id.GetGeneration() + 1), false};
    }
    previousXRef = GANativeIncrementalSave::GetPreviousXRefOffset(*fFile, false);
    // The last object ends with "endobj": the keyword needs a separator.
    put("\r");
    // Taken after the separator, so startxref points at the "x" of "xref".
    sectionOffset = baseOffset + position;
    put("xref\r");
    for (auto it = entries.begin(); it != entries.end();) {
        auto end = it;
        uint32_t next = it->first;
        // Gathers a run of consecutive numbers into one subsection: 3, 4 and 7 give the headers "3
        // 2" and "7 1". This relies on the map's ascending order.
        while (end != entries.end() && end->first == next) {
            ++end;
            ++next;
        }
        put(std::to_string(it->first) + " " + std::to_string(next - it->first) + "\r");
        for (; it != end; ++it) {
            const auto& [offset, generation, inUse] = it->second;
            // Each row must be exactly 20 bytes, here 10 + 1 + 5 + 4, because readers find entries
            // by multiplying.
            put(Padded(offset, 10) + " " + Padded(generation, 5) + (inUse ? " n\r\n" : " f\r\n"));
        }
    }
    // /Size is one more than the highest number in either the update or the original, so it still
    // covers the old objects when only low numbers changed.
    const int32_t size =
        std::max(fUpdate->GetMaxObjectNumber(), fUpdate->GetOriginalMaxObjectNumber()) + 1;
    std::string trailer = "trailer\r<< /Size " + std::to_string(size) + " /Root " + fRoot;
    if (!fInfo.empty()) trailer += " /Info " + fInfo;
    if (previousXRef != 0) trailer += " /Prev " + std::to_string(previousXRef);
    put(trailer + " >>\rstartxref\r" + std::to_string(sectionOffset) + "\r%%EOF\r\n");
}

void TestDocument::Unload() {
    // A second call does nothing, so the destructor may follow an explicit Unload and unloads
    // counts just the first.
    if (!fUpdate && !fFile) return;
    ++unloads;
    // The update layer goes before the file, because the cross-reference data under it was built
    // over that file.
    delete fUpdate;
    fUpdate = nullptr;
    delete fFile;
    fFile = nullptr;
}

}  // namespace incrtest
