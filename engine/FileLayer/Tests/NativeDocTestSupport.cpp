/*
 * Builds PDF bytes for tests and compares what the object layer reads with what qpdf and pdfinfo
 * report. The builder appends to one byte string and remembers where objects start, so
 * cross-reference data must be written after the objects it lists, and startxref after that. The
 * comparison runs the tools as child processes that write into a scratch folder, and a Python
 * script flattens qpdf's JSON into lines of path, kind and value. The objects read here are
 * flattened into maps with the same keys and looked up line by line. An unavailable tool is
 * reported through the return value, not as a test failure.
 */
#include "NativeDocTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "FileLayerTestSupport.h"
#include "GAArrayNativeImp.h"
#include "GABoolImp.h"
#include "GADictNativeImp.h"
#include "GADocNativeImp.h"
#include "GANameImp.h"
#include "GANativeObjectFactory.h"
#include "GANumber.h"
#include "GAArray.h"
#include "GANumberImp.h"
#include "GAObjectLayerConstants.h"
#include "GAObjectNativeImp.h"
#include "GAStreamNativeImp.h"
#include "GAString.h"
#include "GAStringImp.h"
#include "GInStream.h"
#include "GMD5Context.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "OvTestSupport.h"

extern char** environ;

namespace doctest {

// A fatal assertion here makes GoogleTest skip the test body but still run TearDown, so
// TerminateObjectLayer is also called after a failed initialization.
void FileLayerTest::SetUp() {
    RegisterFileLayer();
    ASSERT_TRUE(InitializeObjectLayer());
}

void FileLayerTest::TearDown() {
    TerminateObjectLayer();
    // Puts back default hooks, so hooks installed by one test do not carry over into the next.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

// Writing the same name twice replaces the earlier content, because WriteFile truncates.
std::string FileLayerTest::Write(const std::string& name, const std::string& bytes) {
    const std::string path = fScratch.File(name);
    WriteFile(path, bytes);
    return path;
}

// The cast is unchecked, so the document must be backed by the native implementation.
GADocNativeImp* Native(const GADoc& doc) { return static_cast<GADocNativeImp*>(doc.GetDocImp()); }

// The prefix goes in front of the header, and its length is kept apart so that offsets can be
// counted from the header instead of from the first byte.
PdfBuilder::PdfBuilder(const std::string& header, const std::string& prefix)
    : fBytes(prefix + header), fPrefix(static_cast<int64_t>(prefix.size())) {}

// Stores the negated position where the prefix length normally goes, so an empty builder counts as
// if that many bytes had already been written. This suits bytes that will be appended to an
// existing file.
PdfBuilder PdfBuilder::At(int64_t position) {
    PdfBuilder builder("");
    builder.fPrefix = -position;
    return builder;
}

// The position is taken before the append, so it points at the first digit of the object number.
// Adding a number again leaves both bodies in the bytes, but only the later offset is kept for
// OffsetOf and Entries.
int64_t PdfBuilder::Object(uint32_t number, const std::string& body, uint16_t generation) {
    const int64_t offset = Position();
    fOffsets[number] = std::make_pair(offset, generation);
    fBytes += std::to_string(number) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
    return offset;
}

// /Length counts the data alone, without the newline before endstream: data "abc" gives /Length 3.
// Callers should not put their own /Length into dictEntries. Since the text goes through Object,
// the stream's offset is recorded as well.
int64_t PdfBuilder::Stream(uint32_t number, const std::string& dictEntries, const std::string& data) {
    return Object(number, "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                              "\nendstream");
}

// Gives -1 for a number that was never added; otherwise the offset of its latest version.
int64_t PdfBuilder::OffsetOf(uint32_t number) const {
    const auto it = fOffsets.find(number);
    return it == fOffsets.end() ? -1 : it->second.first;
}

std::vector<PdfBuilder::Entry> PdfBuilder::Entries() const {
    std::vector<Entry> entries;
    // Object 0 heads the list of free objects and by the PDF format carries generation 65535. Gaps
    // between the added numbers get no entries; XRefTable turns them into separate subsections.
    entries.push_back(Entry{0, 65535, 0, false});
    for (const auto& object : fOffsets)
        entries.push_back(Entry{object.first, object.second.second, object.second.first, true});
    return entries;
}

namespace {

// The width is a minimum: 42 with width 5 becomes "00042", while a longer number is written in
// full and not cut.
std::string Padded(int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

}  // namespace

// Takes the entries in whatever order they come, sorts a copy and returns the offset to hand to
// StartXRef. The trailer holds just what the caller passes, so /Size and /Root have to be in
// trailerEntries.
int64_t PdfBuilder::XRefTable(const std::vector<Entry>& input, const std::string& trailerEntries) {
    std::vector<Entry> entries(input);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    const int64_t offset = Position();
    fBytes += "xref\n";
    // Each round writes one subsection, a run of consecutive numbers from i up to but not
    // including j. Numbers 0, 1, 2, 5, 6 give the headings "0 3" and "5 2". A repeated number also
    // ends the run, since it is not one more than its predecessor.
    for (size_t i = 0; i < entries.size();) {
        size_t j = i + 1;
        while (j < entries.size() && entries[j].number == entries[j - 1].number + 1) ++j;
        fBytes += std::to_string(entries[i].number) + " " + std::to_string(j - i) + "\n";
        for (size_t k = i; k < j; ++k) {
            // An entry has to be exactly 20 bytes, because readers may compute its place by
            // multiplication: 10 digits, a space, 5 digits, then a space, the letter, CR and LF.
            fBytes += Padded(entries[k].offset, 10) + " " + Padded(entries[k].generation, 5) +
                      (entries[k].inUse ? " n\r\n" : " f\r\n");
        }
        i = j;
    }
    fBytes += "trailer\n<< " + trailerEntries + " >>\n";
    return offset;
}

// Packs the entries without compressing them. If the table should list the stream itself, the
// caller must supply that entry beforehand, with the current position as its offset, since nothing
// is added here.
int64_t PdfBuilder::XRefStream(uint32_t number, const std::vector<StreamEntry>& entries, const int (&widths)[3],
                               int32_t size, const std::string& dictEntries) {
    std::string data;
    for (const StreamEntry& entry : entries) {
        const uint64_t fields[3] = {entry.type, entry.second, entry.third};
        for (int f = 0; f < 3; ++f) {
            // Fields are written with the high byte first: 300 in width 2 becomes 01 2C. Width 0
            // writes nothing, and a value too large for its width loses its high bytes. Widths
            // must not exceed 8, or the shift would go past the 64 bits.
            for (int b = widths[f] - 1; b >= 0; --b) data.push_back(static_cast<char>((fields[f] >> (8 * b)) & 0xFF));
        }
    }
    return Stream(number,
                  "/Type /XRef /Size " + std::to_string(size) + " /W [" + std::to_string(widths[0]) + " " +
                      std::to_string(widths[1]) + " " + std::to_string(widths[2]) + "] " + dictEntries,
                  data);
}

// The offset is written unchecked, so a test can also point it at a wrong place on purpose.
void PdfBuilder::StartXRef(int64_t offset) { fBytes += "startxref\n" + std::to_string(offset) + "\n%%EOF\n"; }

GBuffer ToBuffer(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }

// The length is passed explicitly, so zero bytes inside the buffer are kept.
std::string ToString(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// Binary mode keeps line ends as they are, which the recorded offsets depend on. The file is
// closed on return, so it can be opened by path straight away.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<double> ArrayNumbers(const GAArray& array) {
    std::vector<double> out;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        // Declared inside the loop so that no value is carried over from the previous element.
        GANumber n;
        array.GetNumber(n, i);
        out.push_back(n.GetValue());
    }
    return out;
}

GPathName Path(const std::string& path) { return GPathName(path.c_str()); }

// Returns the string's bytes, with no decoding to text here.
std::string Text(const GAObject& string) {
    GBuffer bytes;
    GAString(string).GetBytes(bytes);
    return ToString(bytes);
}

namespace {

// Turns qpdf's listing into entries. "12/0: uncompressed; offset = 4711" sets number 12,
// generation 0 and offset 4711, while "5/0: compressed; stream = 3, index = 1" sets the stream and
// index instead.
void ParseShowXRef(const std::string& text, std::vector<QpdfEntry>& out) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        QpdfEntry entry;
        unsigned number = 0;
        unsigned generation = 0;
        long long offset = 0;
        unsigned stream = 0;
        unsigned index = 0;
        // sscanf returns how many fields it filled, so only a complete match reaches 3. A
        // compressed line stops after two fields and falls through to the second pattern.
        if (std::sscanf(line.c_str(), "%u/%u: uncompressed; offset = %lld", &number, &generation, &offset) == 3) {
            entry.offset = offset;
        } else if (std::sscanf(line.c_str(), "%u/%u: compressed; stream = %u, index = %u", &number, &generation,
                               &stream, &index) == 4) {
            entry.compressed = true;
            entry.stream = stream;
            entry.index = index;
        } else {
            // Warnings and other lines that fit neither pattern are skipped.
            continue;
        }
        entry.number = number;
        entry.generation = static_cast<uint16_t>(generation);
        out.push_back(entry);
    }
}

}  // namespace

// False means that qpdf is absent or its run failed; out is empty in both cases.
bool QpdfShowXRef(const std::string& path, std::vector<QpdfEntry>& out) {
    out.clear();
    if (!nativetest::HaveTool("qpdf")) return false;
    bool ok = false;
    const std::string text = nativetest::RunTool({"qpdf", "--show-xref", path}, ok);
    if (!ok) return false;
    ParseShowXRef(text, out);
    return true;
}

// Handles many files with parallel runs. out[i] belongs to paths[i] and stays empty when qpdf
// failed on that file, so true only says that the tool was found.
bool QpdfShowXRef(const std::vector<std::string>& paths, const std::string& scratchFolder,
                  std::vector<std::vector<QpdfEntry>>& out) {
    out.clear();
    if (!nativetest::HaveTool("qpdf")) return false;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> outputs;
    for (size_t i = 0; i < paths.size(); ++i) {
        commands.push_back({"qpdf", "--show-xref", paths[i]});
        outputs.push_back(scratchFolder + "/xref" + std::to_string(i) + ".txt");
    }
    std::vector<bool> ran;
    // The overall result is not needed, because ran tells for each file whether its output can be
    // used.
    RunAll(commands, outputs, &ran);
    out.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (ran[i]) ParseShowXRef(ReadFile(outputs[i]), out[i]);
    }
    return true;
}

namespace {

// One line per leaf of every object in qpdf's JSON: "N/G<TAB>path<TAB>kind
// <TAB>value". Names and keys as the hexadecimal of their bytes, strings as
// their text ("text") or bytes ("bytes") as qpdf chose, references as
// "N G", stream data as the MD5 of the raw bytes.
const char* const kQpdfLeaves = R"PY(
import base64, hashlib, json, re, sys
def name_hex(text):
    if text.startswith("n:"):
        text = text[2:]
        body = re.sub(r"#([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), text[1:])
        return body.encode("latin-1", "surrogateescape").hex()
    return text[1:].encode("utf-8", "surrogateescape").hex()
def walk(out, path, v):
    if v is None: out.append(path + "\tnull\t")
    elif v is True or v is False: out.append(path + "\tbool\t" + ("true" if v else "false"))
    elif isinstance(v, int): out.append(path + "\tnum\t%.12g" % max(-2**63, min(2**63 - 1, v)))
    elif isinstance(v, float): out.append(path + "\tnum\t%.12g" % v)
    elif isinstance(v, str):
        if v.startswith("/") or v.startswith("n:/"): out.append(path + "\tname\t" + name_hex(v))
        elif v.startswith("u:"): out.append(path + "\ttext\t" + v[2:].encode("utf-8", "surrogateescape").hex())
        elif v.startswith("b:"): out.append(path + "\tbytes\t" + v[2:].lower())
        elif v.endswith(" R"): out.append(path + "\tref\t" + v[:-2])
        else: out.append(path + "\tnum\t%.12g" % float(v))
    elif isinstance(v, list):
        out.append(path + "\tarray\t%d" % len(v))
        for i, e in enumerate(v): walk(out, path + "/" + str(i), e)
    else:
        out.append(path + "\tdict\t%d" % len(v))
        for k in sorted(v): walk(out, path + "/" + name_hex(k), v[k])
def leaves(index, objects):
  lines = []
  for key, entry in objects.items():
    m = re.match(r"obj:(\d+) (\d+) R$", key)
    if not m: continue
    ident = str(index) + ":" + m.group(1) + "/" + m.group(2)
    if "value" in entry:
        walk(lines, ident + "\t", entry["value"])
    elif "stream" in entry:
        stream = entry["stream"]
        d = dict(stream.get("dict", {}))
        d.pop("/Length", None)
        walk(lines, ident + "\t", d)
        data = base64.b64decode(stream.get("data", ""))
        lines.append(ident + "\t#data\tdata\t" + hashlib.md5(data).hexdigest())
  return lines
out = open(sys.argv[1], "w", encoding="utf-8", errors="surrogateescape")
for index, name in enumerate(sys.argv[2:]):
    raw = open(name, "rb").read().decode("utf-8", "surrogateescape")
    lines = leaves(index, json.loads(raw)["qpdf"][1])
    if lines: out.write("\n".join(lines) + "\n")
)PY";

// Writes two lower-case digits per byte, high half first, so 0x4F becomes "4f". The lower case
// matters because Python's hex() and hexdigest() write it too and the results are compared as
// strings.
std::string Hex(const uint8_t* bytes, int32_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int32_t i = 0; i < length; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

std::string Hex(const GBuffer& bytes) { return Hex(bytes.Data(), bytes.Length()); }

// The lines of the script for one object read here; strings give both
// their bytes and their text, the comparison takes the kind qpdf chose.
void Leaves(const std::string& path, GAObjectImp* value, std::map<std::string, std::string>& out,
            std::map<std::string, std::string>& text, bool streamDict = false) {
    char number[64];
    switch (value->GetType()) {
        case kGANull:
            out[path] = "null\t";
            break;
        case kGABool:
            out[path] = std::string("bool\t") + (value->AsBool()->GetValue() ? "true" : "false");
            break;
        case kGANumber:
            // The script uses the same %.12g format, so 3 and 3.0 both come out as "3", and
            // differences beyond twelve significant digits do not count.
            std::snprintf(number, sizeof number, "num\t%.12g", value->AsNumber()->GetValue());
            out[path] = number;
            break;
        case kGAName: {
            GBuffer bytes;
            value->AsName()->GetString(bytes);
            out[path] = "name\t" + Hex(bytes);
            break;
        }
        case kGAString: {
            GBuffer bytes;
            value->AsString()->GetBytes(bytes);
            out[path] = "bytes\t" + Hex(bytes);
            GString decoded;
            value->AsString()->GetText(decoded);
            // The script encodes text strings as UTF-8 before taking the hexadecimal, so the
            // decoded text has to go through the same encoding.
            text[path] = "text\t" + Hex(ToBuffer(decoded.ToStdString(GUTF8Encoding::Instance())));
            break;
        }
        case kGAIndirectReference: {
            // A reference is recorded but not followed, so objects that refer to each other in a
            // circle do not cause endless recursion.
            const GAObjectId id = static_cast<GAObjectNativeImp*>(value)->GetId();
            out[path] = "ref\t" + std::to_string(id.GetNumber()) + " " + std::to_string(id.GetGeneration());
            break;
        }
        case kGAArray: {
            const GTable<GAObjectImp*>& elements = static_cast<GAArrayNativeImp*>(value->AsArray())->Elements();
            // The count is a leaf of its own, so a surplus element here is noticed although qpdf
            // has no line for it.
            out[path] = "array\t" + std::to_string(elements.Count());
            for (int32_t i = 0; i < elements.Count(); ++i)
                Leaves(path + "/" + std::to_string(i), elements[i], out, text);
            break;
        }
        case kGADict: {
            const GADictNativeImp::Entries& entries = static_cast<GADictNativeImp*>(value->AsDict())->GetEntries();
            int32_t count = 0;
            for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i)) {
                // The script drops /Length from a stream's dictionary as well; keeping it here
                // would put the count off by one. The flag is not passed on to nested values, so a
                // /Length key deeper down is still compared.
                if (streamDict && entries.KeyAt(i) == kGAKeyLength) continue;
                // A null value is no entry for qpdf.
                if (entries.ValueAt(i)->GetType() == kGANull) continue;
                // Counted after both skips: three entries of which one is null give "dict" with 2.
                ++count;
                // With the key in hexadecimal, a slash or tab inside it cannot be mistaken for a
                // separator of the path.
                Leaves(path + "/" + Hex(entries.KeyAt(i).GetText()), entries.ValueAt(i), out, text);
            }
            out[path] = "dict\t" + std::to_string(count);
            break;
        }
        case kGAStream: {
            GAStreamNativeImp* stream = static_cast<GAStreamNativeImp*>(value->AsStream());
            // The dictionary is recorded under the stream's own path, as in the script, so a
            // stream shows up as a dict plus a separate #data line.
            Leaves(path, stream->GetDictImp(), out, text, true);
            // The digest only matches if these are the undecoded bytes, as qpdf is run with
            // --decode-level=none.
            std::unique_ptr<GInStream> in(stream->GetInStream(false));
            GMD5Context md5;
            md5.UpdateStream(*in);
            uint8_t digest[16];
            md5.Final(digest);
            // Keeps just the object's identity: the path "7/0", tab gives the key "7/0", tab,
            // "#data".
            const size_t tab = path.find('\t');
            out[path.substr(0, tab) + "\t#data"] = "data\t" + Hex(digest, 16);
            break;
        }
        default:
            // The script never writes this kind, so an unexpected type appears as a mismatch.
            out[path] = "other\t";
    }
}

}  // namespace

// Adds to the maps without clearing them. To match the script's keys, path should be number,
// slash, generation and a tab.
void QpdfLeaves(const std::string& path, GAObjectImp* value, std::map<std::string, std::string>& out,
                std::map<std::string, std::string>& text) {
    Leaves(path, value, out, text);
}

// Runs the commands with at most eight children at a time; outputs needs one path per command.
// Returns true only if all of them succeeded, while each, when given, receives the result per
// command in the same order.
bool RunAll(const std::vector<std::vector<std::string>>& commands, const std::vector<std::string>& outputs,
            std::vector<bool>* each) {
    const size_t kAtOnce = 8;
    bool ok = true;
    std::vector<bool> results(commands.size(), false);
    std::vector<std::pair<pid_t, size_t>> running;
    auto reap = [&](const std::pair<pid_t, size_t>& child) {
        int status = 0;
        // Exit code 3 counts as success because qpdf uses it for a file it processed with
        // warnings. A child ended by a signal counts as failed.
        if (waitpid(child.first, &status, 0) != child.first || !WIFEXITED(status) ||
            (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
            ok = false;
        } else {
            results[child.second] = true;
        }
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        // Waits for the child started first, even if a later one has already finished; the others
        // keep running meanwhile.
        if (running.size() == kAtOnce) {
            reap(running.front());
            running.erase(running.begin());
        }
        std::vector<char*> argv;
        // The pointers refer to the strings in commands, which stay unchanged until the child has
        // been started. The list must end with a null pointer.
        for (const std::string& a : commands[i]) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Input comes from /dev/null, so a tool cannot hang waiting for it. Output goes straight
        // to a file, so there is no pipe that could fill up and block the child while this loop
        // waits for another one.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // An error is returned as a value and not through errno. A child that did not start is
        // never added to running, so it is not waited for and its result stays false.
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ok = false;
            continue;
        }
        running.push_back(std::make_pair(pid, i));
    }
    // The output files are complete only once the last children have ended, so callers may read
    // them after this.
    for (const auto& child : running) reap(child);
    if (each) *each = results;
    return ok;
}

// Returns the number of leaves compared, or -1 if the tools could not do their part. Differences
// are reported as test expectations and do not stop the run. The loop follows qpdf's lines, so
// something found only here is noticed through the array and dictionary counts.
int64_t CompareObjectsWithQpdf(const std::vector<std::string>& pdfPaths,
                               const std::function<GADoc(const std::string&)>& open,
                               const std::string& scratchFolder) {
    if (!nativetest::HaveTool("qpdf")) return -1;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> jsons;
    for (size_t i = 0; i < pdfPaths.size(); ++i) {
        commands.push_back({"qpdf", "--json=2", "--json-key=qpdf", "--json-stream-data=inline", "--decode-level=none",
                            pdfPaths[i]});
        jsons.push_back(scratchFolder + "/objects" + std::to_string(i) + ".json");
    }
    // One file that qpdf cannot process ends the whole comparison, unlike in QpdfShowXRef and
    // PdfInfo.
    if (!RunAll(commands, jsons)) return -1;
    // The system's interpreter when there is one: a wrapper found first on
    // the PATH may take longer to start than the comparison takes.
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string leavesPath = scratchFolder + "/leaves.txt";
    std::vector<std::string> script = {python, "-c", kQpdfLeaves, leavesPath};
    script.insert(script.end(), jsons.begin(), jsons.end());
    // One interpreter handles all the files; each line it writes starts with the index of its
    // file.
    if (!RunAll({script}, {scratchFolder + "/python.out"})) return -1;

    std::istringstream lines(ReadFile(leavesPath));
    std::string line;
    int64_t compared = 0;
    int32_t current = -1;
    GADoc doc;
    std::map<std::string, std::map<std::string, std::string>> mine;
    std::map<std::string, std::map<std::string, std::string>> mineText;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        const size_t tab = line.find('\t');
        if (colon == std::string::npos || tab == std::string::npos) continue;
        const int32_t index = std::atoi(line.substr(0, colon).c_str());
        // The script writes the files in order, so their lines are grouped and a document is
        // opened once. The maps must be emptied here, because object numbers repeat from one
        // document to the next.
        if (index != current) {
            current = index;
            mine.clear();
            mineText.clear();
            doc = open(pdfPaths[static_cast<size_t>(index)]);
        }
        const std::string ident = line.substr(colon + 1, tab - colon - 1);
        // The object is flattened at its first line, and the later lines of that object use the
        // stored maps.
        if (mine.find(ident) == mine.end()) {
            unsigned number = 0;
            unsigned generation = 0;
            std::sscanf(ident.c_str(), "%u/%u", &number, &generation);
            GANativeObjectFactory& factory = static_cast<GADocNativeImp*>(doc.GetDocImp())->Factory();
            GAObjectImp* object = factory.GetObject(GAObjectId(number, static_cast<uint16_t>(generation)));
            Leaves(ident + "\t", object, mine[ident], mineText[ident]);
        }
        // For "0:7/0", tab, "/2", tab, "num", tab, "3.5" the index is 0 and ident is "7/0". The
        // path is "7/0", tab, "/2", just as Leaves builds it, and the value is "num", tab, "3.5".
        const size_t tab2 = line.find('\t', tab + 1);
        const std::string path = line.substr(colon + 1, tab2 - colon - 1);
        const std::string value = line.substr(tab2 + 1);
        const bool isText = value.compare(0, 5, "text\t") == 0;
        // A path missing here yields an empty string, which never equals a value from the script
        // since those begin with a kind, so the gap is reported as a difference.
        const std::string& ours = isText ? mineText[ident][path] : mine[ident][path];
        EXPECT_EQ(ours, value) << pdfPaths[static_cast<size_t>(index)] << " at " << path;
        ++compared;
    }
    return compared;
}

// Gives one map per path in the same order; a file on which pdfinfo failed gets an empty map, so
// the positions still match.
bool PdfInfo(const std::vector<std::string>& paths, const std::string& scratchFolder,
             std::vector<std::map<std::string, std::string>>& out) {
    out.clear();
    if (!nativetest::HaveTool("pdfinfo")) return false;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> outputs;
    for (size_t i = 0; i < paths.size(); ++i) {
        commands.push_back({"pdfinfo", "-enc", "UTF-8", paths[i]});
        outputs.push_back(scratchFolder + "/pdfinfo" + std::to_string(i) + ".txt");
    }
    std::vector<bool> ran;
    RunAll(commands, outputs, &ran);
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::map<std::string, std::string> info;
        std::istringstream lines(ran[i] ? ReadFile(outputs[i]) : std::string());
        std::string line;
        while (std::getline(lines, line)) {
            // Only the first colon separates, so a time such as 10:20:30 stays whole in the value.
            // "Pages:", some spaces and "3" becomes the key "Pages" with "3".
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            size_t start = colon + 1;
            while (start < line.size() && line[start] == ' ') ++start;
            info[line.substr(0, colon)] = line.substr(start);
        }
        out.push_back(info);
    }
    return true;
}

// Looks at the folder itself and not at its subfolders. No configured folder gives an empty list.
std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    const std::string folder = ovtest::CorpusDir();
    if (folder.empty()) return files;
    std::error_code error;
    // With the error argument, a folder that cannot be opened yields no items instead of throwing.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        // The comparison is case-sensitive, so a name ending in ".PDF" is left out.
        if (item.path().extension() == ".pdf") files.push_back(item.path().string());
    }
    // Directory order is unspecified; sorting makes the order the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace doctest
