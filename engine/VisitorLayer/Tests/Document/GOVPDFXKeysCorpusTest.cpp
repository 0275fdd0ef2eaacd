// Real files: what the output-intent, metadata-consistency and PDF version
// rules read from each file of the corpus, against independent programs:
// the output intents (count, subtype, identifier, profile) against qpdf's
// JSON, the facts of their profiles against exiftool on the bytes qpdf
// extracts (and the profile ID rule computed over them), the Info and XMP
// values against exiftool, and the PDF version against pdfinfo.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAObject.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "ICCProfileInfo.h"
#include "OvTestSupport.h"

namespace {

// One line per fact, tab-separated, texts as UTF-8 in hexadecimal:
//   V file major.minor                      (pdfinfo)
//   I file count                            (qpdf: OutputIntents)
//   O file index subtype identifier profile [md5-rule exiftool-id exiftool-version]
//   M file side:key value                   (exiftool; dates as UTC seconds)
const char* const kGOVPKCOracleScript = R"PY(
import atexit, calendar, hashlib, json, os, re, shutil, subprocess, sys, tempfile
paths = sys.argv[1:]
def hx(s): return s.encode('utf-8', 'surrogatepass').hex()
def qtext(v):
    return v[2:] if isinstance(v, str) and v.startswith('u:') else None
lines, profiles = [], []
scratch = tempfile.mkdtemp()
atexit.register(shutil.rmtree, scratch, True)
for path in paths:
    r = subprocess.run(['pdfinfo', path], capture_output=True)
    m = re.search(rb'^PDF version:\s*(\d+)\.(\d+)', r.stdout, re.M)
    if r.returncode == 0 and m: lines.append('V\t%s\t%s.%s' % (path, m.group(1).decode(), m.group(2).decode()))
    r = subprocess.run(['qpdf', '--json', '--json-key=qpdf', path], capture_output=True)
    try:
        objects = json.loads(r.stdout.decode('utf-8', 'replace'))['qpdf'][1]
    except Exception:
        continue
    def get(v):
        if isinstance(v, str) and v.endswith(' R'):
            o = objects.get('obj:' + v, {})
            return o.get('value', o.get('stream', {}).get('dict'))
        return v
    root = get(objects.get('trailer', {}).get('value', {}).get('/Root')) or {}
    intents = get(root.get('/OutputIntents'))
    if not isinstance(intents, list): intents = []
    lines.append('I\t%s\t%d' % (path, len(intents)))
    for i, entry in enumerate(intents):
        d = get(entry)
        if not isinstance(d, dict): d = {}
        s = d.get('/S'); s = s[1:] if isinstance(s, str) and s.startswith('/') else ''
        oci = qtext(get(d.get('/OutputConditionIdentifier')))
        dop = d.get('/DestOutputProfile')
        stream = isinstance(dop, str) and dop.endswith(' R') and 'stream' in objects.get('obj:' + dop, {})
        row = ['O', path, str(i), s, '-' if oci is None else hx(oci), '1' if stream else '0']
        if stream:
            f = os.path.join(scratch, '%d.icc' % len(profiles))
            with open(f, 'wb') as h:
                subprocess.run(['qpdf', '--show-object=' + dop.split()[0], '--filtered-stream-data', path],
                               stdout=h, stderr=subprocess.DEVNULL)
            data = bytearray(open(f, 'rb').read())
            for a, b in ((44, 48), (64, 68), (84, 100)): data[a:b] = bytes(len(data[a:b]))
            row.append(hashlib.md5(bytes(data)).hexdigest())
            profiles.append((f, len(lines)))
        lines.append(row)
if profiles:
    r = subprocess.run(['exiftool', '-j', '-n', '-ICC_Profile:ProfileID', '-ICC_Profile:ProfileVersion'] +
                       [p[0] for p in profiles], capture_output=True)
    found = {e['SourceFile']: e for e in json.loads(r.stdout.decode() or '[]')}
    for f, at in profiles:
        e = found.get(f, {})
        pid = ''.join('%02x' % int(b) for b in str(e.get('ProfileID', '')).split())
        lines[at] += [pid, str(e.get('ProfileVersion', ''))]
def date(v):
    m = re.match(r'(\d{4}):(\d\d):(\d\d) (\d\d):(\d\d)(?::(\d\d))?(?:\.\d+)?(Z|[+-]\d\d:\d\d)?$', str(v))
    if not m: return '?' + str(v)
    t = calendar.timegm(tuple(int(x or 0) for x in m.groups()[:6]))
    z = m.group(7)
    if z and z != 'Z': t -= (1 if z[0] == '+' else -1) * (int(z[1:3]) * 3600 + int(z[4:6]) * 60)
    return str(t)
tags = {'Info:Title': 'PDF:Title', 'Info:Author': 'PDF:Author', 'Info:Subject': 'PDF:Subject',
        'Info:Keywords': 'PDF:Keywords', 'Info:Creator': 'PDF:Creator', 'Info:Producer': 'PDF:Producer',
        'Info:CreationDate': 'PDF:CreateDate', 'Info:ModDate': 'PDF:ModifyDate',
        'XMP:Title': 'XMP-dc:Title', 'XMP:Author': 'XMP-dc:Creator', 'XMP:Subject': 'XMP-dc:Description',
        'XMP:Keywords': 'XMP-dc:Subject', 'XMP:PDFKeywords': 'XMP-pdf:Keywords', 'XMP:Creator': 'XMP-xmp:CreatorTool',
        'XMP:Producer': 'XMP-pdf:Producer', 'XMP:CreationDate': 'XMP-xmp:CreateDate', 'XMP:ModDate': 'XMP-xmp:ModifyDate'}
r = subprocess.run(['exiftool', '-a', '-G1', '-j', '-PDF:all', '-XMP-dc:all', '-XMP-xmp:all', '-XMP-pdf:all'] + paths,
                   capture_output=True)
for e in json.loads(r.stdout.decode('utf-8', 'replace') or '[]'):
    for ours, theirs in tags.items():
        if theirs not in e: continue
        v = e[theirs]
        if ours.endswith('Date'): text = date(v)
        elif isinstance(v, list): text = '\n'.join(str(x) for x in v)
        else: text = str(v)
        lines.append('M\t%s\t%s\t%s' % (e['SourceFile'], ours, hx(text)))
for line in lines:
    print(line if isinstance(line, str) else '\t'.join(line))
)PY";

// Keeps empty cells: two separators in a row give an empty cell between them, a trailing one gives
// an empty last cell, and an empty line gives one empty cell. The rows are read by position, so a
// dropped cell would shift all later columns.
std::vector<std::string> GOVPKCSplit(const std::string& line, char separator) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(separator, start);
        cells.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return cells;
        start = end + 1;
    }
}

// Turns pairs of hex digits into bytes, so "4142" gives "AB". The condition i + 1 < size ignores a
// lone last digit and also holds for empty input, where size - 1 would wrap around.
std::string GOVPKCUnhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The result is compared as text with the lower-case hex the script prints, so both must use the
// same digits and no separators.
std::string GOVPKCHex(const GBuffer& bytes) {
    return ovtest::HexText(std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())));
}

// What the programs said, by file.
struct GOVPKCOracle {
    // File path to "major.minor" as pdfinfo prints it; a file it could not read has no entry.
    std::map<std::string, std::string> versions;
    // Each row keeps all its cells, tag and file included: 3 is the subtype, 4 the identifier in
    // hex or "-", 5 the profile flag. Only rows with a profile stream have 6 (computed MD5), 7 (ID
    // from exiftool) and 8 (version). An empty list means no intents, a missing entry means that
    // qpdf's output could not be used.
    std::map<std::string, std::vector<std::vector<std::string>>> intents;  // rows O, after the count
    // The inner keys are the script's names, such as "Info:Title" or "XMP:ModDate", and
    // GOVPKCMetadata must build the same ones.
    std::map<std::string, std::map<std::string, std::string>> metadata;   // side:key -> UTF-8 text
};

// Files the oracle runs over: the whole corpus; empty when a program is missing.
bool GOVPKCAsk(const std::vector<std::string>& files, GOVPKCOracle& oracle) {
    // All four are needed, since the script calls the last three itself. A missing one makes the
    // caller skip the test instead of comparing against nothing.
    for (const char* tool : {"/usr/bin/python3", "qpdf", "exiftool", "pdfinfo"})
        if (!ovtest::HaveTool(tool)) return false;
    ovtest::ScratchDir scratch;
    const std::string script = scratch.File("oracle.py");
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the script is started.
    std::ofstream(script) << kGOVPKCOracleScript;
    std::vector<std::string> argv = {"/usr/bin/python3", script};
    // All files go into one call, which lets the script start exiftool once for all metadata. The
    // paths come back unchanged in the output and serve as keys of the maps.
    argv.insert(argv.end(), files.begin(), files.end());
    std::string output;
    if (ovtest::RunToolCapture(argv, output) != 0) return false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> cells = GOVPKCSplit(line, '\t');
        // Every row has at least a tag, a file and a value; anything shorter is no fact and is
        // passed over.
        if (cells.size() < 3) continue;
        if (cells[0] == "V") oracle.versions[cells[1]] = cells[2];
        // The lookup alone creates an empty list. Without it a file with no intents would look
        // like one qpdf could not read, and its count of 0 would never be compared.
        if (cells[0] == "I") oracle.intents[cells[1]];
        if (cells[0] == "O") oracle.intents[cells[1]].push_back(cells);
        // Metadata texts can hold tabs and line breaks, which is why they travel as hex and are
        // decoded only after the line has been split. An empty text still gives four cells, the
        // last one empty.
        if (cells[0] == "M" && cells.size() == 4) oracle.metadata[cells[1]][cells[2]] = GOVPKCUnhex(cells[3]);
    }
    // With no version at all the tools gave nothing usable, and the caller skips the test.
    return !oracle.versions.empty();
}

// A PDF date text as the metadata rule reads it, in UTC seconds; "?" and
// the text when it does not parse.
std::string GOVPKCInstant(const std::string& text) {
    // A result of 0 means that the text is no date. The script marks a date it cannot read with
    // "?" in the same way, so a date only one side understands shows up as a difference.
    GDate date;
    if (date.ParsePDFDate(GBuffer(text.c_str())) == 0) return "?" + text;
    struct tm utc {};
    // timegm reads the fields as UTC whatever the time zone of the machine. The script does the
    // same sum: 01:00 on 1 January 1970 at +01:00 is 3600 - 3600 = 0 seconds.
    date.ToTm(utc);
    return std::to_string(static_cast<long long>(timegm(&utc)));
}

// Keywords as a bag of words: exiftool splits the Info text its own way.
std::string GOVPKCWords(const std::string& text) {
    // Drops blanks, line breaks, tabs, commas and semicolons, so "red, green" and "red;green" both
    // become "redgreen". The order of the words still counts.
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != ',' && c != ';') out.push_back(c);
    return out;
}

// Joins with a line break because the script joins exiftool's lists in that way. An empty table
// gives an empty text, which is not the same as an absent value.
std::string GOVPKCJoin(const GTable<GString>& items) {
    std::string out;
    for (int32_t i = 0; i < items.Count(); ++i) out += (i ? "\n" : "") + govdoctest::UTF8(items[i]);
    return out;
}

// The values of the file as the metadata consistency rules read them.
std::map<std::string, std::string> GOVPKCMetadata(GODocument& document) {
    // A key enters the map only when the document has the value. The test relies on this to tell
    // "(absent)" from an empty text.
    std::map<std::string, std::string> out;
    for (const char* key : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate", "ModDate"}) {
        // Picks CreationDate and ModDate, which are compared as instants because the two sides
        // write dates in different forms.
        const bool date = std::string(key).find("Date") != std::string::npos;
        GString info, xmp;
        // GetInfoText answers true when the key is there, whereas the two XMP calls below answer 0
        // on success; mixing up the two conventions would turn the result round.
        if (document.GetInfoText(GName(key), info)) {
            const std::string text = govdoctest::UTF8(info);
            out[std::string("Info:") + key] = date ? GOVPKCInstant(text) : text;
        }
        // In XMP these two are lists and need their own call; in the Info dictionary they are
        // plain text like the others.
        if (std::string(key) == "Author" || std::string(key) == "Keywords") {
            GTable<GString> items;
            if (document.GetXMPInfoList(GName(key), items) == 0) out[std::string("XMP:") + key] = GOVPKCJoin(items);
        } else if (document.GetXMPInfoText(GName(key), xmp) == 0) {
            const std::string text = govdoctest::UTF8(xmp);
            out[std::string("XMP:") + key] = date ? GOVPKCInstant(text) : text;
        }
    }
    return out;
}

// Where our reading and the program's differ on a file for a reason: the
// file, what is compared, and why the program's answer is not ours.
struct GOVPKCException {
    // The bare file name, without its directory, so the list holds wherever the corpus lies.
    const char* file;
    // Must equal the name given to the test's `expect`, for example "XMP:ModDate".
    const char* what;
    // For the reader only; the lookup does not use it and no message prints it.
    const char* reason;
};
const char kGOVPKCBadXMPDate[] =
    "the XMP date is not a date (no zone sign; a PDF date in XMP): exiftool shows its text, the rules find no "
    "date there";
// Each entry excuses a single fact of a single file, so any other difference in the same file
// still fails the test.
const GOVPKCException kGOVPKCExceptions[] = {
    {"issue8702.pdf", "XMP:CreationDate", kGOVPKCBadXMPDate},
    {"issue8702.pdf", "XMP:ModDate", kGOVPKCBadXMPDate},
    {"issue9949.pdf", "XMP:CreationDate", kGOVPKCBadXMPDate},
    {"issue9949.pdf", "XMP:ModDate", kGOVPKCBadXMPDate},
};

bool GOVPKCExcused(const std::string& file, const std::string& what) {
    // For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is
    // taken as the name.
    const std::string name = file.substr(file.rfind('/') + 1);
    for (const GOVPKCException& e : kGOVPKCExceptions)
        if (name == e.file && what == e.what) return true;
    return false;
}

class GOVPDFXKeysCorpusTest : public govdoctest::DocumentTest {};

}  // namespace

// Asks the tools about the whole corpus first, then opens each file and compares version, intents
// with their profiles, and metadata. A difference fails the test without stopping it, so one run
// lists them all.
TEST_F(GOVPDFXKeysCorpusTest, IntentsMetadataAndVersionsAgreeWithTheTools) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    GOVPKCOracle oracle;
    if (!GOVPKCAsk(files, oracle)) GTEST_SKIP() << "needs python3, qpdf, exiftool and pdfinfo";
    // Totals over the corpus. They show how much was really compared, which a test that passes
    // would not tell.
    int32_t versions = 0, intents = 0, profiles = 0, values = 0, unopened = 0, excused = 0;
    // Compares two texts for one fact. `what` appears in the message and is also the key for the
    // exceptions; a listed difference is counted and not reported.
    auto expect = [&](const std::string& file, const std::string& what, const std::string& ours,
                      const std::string& theirs) {
        // Equal values return before the exceptions are looked at, so `excused` counts only real
        // differences, and an entry that is no longer needed goes unnoticed.
        if (ours == theirs) return;
        if (GOVPKCExcused(file, what)) {
            ++excused;
            return;
        }
        ADD_FAILURE() << file << " " << what << ": ours \"" << ours << "\", the tool's \"" << theirs << "\"";
    };
    for (const std::string& file : files) {
        std::unique_ptr<GODocument> opened;
        try {
            // The path is decoded as UTF-8, so names with other than ASCII characters also open.
            opened.reset(new GODocument(GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))));
        } catch (const GException&) {
            ++unopened;  // a file the document layer refuses is its concern
            continue;
        }
        GODocument& document = *opened;
        // A second try block, because an exception after the file has opened is a failure, unlike
        // a refusal to open it.
        try {
            // Both take the catalog's Version when it is above the header's.
            const auto version = oracle.versions.find(file);
            // Files that pdfinfo gave no version for are left out here but still go through the
            // comparisons below.
            if (version != oracle.versions.end()) {
                int32_t major = 0, minor = 0;
                document.GetVersion(major, minor);
                expect(file, "version", std::to_string(major) + "." + std::to_string(minor), version->second);
                ++versions;
            }

            const auto listed = oracle.intents.find(file);
            if (listed != oracle.intents.end()) {
                GTable<GOOutputIntent*> found;
                document.GetOutputIntents(found);
                expect(file, "intents", std::to_string(found.Count()), std::to_string(listed->second.size()));
                // Bounded by both lists: a different count has been reported just above, and the
                // intents both sides have are still compared without reading past the shorter
                // list.
                for (int32_t i = 0; i < found.Count() && i < static_cast<int32_t>(listed->second.size()); ++i) {
                    const std::vector<std::string>& row = listed->second[static_cast<size_t>(i)];
                    const std::string at = "intent " + std::to_string(i);
                    GOOutputIntent& intent = *found[i];
                    GString subtype, identifier;
                    intent.GetSubtype(subtype);
                    // The script strips the slash of the name and gives an empty text when there
                    // is no /S.
                    expect(file, at + " subtype", govdoctest::UTF8(subtype), row[3]);
                    // "-" stands for an absent identifier, as opposed to an empty one. It cannot
                    // be confused with a real "-" from qpdf, which arrives as the hex 2d.
                    const bool haveIdentifier = intent.GetOutputConditionIdentifier(identifier);
                    expect(file, at + " identifier", haveIdentifier ? govdoctest::UTF8(identifier) : "-",
                           row[4] == "-" ? "-" : GOVPKCUnhex(row[4]));
                    GAObject profile;
                    intent.GetDestOutputProfile(profile);
                    // Only a stream counts as a profile; a null or any other object compares as
                    // "0".
                    const bool stream = profile.GetType() == kGAStream;
                    expect(file, at + " profile", stream ? "1" : "0", row[5]);
                    // Counted before the profile is looked at, so intents without one are
                    // included.
                    ++intents;
                    // Only rows with a stream have nine cells. If the two sides disagree about the
                    // stream, that has been reported, and the cells 6 to 8 must not be read.
                    if (!stream || row.size() < 9) continue;
                    GOPDFXSupport::ICCProfileInfo scratch;
                    // `scratch` is declared next to `facts`, so it lives as long as the reference
                    // that may point to it.
                    const GOPDFXSupport::ICCProfileInfo& facts = GOPDFXSupport::LookupProfileInfo(profile, scratch);
                    // A header without an ID gets the computed one.
                    const bool stored = row[7].find_first_not_of('0') != std::string::npos;
                    expect(file, at + " profile ID", GOVPKCHex(facts.profileID), stored ? row[7] : row[6]);
                    // exiftool gives the version as a 16-bit number in decimal: version 4.2 is
                    // 0x0420, printed as 1056.
                    const int32_t word = std::stoi(row[8]);
                    // The header field has 32 bits with the version in the upper half, so
                    // 0x04200000 >> 16 gives the same 1056.
                    expect(file, at + " profile version", std::to_string(facts.version >> 16), std::to_string(word));
                    // The major version is two decimal digits of four bits each. For 1056 that is
                    // 0 * 10 + 4 = 4, and 0x1000 would give 10.
                    expect(file, at + " major version", std::to_string(facts.majorVersion),
                           std::to_string((word >> 12) * 10 + ((word >> 8) & 15)));
                    ++profiles;
                }
            }

            const auto theirs = oracle.metadata.find(file);
            const std::map<std::string, std::string> empty;
            // A file that exiftool said nothing about is compared with an empty map, so a value
            // read only by us still shows as a difference.
            const std::map<std::string, std::string>& told = theirs == oracle.metadata.end() ? empty : theirs->second;
            std::map<std::string, std::string> ours = GOVPKCMetadata(document);
            // The union of both sides' keys, so a value that only one side finds is compared with
            // "(absent)" and not passed over. XMP:PDFKeywords is left out because our side has no
            // such key; it serves only as a fallback below.
            std::set<std::string> keys;
            for (const auto& entry : ours) keys.insert(entry.first);
            for (const auto& entry : told)
                if (entry.first != "XMP:PDFKeywords") keys.insert(entry.first);
            for (const std::string& key : keys) {
                auto theirValue = told.find(key);
                std::string expected = theirValue == told.end() ? "(absent)" : theirValue->second;
                // The keywords come from the subject bag, else from the PDF schema's text.
                if (key == "XMP:Keywords" && theirValue == told.end() && told.count("XMP:PDFKeywords")) {
                    expected = told.at("XMP:PDFKeywords");
                }
                std::string mine = ours.count(key) ? ours[key] : "(absent)";
                // Covers the keywords of both Info and XMP. The separators are ignored only when
                // both sides have a value, so a missing value still counts as a difference.
                if (key.find("Keywords") != std::string::npos && mine != "(absent)" && expected != "(absent)") {
                    mine = GOVPKCWords(mine);
                    expected = GOVPKCWords(expected);
                }
                // exiftool makes no list of an empty keywords text.
                if (key == "Info:Keywords" && mine.empty() && expected == "(absent)") continue;
                expect(file, key, mine, expected);
                ++values;
            }
        } catch (const GException& e) {
            // Ends the comparisons for this file and goes on with the next one; the totals keep
            // what was counted before the error.
            ADD_FAILURE() << file << ": error " << e.GetID();
        }
    }
    // Without these two the test could pass having compared nothing, for example when the tools'
    // output no longer has the expected form.
    EXPECT_GT(versions, 0);
    EXPECT_GT(intents, 0);
    // The properties go into GoogleTest's report; the counts of unopened and excused items appear
    // only in the line printed below.
    RecordProperty("versions", versions);
    RecordProperty("intents", intents);
    RecordProperty("profiles", profiles);
    RecordProperty("values", values);
    std::cout << "versions " << versions << " intents " << intents << " profiles " << profiles << " values "
              << values << " unopened " << unopened << " excused " << excused << "\n";
}
