/*
 * Saves documents through the engine and judges the written files with outside tools and by
 * reading their raw bytes. For the object comparison, qpdf lists both files as JSON, and a walk
 * from the two trailers pairs objects as it meets them, so object numbers may differ between the
 * files. The graph and pixel comparisons return an empty string when the files agree, a text
 * starting with "skip:" when a comparison cannot be made, and otherwise the first difference. Both
 * use fixed names inside the scratch folder, so two runs at the same time need separate folders.
 */
#include "SaveWriterTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "NativeDocTestSupport.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace savetest {

namespace {

using ovtest::Json;

// In version 2 of qpdf's JSON a reference is a plain string such as "12 0 R", while real strings
// carry a prefix such as "u:" or "b:". The match over the whole text therefore does not take a
// string object for a reference.
bool IsReference(const Json& value) {
    static const std::regex kReference("^[0-9]+ [0-9]+ R$");
    return value.kind == Json::kString && std::regex_match(value.text, kReference);
}

// The objects of qpdf's JSON listing by key ("obj:N G R", "trailer").
class Listing {
public:
    // Streams are listed inline and undecoded, so a later comparison sees the bytes as stored,
    // before any filter is applied.
    bool Load(const std::string& path, const std::string& output) {
        const int status = ovtest::RunTool({"qpdf", "--json=2", "--json-key=qpdf", "--json-stream-data=inline",
                                            "--decode-level=none", path},
                                           ovtest::ToolStreams{"", output, false});
        // qpdf ends with 3 when it only had warnings, and the listing is usable then.
        if (status != 0 && status != 3) return false;
        fRoot = ovtest::ParseJson(ovtest::ReadFileBytes(output));
        const Json& qpdf = fRoot.At("qpdf");
        // The "qpdf" member is an array of two items: the first describes the listing, the second
        // maps object keys to objects.
        if (qpdf.kind != Json::kArray || qpdf.items.size() < 2) return false;
        // The map points into fRoot, so the Listing must not be copied or moved while its entries
        // are in use.
        for (const auto& member : qpdf.items[1].members) fObjects[member.first] = &member.second;
        return true;
    }
    // The object's entry ({"value": ...} or {"stream": ...}); null for an
    // object the file does not have.
    const Json* Find(const std::string& key) const {
        const auto it = fObjects.find(key);
        return it == fObjects.end() ? nullptr : it->second;
    }

private:
    Json fRoot;
    std::map<std::string, const Json*> fObjects;
};

// Holds references to the listings and options, which have to outlive it. One object serves one
// Run, because the pairs found stay in its maps.
class GraphComparison {
public:
    GraphComparison(const Listing& a, const Listing& b, const GraphOptions& options)
        : fA(a), fB(b), fOptions(options) {}

    // Goes breadth first: comparing a value only queues the references in it, and the loop below
    // compares the queued objects. Recursion therefore goes only as deep as the nesting within one
    // object, not along chains of references.
    std::string Run() {
        const Json* trailerA = fA.Find("trailer");
        const Json* trailerB = fB.Find("trailer");
        if (!trailerA || !trailerB) return "no trailer";
        const Json& a = trailerA->At("value");
        const Json& b = trailerB->At("value");
        // Other trailer keys, such as Size and Prev, describe the file's layout and may change
        // with a save.
        for (const char* key : {"/Root", "/Info", "/Encrypt"}) {
            const Json* va = a.Find(key);
            const Json* vb = b.Find(key);
            if (!va && !vb) continue;
            if (!va || !vb) return std::string("trailer ") + key + " only in one file";
            if (!Value(*va, *vb, std::string("trailer") + key)) return fError;
        }
        while (!fPending.empty()) {
            // Copied before the pop, since Object adds new pairs to the same queue.
            const auto pair = fPending.front();
            fPending.pop_front();
            if (!Object(pair.first, pair.second)) return fError;
        }
        return "";
    }

private:
    bool Fail(const std::string& where, const std::string& what) {
        fError = where + ": " + what;
        return false;
    }

    // Pairs a reference of the original with one of the saved file. If "3 0 R" first meets "7 0
    // R", the pair is stored and queued; a later meeting with "7 0 R" passes at once, and one with
    // "8 0 R" fails.
    bool Reference(const std::string& a, const std::string& b, const std::string& where) {
        // References to nothing are null: any two are alike.
        if (IsMissing(fA, a)) return IsMissing(fB, b) ? true : Fail(where, a + " is nothing, " + b + " is not");
        const auto known = fMap.find(a);
        if (known != fMap.end()) {
            return known->second == b ? true : Fail(where, a + " met as " + known->second + " and as " + b);
        }
        // With allowMerged, originals 3 and 9 may both stand for saved object 7. The opposite, one
        // original split into two saved objects, fails above in either case.
        if (!fOptions.allowMerged) {
            const auto back = fBack.find(b);
            if (back != fBack.end()) return Fail(where, b + " stands for " + back->second + " and for " + a);
        }
        // Stored before the objects themselves are compared, so cycles such as a page and its
        // Parent come to an end.
        fMap[a] = b;
        fBack[b] = a;
        fPending.emplace_back(a, b);
        return true;
    }

    // A stream entry has no "value" member and so counts as present.
    static bool IsMissing(const Listing& listing, const std::string& reference) {
        const Json* object = listing.Find("obj:" + reference);
        if (!object) return true;
        const Json* value = object->Find("value");
        return value && value->kind == Json::kNull;
    }

    bool Object(const std::string& a, const std::string& b) {
        const Json* oa = fA.Find("obj:" + a);
        const Json* ob = fB.Find("obj:" + b);
        const std::string where = a + " / " + b;
        // A reference to an object that is not there is null.
        if (!oa || !ob) {
            if (!oa && !ob) return true;
            const Json* present = oa ? oa : ob;
            const Json* value = present->Find("value");
            if (value && value->kind == Json::kNull) return true;
            return Fail(where, std::string("object only in the ") + (oa ? "original" : "saved file"));
        }
        const Json* sa = oa->Find("stream");
        const Json* sb = ob->Find("stream");
        if (static_cast<bool>(sa) != static_cast<bool>(sb)) return Fail(where, "stream in one file only");
        if (sa) {
            // Length is left out for streams, because the data are compared directly below and a
            // Length may be stored as a number or as a reference.
            if (!Dictionary(sa->At("dict"), sb->At("dict"), where, true)) return false;
            const Json* da = sa->Find("data");
            const Json* db = sb->Find("data");
            // The texts are the encoded stored bytes, so a stream packed again with other
            // compressed bytes counts as different even if it decodes to the same data.
            if (!da || !db || da->text != db->text) return Fail(where, "stream data differ");
            return true;
        }
        return Value(oa->At("value"), ob->At("value"), where);
    }

    // The order of keys plays no part. Nested dictionaries come through here too, so the ignored
    // keys are dropped at every depth.
    bool Dictionary(const Json& a, const Json& b, const std::string& where, bool stream) {
        std::map<std::string, const Json*> ma;
        std::map<std::string, const Json*> mb;
        for (const auto& m : a.members) ma[m.first] = &m.second;
        for (const auto& m : b.members) mb[m.first] = &m.second;
        for (auto* map : {&ma, &mb}) {
            for (const std::string& key : fOptions.ignoredKeys) map->erase(key);
            if (stream) map->erase("/Length");
        }
        for (const auto& entry : ma) {
            const auto other = mb.find(entry.first);
            if (other == mb.end()) {
                // A null value is no entry.
                if (entry.second->kind == Json::kNull) continue;
                return Fail(where, "key " + entry.first + " missing in the saved file");
            }
            if (!Value(*entry.second, *other->second, where + " " + entry.first)) return false;
        }
        for (const auto& entry : mb) {
            // Mirrors the rule above: a key that only the saved file has is accepted if its value
            // is null.
            if (!ma.count(entry.first) && entry.second->kind != Json::kNull) {
                return Fail(where, "key " + entry.first + " only in the saved file");
            }
        }
        return true;
    }

    // `where` grows with each step into the value, for example "3 0 R / 7 0 R /Kids[0]", so a
    // failure names the exact place.
    bool Value(const Json& a, const Json& b, const std::string& where) {
        // References are sorted out before the kinds are compared: both are JSON strings, and the
        // string case would demand equal object numbers.
        if (IsReference(a) && IsReference(b)) return Reference(a.text, b.text, where);
        if (IsReference(a) || IsReference(b)) return Fail(where, "reference against " + a.text + b.text);
        if (a.kind != b.kind) return Fail(where, "kinds differ");
        switch (a.kind) {
            case Json::kNull:
                return true;
            case Json::kBool:
                return a.boolean == b.boolean ? true : Fail(where, "booleans differ");
            case Json::kNumber: {
                // The writer keeps six decimals and writes near-integers as
                // integers.
                // Integers beyond 64 bits are read at the nearest end of
                // that range.
                double clamped = a.number;
                // Only whole numbers are clamped. An original of 1e20 may come back either as
                // itself or as about 9.22e18, the end of the 64-bit range.
                if (clamped == std::floor(clamped))
                    clamped = std::clamp(clamped, -9223372036854775808.0, 9223372036854775807.0);
                for (double expected : {a.number, clamped}) {
                    // The fixed part covers rounding: 0.1234567 saved as 0.123457 is off by 3e-7
                    // and passes. The relative part covers large values, where 1e12 may be off by
                    // about 1.
                    if (std::fabs(expected - b.number) <= 2e-5 + 1e-12 * std::fabs(expected)) return true;
                }
                return Fail(where, "numbers " + a.text + " and " + b.text);
            }
            case Json::kString:
                return a.text == b.text ? true : Fail(where, "\"" + a.text + "\" against \"" + b.text + "\"");
            case Json::kArray:
                if (a.items.size() != b.items.size()) return Fail(where, "array lengths differ");
                for (size_t i = 0; i < a.items.size(); ++i) {
                    if (!Value(a.items[i], b.items[i], where + "[" + std::to_string(i) + "]")) return false;
                }
                return true;
            case Json::kObject:
                return Dictionary(a, b, where, false);
        }
        return true;
    }

    const Listing& fA;
    const Listing& fB;
    const GraphOptions& fOptions;
    // From original to saved references; fBack holds the reverse and is consulted only when
    // merging is not allowed.
    std::map<std::string, std::string> fMap;
    std::map<std::string, std::string> fBack;
    std::deque<std::pair<std::string, std::string>> fPending;
    std::string fError;
};

// A directory is listed in no fixed order. pdftoppm pads page numbers to equal width, so sorting
// by name gives page order and index i is the same page in both folders.
std::vector<std::string> Pages(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// An `edit`, if given, changes the open document before it is saved, so the target holds the
// edited state.
void SaveTo(const std::string& source, const std::string& target, uint32_t flags,
            const std::function<void(const GADoc&)>& edit) {
    GADoc doc(doctest::Path(source));
    if (edit) edit(doc);
    doctest::Native(doc)->Save(GADocSaveParams(flags, doctest::Path(target), 0, 0));
    doc.Close();
}

// Accepts only the strict layout with a lone carriage return after "xref" and after each run
// header. On the first departure it returns what was read so far with `found` unset, so callers
// have to test `found` first. The offset must not lie beyond the end of `bytes`, as compare would
// throw.
ClassicSection ReadClassicSection(const std::string& bytes, int64_t offset) {
    ClassicSection section;
    if (offset < 0 || bytes.compare(static_cast<size_t>(offset), 5, "xref\r") != 0) return section;
    size_t at = static_cast<size_t>(offset) + 5;
    for (;;) {
        if (bytes.compare(at, 7, "trailer") == 0) {
            // Takes everything up to the end of the bytes, so startxref and any later revision are
            // included.
            section.trailer = bytes.substr(at + 7);
            section.found = true;
            return section;
        }
        const size_t end = bytes.find('\r', at);
        if (end == std::string::npos) return section;
        unsigned first = 0;
        unsigned count = 0;
        // A run header such as "0 6" announces entries for objects 0 to 5.
        if (std::sscanf(bytes.substr(at, end - at).c_str(), "%u %u", &first, &count) != 2) return section;
        section.runs.emplace_back(first, count);
        at = end + 1;
        // Each entry takes exactly 20 bytes, as in "0000000015 00000 n" plus CR LF: the offset at
        // 0 to 9, the generation at 11 to 15, the kind at 17 and the line end at 18 and 19.
        for (unsigned k = 0; k < count; ++k, at += 20) {
            if (at + 20 > bytes.size() || bytes.compare(at + 18, 2, "\r\n") != 0) return section;
            ClassicSection::Line line;
            line.value = std::stoll(bytes.substr(at, 10));
            line.generation = static_cast<uint32_t>(std::stoul(bytes.substr(at + 11, 5)));
            line.kind = bytes[at + 17];
            section.lines[first + k] = line;
        }
    }
}

CheckResult QpdfCheck(const std::string& path) {
    CheckResult result;
    result.status = ovtest::RunToolCapture({"qpdf", "--check", path}, result.output);
    return result;
}

// A saved file may have warnings only if the original has them too. Status 3 against 3 passes, 3
// against 0 fails, and so does an error in the saved file even when the original has one.
std::string CheckedLikeOriginal(const std::string& original, const std::string& saved) {
    const CheckResult after = QpdfCheck(saved);
    if (after.status == 0) return "";
    const CheckResult before = QpdfCheck(original);
    if (after.status == 3 && before.status == 3) return "";
    return "qpdf --check gives " + std::to_string(after.status) + " (original " + std::to_string(before.status) +
           "):\n" + after.output;
}

std::string CompareGraphs(const std::string& original, const std::string& saved, const std::string& scratch,
                          const GraphOptions& options) {
    if (!ovtest::HaveTool("qpdf")) return "skip: no qpdf";
    Listing a;
    Listing b;
    // An original that qpdf cannot list gives nothing to compare with, so it is a skip; the same
    // failure on the saved file is a real difference.
    if (!a.Load(original, scratch + "/original.json")) return "skip: qpdf cannot list the original";
    if (!b.Load(saved, scratch + "/saved.json")) return "qpdf cannot list the saved file";
    GraphComparison comparison(a, b, options);
    return comparison.Run();
}

std::string ComparePixels(const std::string& original, const std::string& saved, const std::string& scratch) {
    if (!ovtest::HaveTool("pdftoppm")) return "skip: no pdftoppm";
    const std::string folderA = scratch + "/pixels-original";
    const std::string folderB = scratch + "/pixels-saved";
    // Pages left from an earlier comparison would be counted as pages of this one.
    std::filesystem::remove_all(folderA);
    std::filesystem::remove_all(folderB);
    std::filesystem::create_directories(folderA);
    std::filesystem::create_directories(folderB);
    const int statusA = ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", original, folderA + "/p"});
    const int statusB = ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", saved, folderB + "/p"});
    const std::vector<std::string> pagesA = Pages(folderA);
    const std::vector<std::string> pagesB = Pages(folderB);
    // Equal failure is no difference: if both runs end with the same nonzero status, whatever
    // pages they produced are still compared.
    if (statusA != statusB) {
        return "pdftoppm ends with " + std::to_string(statusA) + " and " + std::to_string(statusB);
    }
    if (pagesA.size() != pagesB.size()) {
        return std::to_string(pagesA.size()) + " pages against " + std::to_string(pagesB.size());
    }
    for (size_t i = 0; i < pagesA.size(); ++i) {
        if (ovtest::SameFileBytes(pagesA[i], pagesB[i])) continue;
        // A font the file does not embed is substituted by the system, and
        // while many renderers start at once (the tests run in parallel) the
        // substitute of one run can differ from the next: both pages are
        // rendered once more, and only a difference that stays counts.
        const std::string page = std::to_string(i + 1);
        const std::string againA = folderA + "/again";
        const std::string againB = folderB + "/again";
        // -singlefile leaves the page number out of the name, so the output is "again.pgm". The
        // page lists were taken before, so these extra files do not enter the comparison.
        ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", "-f", page, "-l", page, "-singlefile", original, againA});
        ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", "-f", page, "-l", page, "-singlefile", saved, againB});
        // Two empty results would be equal byte for byte, so an empty one counts as a difference.
        if (!ovtest::SameFileBytes(againA + ".pgm", againB + ".pgm") ||
            ovtest::ReadFileBytes(againA + ".pgm").empty()) {
            return "page " + page + " renders differently";
        }
    }
    return "";
}

// The last "startxref" belongs to the newest revision of a file with incremental updates. For
// "startxref", a line end and "1234" the result is 1234.
int64_t LastStartXRef(const std::string& bytes) {
    const size_t at = bytes.rfind("startxref");
    if (at == std::string::npos) return -1;
    size_t i = at + 9;
    while (i < bytes.size() && (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == ' ')) ++i;
    int64_t value = 0;
    bool any = false;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
        value = value * 10 + (bytes[i++] - '0');
        any = true;
    }
    // Tells a written offset of 0 from a keyword without digits, which gives -1.
    return any ? value : -1;
}

// Gives the data after the filters are undone. An empty result stands both for an empty stream and
// for a failure of qpdf.
std::string StreamData(const std::string& path, uint32_t number) {
    std::string out;
    const int status = ovtest::RunToolCapture(
        {"qpdf", "--show-object=" + std::to_string(number), "--filtered-stream-data", path}, out);
    return status == 0 || status == 3 ? out : std::string();
}

// qpdf takes the object as "number,generation", for example "12,0". As above, status 3 still
// delivers the text, and a failure gives an empty string.
std::string ObjectText(const std::string& path, uint32_t number, uint16_t generation) {
    std::string out;
    const int status = ovtest::RunToolCapture(
        {"qpdf", "--show-object=" + std::to_string(number) + "," + std::to_string(generation), path}, out);
    return status == 0 || status == 3 ? out : std::string();
}

}  // namespace savetest
