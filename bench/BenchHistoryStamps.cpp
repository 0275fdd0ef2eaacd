// Verifying the stamps of a certified history: 100 sessions, each added by
// an incremental update, over a file of 60 MB, against `openssl dgst -md4`
// digesting the whole file once. Sessions verified in index order share one
// running digest, so the verification reads the file about once; the
// counter "passes" is the bytes read over the file's length.
//
// Built only where the benchmarks are linked with the certify workflow.
#if __has_include("GcwHistoryCheckSumVerifier.h")

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAPDFFile.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GMD4Digest.h"
#include "GPathName.h"
#include "GcwHistoryCheckSumVerifier.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwStampedSession.h"

namespace {

// Builds a PDF in memory whose history gains one stamped session per incremental update, then
// times the verification of all the stamps against openssl digesting the file. HistoryFile writes
// the document once and keeps the raw stamps in session order. The benchmark reopens the file in
// each run, pairs stream i with stamp i through StoredSession, and hands the pairs to one verifier
// in index order. An empty path is the sign that the file could not be made.
constexpr int kSessions = 100;
constexpr size_t kDataBytes = 60u * 1048576u;

// Writes the high four bits first, so the byte 0xA5 becomes "a5" and 16 bytes become 32 digits.
std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Cross-reference entries have a fixed width with a ten-digit offset, so 15 becomes "0000000015".
std::string Offset10(size_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%010zu", n);
    return text;
}

// A one-page file with 60 MB of page content, then one incremental update
// per session: the session stream with its stamp, and the grown "Sessions"
// array. Each stamp covers the file up to its update's end without its own
// text, computed from one running digest.
struct HistoryFile {
    ovbench::ScratchFolder folder{"ovbench-historystamps"};
    std::string path;
    std::vector<std::string> stamps;

    HistoryFile() {
        if (folder.Path().empty()) return;
        std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        // Indexed by object number; slot 0 stays unused because object 0 heads the free list.
        std::vector<size_t> offsets(6, 0);
        const auto object = [&](int number, const std::string& body) {
            // The offset is taken before the text is appended. Object 1 lands at 15, after a
            // 9-byte version line and a 6-byte binary comment.
            offsets[number] = pdf.size();
            pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        };
        object(1, "<< /Type /Catalog /Pages 2 0 R /ZQRN:Palvenne << /VarnetWF << /Sessions 4 0 R >> >> >>");
        object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 5 0 R >>");
        object(4, "[]");
        std::string data(kDataBytes, ' ');
        uint32_t seed = 2024;
        for (size_t i = 0; i < data.size(); i += 64) {
            seed = seed * 1664525u + 1013904223u;
            // The top five bits of the seed select the byte, and one byte in 64 is set; the rest
            // stay spaces.
            data[i] = static_cast<char>('a' + (seed >> 27));
        }
        object(5, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
        data.clear();
        size_t xref = pdf.size();
        pdf += "xref\n0 6\n0000000000 65535 f \n";
        for (int i = 1; i <= 5; ++i) pdf += Offset10(offsets[i]) + " 00000 n \n";
        pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

        // The placeholder has the 34 characters of a finished stamp, two brackets and 32 digits,
        // so filling it in later moves no offset.
        const std::string zeros = "<" + std::string(32, '0') + ">";
        GMD4Digest done;
        size_t digested = 0;
        std::string sessions;
        for (int k = 0; k < kSessions; ++k) {
            // Sessions take the numbers 6 to 105. Each update also writes object 4 again with the
            // longer array, and the newer cross-reference section overrides the older entry.
            const int number = 6 + k;
            const size_t stream = pdf.size();
            pdf += std::to_string(number) + " 0 obj\n<< /Length 12 /Version 1.0 /Stamp " + zeros +
                   " >>\nstream\nsession data\nendstream\nendobj\n";
            sessions += (k ? " " : "") + std::to_string(number) + " 0 R";
            const size_t array = pdf.size();
            pdf += "4 0 obj\n[" + sessions + "]\nendobj\n";
            // The earlier table's position must be saved before xref is overwritten, because /Prev
            // links the new section to it.
            const size_t previous = xref;
            xref = pdf.size();
            pdf += "xref\n4 1\n" + Offset10(array) + " 00000 n \n" + std::to_string(number) + " 1\n" +
                   Offset10(stream) + " 00000 n \ntrailer\n<< /Size " + std::to_string(number + 1) +
                   " /Root 1 0 R /Prev " + std::to_string(previous) + " >>\nstartxref\n" + std::to_string(xref) +
                   "\n%%EOF\n";
            // The search starts at this session's object and so finds its own placeholder.
            const size_t text = pdf.find(zeros, stream);
            // Works on a copy, since finishing the digest would end the running one that later
            // sessions continue from.
            GMD4Digest digest(done);
            digest.Update(pdf.data() + digested, text - digested);
            // Resumes 34 characters on, which leaves the stamp's own text out of its digest.
            digest.Update(pdf.data() + text + 34, pdf.size() - text - 34);
            uint8_t bytes[16];
            digest.Final(bytes);
            std::string stamp(reinterpret_cast<const char*>(bytes), 16);
            // The last four bytes give way to the file length, high byte first: a length of
            // 0x03C12345 ends the stamp in 03 C1 23 45. Twelve digest bytes remain.
            for (int i = 0; i < 4; ++i) stamp[12 + i] = static_cast<char>((pdf.size() >> (24 - 8 * i)) & 0xff);
            pdf.replace(text, 34, "<" + Hex(stamp) + ">");
            // Must follow the replacement: later stamps cover this one's final text, not the
            // zeros.
            done.Update(pdf.data() + digested, pdf.size() - digested);
            digested = pdf.size();
            stamps.push_back(stamp);
        }
        const std::string file = folder.Path() + "/history.pdf";
        std::ofstream out(file, std::ios::binary);
        out << pdf;
        if (out.good()) path = file;
    }
};

const HistoryFile& File() {
    static const HistoryFile file;
    return file;
}

// Supplies the stamp remembered from building the file, so the verifier is given it directly
// instead of through the stream's dictionary.
class StoredSession : public GcwStampedSession {
public:
    StoredSession(const std::string& stamp, const GAObject& stream) : fStamp(stamp), fStream(stream) {}
    bool GetStamp(GBuffer& out) override {
        out = GBuffer(fStamp.data(), static_cast<int32_t>(fStamp.size()));
        return true;
    }
    int32_t GetRecordedState() override { return 1; }
    GAObject GetSessionStream() override { return fStream; }

private:
    std::string fStamp;
    GAObject fStream;
};

void BM_VerifyHistoryStamps(benchmark::State& state) {
    const HistoryFile& file = File();
    if (file.path.empty()) {
        state.SkipWithError("the file could not be made");
        return;
    }
    int verified = 0;
    double passes = 0;
    // OpenSSL 3 keeps MD4 in the legacy provider, and naming a provider stops the automatic
    // loading of the default one, so the command names both.
    ovbench::CompareWithTool(
        state,
        [&] {
            GADoc doc(GPathName(file.path.c_str()), GBuffer(), 0);
            GADict history;
            GAArray sessions;
            GcwHistoryFormat1::FindHistory(doc, history);
            GcwHistoryValues::GetArray(history, GcwHistoryKeys::kSessions, sessions);
            GcwHistoryCheckSumVerifier verifier(doc);
            // Reset in each run, so the count checked at the end belongs to the last run and does
            // not add up over three.
            verified = 0;
            for (int32_t i = 0; i < kSessions; ++i) {
                GAStream stream;
                GcwHistoryValues::GetStream(sessions, i, stream);
                StoredSession session(file.stamps[i], stream);
                if (verifier.VerifySession(session, i)) ++verified;
            }
            // Read while the document is still open; the lines below the comparison use the saved
            // value.
            passes = static_cast<double>(verifier.GetBytesRead()) / static_cast<double>(doc.GetPDFFile()->GetLength());
            doc.Close();
        },
        {"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default", file.path}, "openssl_ms",
        "100 sessions over 60 MB", "verify every session", "openssl dgst -md4 of the file");
    if (verified != kSessions) state.SkipWithError("a session did not verify");
    state.counters["sessions_verified"] = verified;
    state.counters["passes"] = passes;
}

BENCHMARK(BM_VerifyHistoryStamps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
