/*
 * Serves PDF bytes from memory through the file interface, scans them for anchors, and gathers the
 * qpdf listing and corpus files that tests compare against. A scan builds a scanner on the file,
 * asks it for matches until the end-of-file code comes back, and turns each match into a Found
 * record. The repair-like scan also hands the scanner's window to a checker and moves the scanner
 * on by the checker's verdict. Read and Write share one position in the memory file, which opening
 * a stream leaves alone.
 */
#include "FileScanTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "GAFileScanner.h"
#include "GAObjectChecker.h"
#include "GMemoryInStream.h"
#include "OvTestSupport.h"


namespace filescantest {

MemoryFile::MemoryFile(std::string bytes, int32_t piece)
    : fBytes(std::move(bytes)), fPiece(piece), fPath("/memory/scan.pdf") {}

GInStream* MemoryFile::OpenInputStream(int64_t offset) {
    const int64_t size = static_cast<int64_t>(fBytes.size());
    // The offset is clamped to the data: -5 starts at 0, and 15 in a 10-byte file starts at 10,
    // which gives an empty stream.
    const int64_t start = std::min(std::max<int64_t>(offset, 0), size);
    return new GMemoryInStream(new GBuffer(fBytes.data() + start, static_cast<int32_t>(size - start)));
}

int32_t MemoryFile::Read(GBuffer& out, int32_t maximum) {
    out.Clear();
    // Refused before the counter, so `reads` counts requests for at least one byte, those at the
    // end of the data included.
    if (maximum < 1) return -1;
    ++reads;
    const int64_t size = static_cast<int64_t>(fBytes.size());
    if (fPosition < 0 || fPosition >= size) return -1;
    // The smallest limit wins: at position 8 of 10 bytes, with a maximum of 4 and a piece of 3,
    // two bytes are delivered; at position 0 it would be three.
    const int32_t n = static_cast<int32_t>(std::min<int64_t>({size - fPosition, maximum, fPiece}));
    out.Assign(fBytes.data() + fPosition, n);
    fPosition += n;
    bytesRead += n;
    return n;
}

int32_t MemoryFile::Write(const GBuffer& data) {
    if (data.IsEmpty() || fPosition < 0) return -1;
    const size_t at = static_cast<size_t>(fPosition);
    const size_t n = static_cast<size_t>(data.Length());
    // Writing past the end fills the gap with zero bytes: 3 bytes at position 12 of a 10-byte file
    // grow it to 15. The replace below then overwrites bytes that exist and never changes the
    // size.
    if (fBytes.size() < at + n) fBytes.resize(at + n);
    fBytes.replace(at, n, reinterpret_cast<const char*>(data.Data()), n);
    fPosition += data.Length();
    return data.Length();
}

namespace {

Found FromMatch(int32_t code, const GAFileScanner::Match& match) {
    Found f;
    f.code = code;
    f.position = match.position;
    // The scan loops reuse one Match, so fields that do not belong to this code stay zero in the
    // record instead of carrying what the match holds.
    if (code == GAFileScanner::kObjectHeader) {
        f.number = match.number;
        f.generation = match.generation;
    }
    if (code == GAFileScanner::kStartXRef) f.startXRef = match.startXRef;
    return f;
}

}  // namespace

std::vector<Found> ScanAll(GAPDFFile& file) {
    std::vector<Found> found;
    GAFileScanner scanner(file);
    GAFileScanner::Match match;
    for (int32_t code; (code = scanner.NextMatch(match)) != GAFileScanner::kEndOfFile;) {
        found.push_back(FromMatch(code, match));
    }
    return found;
}

std::vector<Found> ScanLikeRepair(GAPDFFile& file, GAObjectChecker& checker, bool stopOnInvalid) {
    std::vector<Found> found;
    GAFileScanner scanner(file);
    GAFileScanner::Match match;
    for (int32_t code; (code = scanner.NextMatch(match)) != GAFileScanner::kEndOfFile;) {
        Found f = FromMatch(code, match);
        if (code == GAFileScanner::kObjectHeader || code == GAFileScanner::kTrailer) {
            const GBuffer& window = scanner.GetWindow();
            // The checker sees only the bytes from the cursor to the end of the window; the
            // position passed along lets it report the end as a place SeekTo accepts.
            const GAObjectChecker::Result& result = checker.Check(
                window.Data() + scanner.GetCursor(), window.Data() + window.Length(), scanner.GetPosition());
            f.checked = true;
            f.firstKind = result.firstKind;
            f.flags = result.flags;
            f.end = result.endPosition;
            // Recorded before the verdict is acted on, so an invalid body that ends the loop is
            // still the last entry.
            found.push_back(f);
            if (result.flags & GAObjectChecker::kInvalid) {
                if (stopOnInvalid) break;
                continue;
            }
            // Complete objects are passed over whole, stream data included.
            if (code == GAFileScanner::kObjectHeader && result.flags == 0) scanner.SeekTo(result.endPosition);
            continue;
        }
        found.push_back(f);
    }
    return found;
}

std::string FindTool(const std::string& name) { return ovtest::FindTool(name); }

bool RunTool(const std::vector<std::string>& args, std::string& output) {
    return ovtest::RunToolCapture(args, output) == 0;
}

std::vector<XRefEntry> ParseShowXRef(const std::string& listing) {
    // Lines like "12/0: uncompressed; offset = 3456".
    std::vector<XRefEntry> entries;
    std::stringstream in(listing);
    std::string text;
    while (std::getline(in, text)) {
        int number = 0;
        int generation = 0;
        long long offset = 0;
        // All three numbers must be read: a line saying "compressed" stops the match after two and
        // is dropped.
        if (std::sscanf(text.c_str(), "%d/%d: uncompressed; offset = %lld", &number, &generation, &offset) != 3) {
            continue;
        }
        XRefEntry e;
        e.number = number;
        e.generation = generation;
        e.offset = offset;
        entries.push_back(e);
    }
    return entries;
}

std::vector<std::string> CorpusPDFs() {
    std::vector<std::string> files;
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) return files;
    std::error_code ec;
    // With the error code passed, a directory that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".pdf") files.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace filescantest
