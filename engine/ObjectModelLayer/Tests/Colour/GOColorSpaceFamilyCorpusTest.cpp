// Real profiles and real files: the ICC profiles of the installed profile
// packages against the profile reader of the imaging library, and every
// device, calibrated, Indexed, ICC-based and Lab space that a page or image
// of the corpus names, made by the factory and read without error, with
// the families of images as pdfimages lists them; and every ICC-based space
// and output intent profile of each file, wherever it is, against its own
// header bytes, with the streams found checked against qpdf's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOICCProfileReader.h"
#include "GOICCSpace.h"
#include "GOIndexedSpace.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Prints, per profile, its data colour space and media white point as the
// imaging library's colour engine reads them.
const char* const kFamilyCorpusProfileScript = R"PY(
import sys
try:
    from PIL import ImageCms
except ImportError:
    sys.exit(77)
for path in sys.argv[1:]:
    try:
        p = ImageCms.getOpenProfile(path).profile
        w = p.media_white_point
        w = w[0] if w else None
        print('%s\t%s\t%s' % (path, p.xcolor_space, '' if w is None else '%r %r %r' % tuple(w)))
    except Exception as e:
        print('%s\t?\t' % path)
)PY";

// The result is the four bytes at offset 16 of the ICC header, the data colour space, padded with
// spaces as in "RGB ". Input shorter than the 128-byte header gives an empty string, which the two
// mappings below turn into 0 components and kOther.
std::string FamilyCorpusSignature(const std::string& bytes) {
    return bytes.size() >= 128 ? bytes.substr(16, 4) : std::string();
}

// Zero means that no count is known for the signature, and callers then leave out the component
// check instead of failing it.
int32_t FamilyCorpusComponents(const std::string& signature) {
    if (signature == "GRAY") return 1;
    if (signature == "RGB " || signature == "Lab " || signature == "XYZ ") return 3;
    if (signature == "CMYK") return 4;
    return 0;
}

// This is the answer expected of the reader, worked out from the raw bytes alone. "XYZ " ends as
// kOther here although it has a component count above; so does the empty signature of a profile
// that is too short.
int32_t FamilyCorpusClass(const std::string& signature) {
    if (signature == "GRAY") return GOICCProfileReader::kGray;
    if (signature == "RGB ") return GOICCProfileReader::kRGB;
    if (signature == "CMYK") return GOICCProfileReader::kCMYK;
    if (signature == "Lab ") return GOICCProfileReader::kLab;
    return GOICCProfileReader::kOther;
}

// Extensions must be passed in lower case with their dot, since only the file's own extension is
// lowered before comparing: "A.PDF" matches ".pdf". The directory must exist, because the
// iterators throw otherwise; callers check that first.
std::vector<std::string> FamilyCorpusFiles(const std::string& dir, std::initializer_list<const char*> extensions,
                                           bool recursive) {
    std::vector<std::string> files;
    auto wanted = [&](const std::filesystem::path& path) {
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        for (const char* e : extensions)
            if (ext == e) return true;
        return false;
    };
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && wanted(entry.path())) files.push_back(entry.path().string());
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (wanted(entry.path())) files.push_back(entry.path().string());
    }
    // Directory iteration has no defined order; sorting makes runs and their failure lists
    // comparable.
    std::sort(files.begin(), files.end());
    return files;
}

class GOColorSpaceFamilyCorpusTest : public gocolortest::ColorTest {};

// The family of a space as pdfimages names it.
std::string FamilyCorpusName(int32_t type) {
    // Several type codes share a word, so equal words do not prove equal types. A code outside the
    // table becomes "?", which then stands in the failure message of the comparison with
    // pdfimages.
    switch (type) {
        case 0x208: case 0x408: return "gray";
        case 0x201: case 0x401: return "rgb";
        case 0x202: return "cmyk";
        case 0x404: return "lab";
        case 0x480: return "icc";
        case 0x10: return "index";
        default: return "?";
    }
}

// Decides which spaces the tests take on. A bare name counts only for the three device spaces; an
// array counts by its first element. Pattern, Separation and DeviceN are turned down, as is an
// absent entry, which is neither name nor array. FamilyCorpusExercise casts without a check, so a
// family added here must also be a GOUniformColorSpace.
bool FamilyCorpusWanted(const GAObject& object) {
    if (object.GetType() == kGAName) {
        const GAName n(object);
        return n.Equals("DeviceGray") || n.Equals("DeviceRGB") || n.Equals("DeviceCMYK");
    }
    if (object.GetType() != kGAArray) return false;
    GAObject first;
    GAArray(object).Get(first, 0);
    if (first.GetType() != kGAName) return false;
    const GAName n(first);
    // "I" is the short form of Indexed that PDF allows in inline images.
    for (const char* family : {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray", "CalRGB", "Lab", "ICCBased",
                               "Indexed", "I"})
        if (n.Equals(family)) return true;
    return false;
}

// One space to test. The image number is the key into the pdfimages listing, and 0 can mark a page
// space because PDF reserves object 0, so no image stream has it.
struct FamilyCorpusSpace {
    GAObject object;
    uint32_t image;  // the image's object number, 0 for a page's colour space
    std::string where;
};

// Appends the wanted spaces of one page: first those its ColorSpace resources name, then those of
// its image XObjects. The order matters for the early returns: a page without XObjects still has
// its named spaces collected.
void FamilyCorpusCollect(const GADict& page, std::vector<FamilyCorpusSpace>& out, const std::string& where) {
    GAObject resources;
    page.Get(resources, GName("Resources"));
    if (resources.GetType() != kGADict) return;
    GAObject spaces;
    GADict(resources).Get(spaces, GName("ColorSpace"));
    if (spaces.GetType() == kGADict) {
        // The braces are needed: with parentheses this line would declare a function taking a
        // parameter called spaces. The same holds for the iterator over the XObjects.
        GADictIterator it{GADict(spaces)};
        GName key("");
        GAObject value;
        while (it.Next(key, value))
            if (FamilyCorpusWanted(value)) out.push_back({value, 0, where + " /" + key.GetText().CString()});
    }
    GAObject xobjects;
    GADict(resources).Get(xobjects, GName("XObject"));
    if (xobjects.GetType() != kGADict) return;
    GADictIterator it{GADict(xobjects)};
    GName key("");
    GAObject value;
    while (it.Next(key, value)) {
        if (value.GetType() != kGAStream) continue;
        GADict image;
        GAStream(value).GetDict(image);
        GAObject subtype, space;
        image.Get(subtype, GName("Subtype"));
        // Form XObjects are passed over along with the resources inside them; the ICC test further
        // down reaches those through its walk of whole files.
        if (subtype.GetType() != kGAName || !GAName(subtype).Equals("Image")) continue;
        // An image mask has no ColorSpace entry, so its space stays neither name nor array and the
        // filter drops it.
        image.Get(space, GName("ColorSpace"));
        if (FamilyCorpusWanted(space))
            out.push_back({space, value.GetObjectNumber(), where + " image /" + key.GetText().CString()});
    }
}

// Reads what a space answers; the message id of the first failure, 0 without.
int32_t FamilyCorpusExercise(GOColorSpaceResource& space, std::string& note) {
    // There are two result channels, and a caller must look at both. A thrown error comes back as
    // its id, while wrong answers are added to note, each with a leading space, and do not stop
    // the reading. Notes made before a throw are kept.
    try {
        // An unchecked downcast, valid only because the spaces handed in come from the families
        // the collectors select.
        GOUniformColorSpace& uniform = static_cast<GOUniformColorSpace&>(space);
        GTable<GORange> ranges;
        // GetRanges returns how many ranges it filled in, and there must be one per component.
        if (uniform.GetRanges(ranges) != uniform.GetComponentCount()) note += " ranges";
        // The caller owns the value, hence the unique_ptr. What it holds is not examined; the
        // point is that making it does not throw.
        std::unique_ptr<GOColorValue> initial(space.CreateDefaultValue());
        if (auto* indexed = dynamic_cast<GOIndexedSpace*>(&space)) {
            if (!indexed->GetBaseSpace()) note += " no base";
            // The first and last index cover both ends of the lookup table. Hival is itself a
            // valid index, so 255 stands for 256 entries. The colours are discarded; only an
            // exception counts.
            indexed->GetColorForIndex(0);
            indexed->GetColorForIndex(indexed->GetHival());
        }
        if (auto* icc = dynamic_cast<GOICCSpace*>(&space)) {
            if (!icc->GetAlternateSpace()) note += " no alternate";
            std::unique_ptr<GInStream> profile(icc->GetProfileStream());
            // The loop appends chunk.Length() bytes and not the 65536 asked for, so a short read
            // adds just what it delivered. The profile is gathered whole because both the reader
            // and the raw header check need it.
            std::string bytes;
            GBuffer chunk;
            while (profile->Read(chunk, 65536) > 0) bytes.append(reinterpret_cast<const char*>(chunk.Data()), chunk.Length());
            GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
            GMemoryInStream in(data);
            GOICCProfileReader reader(in);
            const std::string signature = FamilyCorpusSignature(bytes);
            if (reader.GetColorSpaceClass() != FamilyCorpusClass(signature)) note += " class";
            double x, y, z;
            // No expected values are at hand here, so this checks only that the white point can be
            // read without an error.
            reader.GetWhitePoint(x, y, z);
            const int32_t n = FamilyCorpusComponents(signature);
            // The profile's own signature is held against the component count of the space: a
            // "CMYK" profile in a space of 3 components gives 4 against 3 and adds " N CMYK".
            // Signatures without a known count are passed over.
            if (n != 0 && n != icc->GetComponentCount()) note += " N " + signature;
        }
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

}  // namespace

// Each profile is read twice, by the Python script and by GOICCProfileReader, and the results are
// matched by file path. The signature is also taken straight from the bytes, so the reader's class
// is checked even where the script could not open the profile.
TEST_F(GOColorSpaceFamilyCorpusTest, InstalledProfilesReadAsTheColourEngineReadsThem) {
    const std::string dir = "/usr/share/color/icc";
    if (!std::filesystem::is_directory(dir) || !ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no profiles";
    const std::vector<std::string> files = FamilyCorpusFiles(dir, {".icc", ".icm"}, true);
    if (files.empty()) GTEST_SKIP() << "no profiles";
    ovtest::ScratchDir scratch;
    const std::string script = scratch.File("profiles.py");
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before Python is started on it.
    std::ofstream(script) << kFamilyCorpusProfileScript;
    std::vector<std::string> argv = {"/usr/bin/python3", script};
    argv.insert(argv.end(), files.begin(), files.end());
    std::string output;
    const int status = ovtest::RunToolCapture(argv, output);
    // The script exits with 77 when it cannot import the imaging library, which is a reason to
    // skip. Another nonzero status is a real failure, and the assertion below prints its output.
    if (status == 77) GTEST_SKIP() << "no imaging library";
    ASSERT_EQ(status, 0) << output;
    // Maps a path to its signature and its white point text, the latter empty when the engine gave
    // none.
    std::map<std::string, std::pair<std::string, std::string>> oracle;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // For "/p/x.icc", tab, "RGB ", tab, numbers: a is 8 and b is 13, so the middle part has 13
        // - 8 - 1 = 4 characters and keeps its trailing space. Without a first tab, a + 1 wraps to
        // 0, the second search fails too, and the line is dropped.
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        oracle[line.substr(0, a)] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
    int32_t whitePoints = 0;
    for (const std::string& file : files) {
        const std::string bytes = ovtest::ReadFileBytes(file);
        GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
        GMemoryInStream in(data);
        GOICCProfileReader reader(in);
        const std::string signature = FamilyCorpusSignature(bytes);
        EXPECT_EQ(reader.GetColorSpaceClass(), FamilyCorpusClass(signature)) << file;
        const auto found = oracle.find(file);
        // The script prints a line for each path, even for a profile it fails on, so an absent
        // entry means its output was not understood. The assertion also protects the uses of found
        // below.
        ASSERT_NE(found, oracle.end()) << file;
        // "?" is what the script prints when the colour engine raised an error. The white point
        // text is then empty as well, so the loop moves on before the numeric comparison.
        if (found->second.first != "?") {
            EXPECT_EQ(signature, found->second.first) << file;
        }
        double x, y, z;
        reader.GetWhitePoint(x, y, z);
        if (found->second.second.empty()) continue;
        double ox, oy, oz;
        std::istringstream(found->second.second) >> ox >> oy >> oz;
        // Profiles store these numbers in steps of 1/65536, about 0.000015, so the tolerance is a
        // little over six steps: room for rounding, but not for a different white point.
        EXPECT_NEAR(x, ox, 1e-4) << file;
        EXPECT_NEAR(y, oy, 1e-4) << file;
        EXPECT_NEAR(z, oz, 1e-4) << file;
        ++whitePoints;
    }
    // Without this the test could pass with no white point compared at all, for example if the
    // script printed each one empty.
    EXPECT_GT(whitePoints, 0);
    RecordProperty("profiles", static_cast<int>(files.size()));
    RecordProperty("whitePoints", whitePoints);
}

// For each file the spaces are collected, then each is made by the factory, exercised, and, if it
// belongs to an image, compared by family with pdfimages. Failures are reported per space and the
// loop goes on, so one run shows them all.
TEST_F(GOColorSpaceFamilyCorpusTest, PageAndImageSpacesAreMadeAndImagesAgreeWithPdfimages) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    // The tool is optional: without it the spaces are still made and read, and only the family
    // comparison is left out.
    const bool havePdfimages = ovtest::HaveTool("pdfimages");
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    int32_t made = 0, images = 0, failures = 0;
    std::map<int32_t, int32_t> byType;
    for (const std::string& file : FamilyCorpusFiles(dir, {".pdf"}, false)) {
        GADoc doc;
        // Declared outside the try block so that spaces collected before an exception are still
        // tested.
        std::vector<FamilyCorpusSpace> found;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            GADict catalog;
            doc.GetCatalog(catalog);
            GAObject root;
            catalog.Get(root, GName("Pages"));
            std::vector<GADict> pages;
            std::set<const void*> seen;
            if (root.GetType() == kGADict) golexertest::CorpusPages(GADict(root), seen, pages, 0);
            for (size_t p = 0; p < pages.size(); ++p)
                FamilyCorpusCollect(pages[p], found, "page " + std::to_string(p + 1));
        } catch (const GException&) {
            // A file the object layer cannot open or walk is another layer's concern.
        }
        // The listing belongs to one file and is made at its first image space, so files without
        // one cost no extra process. The flag is needed because an empty map could also mean that
        // the tool ran and listed nothing.
        std::map<uint32_t, std::string> listed;
        bool listedAny = false;
        for (const FamilyCorpusSpace& space : found) {
            const std::string what = file + " " + space.where;
            GOColorSpaceResource* made_ = nullptr;
            try {
                made_ = factory.CreateColorSpace(space.object, true);
            } catch (const GException& e) {
                ADD_FAILURE() << what << ": created with error " << e.GetID();
                continue;
            }
            // Stops the whole test, since the lines below dereference the pointer.
            ASSERT_NE(made_, nullptr) << what;
            ++made;
            ++byType[made_->GetColorSpaceType()];
            std::string note;
            const int32_t id = FamilyCorpusExercise(*made_, note);
            if (id != 0 || !note.empty()) {
                ++failures;
                ADD_FAILURE() << what << ": error " << id << note;
            }
            if (space.image == 0 || !havePdfimages) continue;
            if (!listedAny) {
                listedAny = true;
                std::string list;
                ovtest::RunToolCapture({"pdfimages", "-list", file}, list);
                std::istringstream rows(list);
                // A row beginning "1 0 image 640 480 rgb 3 8 jpeg no 12" gives listed[12] = "rgb".
                // The dashed rule under the heading has too few cells and is dropped by the
                // extraction check.
                for (std::string row; std::getline(rows, row);) {
                    std::istringstream cells(row);
                    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
                    if (!(cells >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
                          object))
                        continue;
                    // This turns away the heading row, whose third cell is "type", and masks and
                    // soft masks, which carry other type words. Inline images have no object
                    // number in the last cell, so the digit test keeps them from std::stoul, which
                    // would throw.
                    if (type == "image" && std::isdigit(static_cast<unsigned char>(object[0])))
                        listed[static_cast<uint32_t>(std::stoul(object))] = color;
                }
            }
            const auto row = listed.find(space.image);
            if (row == listed.end()) continue;  // not drawn on its page
            ++images;
            EXPECT_EQ(FamilyCorpusName(made_->GetColorSpaceType()), row->second) << what;
        }
        // The factory is told while the document is still open, and after the last use of the
        // spaces made from it. A file that failed to open leaves doc invalid, which the check
        // before Close allows for.
        factory.ForgetDocument(doc);
        if (doc.IsValid()) doc.Close();
    }
    EXPECT_GT(made, 0);
    RecordProperty("spaces", made);
    RecordProperty("images", images);
    std::string types;
    // Type codes are written in decimal: four spaces of type 0x201 appear as "513:4 ".
    for (const auto& [type, count] : byType) types += std::to_string(type) + ":" + std::to_string(count) + " ";
    RecordProperty("types", types);
}

namespace {

// A profile whose header is not even a profile header: its declared size
// disagrees with its bytes, or the 'acsp' signature is missing.
bool FamilyCorpusDamaged(const std::string& bytes) {
    // The length test has to come first: it keeps the comparison at offset 36 and the four byte
    // reads below inside the data. It also makes empty input count as damaged, which the output
    // intent loop relies on.
    if (bytes.size() < 128 || bytes.compare(36, 4, "acsp") != 0) return true;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The declared size is big-endian: 00 00 0C 48 is 12 * 256 + 72 = 3144. The widening keeps a
    // first byte of 0x80 or more from overflowing int in the shift.
    const uint64_t declared = (uint64_t{b[0]} << 24) | (uint64_t{b[1]} << 16) | (uint64_t{b[2]} << 8) | b[3];
    // Only a profile cut short is damaged. With 3144 declared, 3000 bytes fail, while 3150 pass,
    // since extra bytes after the profile do no harm to it.
    return declared > bytes.size();
}

// Prints, per file, the object numbers of the profile streams of its
// ICC-based arrays and of its output intents, as qpdf's JSON lists them.
const char* const kFamilyCorpusQpdfScript = R"PY(
import json, subprocess, sys
def scan(o, icc, dop):
    if isinstance(o, list):
        if len(o) >= 2 and o[0] == '/ICCBased' and isinstance(o[1], str) and o[1].endswith(' R'):
            icc.add(int(o[1].split()[0]))
        for x in o: scan(x, icc, dop)
    elif isinstance(o, dict):
        for k, v in o.items():
            if k == '/DestOutputProfile' and isinstance(v, str) and v.endswith(' R'):
                dop.add(int(v.split()[0]))
            scan(v, icc, dop)
for path in sys.argv[1:]:
    r = subprocess.run(['qpdf', '--json', '--json-key=qpdf', path], capture_output=True)
    try:
        objects = json.loads(r.stdout.decode('utf-8', 'replace'))['qpdf'][1]
    except Exception:
        continue
    icc, dop = set(), set()
    scan(objects, icc, dop)
    print('%s\t%s\t%s' % (path, ' '.join(map(str, sorted(icc))), ' '.join(map(str, sorted(dop)))))
)PY";

// The two maps hold different things: iccArrays keeps the whole array, ready for the factory,
// while intentProfiles keeps the stream itself. A stream used by several arrays is entered once,
// with the first array met. Numeric key order matches the sorted lists of the qpdf script.
struct FamilyCorpusStreams {
    std::map<uint32_t, GAObject> iccArrays;     // by the profile stream's object number
    std::map<uint32_t, GAObject> intentProfiles;  // DestOutputProfile streams, by object number
};

// Every object of the file, reachable from the catalog or not, without
// recursion: a file's object graph can be as deep as it likes.
void FamilyCorpusWalk(const GADoc& doc, FamilyCorpusStreams& out) {
    GADict catalog;
    doc.GetCatalog(catalog);
    // The work list takes the place of recursion. It starts with the catalog, and with each
    // numbered object when the document has a native factory; otherwise only what the catalog
    // reaches is walked.
    std::vector<GAObject> todo{catalog};
    if (auto* native = dynamic_cast<GANativeObjectFactory*>(doc.GetObjectFactory())) {
        GAObject size;
        native->GetTrailer().Get(size, GName("Size"));
        // The trailer's Size is one more than the highest object number, so a Size of 12 means
        // objects 1 to 11. If it is absent or not a number, the count is 0 and the walk falls back
        // on the catalog.
        const int32_t count = size.GetType() == kGANumber ? static_cast<int32_t>(GANumber(size).GetValue()) : 0;
        for (int32_t number = 1; number < count; ++number) {
            GAObject object;
            try {
                doc.GetObject(object, number);
            } catch (const GException&) {
                continue;  // a damaged object; the rest are still worth reading
            }
            if (object.IsValid()) todo.push_back(object);
        }
    }
    std::set<uint32_t> seenIndirect;
    while (!todo.empty()) {
        GAObject object = todo.back();
        todo.pop_back();
        // Indirect objects are expanded once, however often they are referred to. This is what
        // ends the walk, because a loop in a PDF must pass through an indirect reference. Direct
        // objects need no mark, as they are reached through their container.
        if (object.IsIndirect() && !seenIndirect.insert(object.GetObjectNumber()).second) continue;
        GADict dict;
        bool haveDict = false;
        // A stream is walked through its dictionary, the same way as a plain dictionary.
        if (object.GetType() == kGAStream) {
            GAStream(object).GetDict(dict);
            haveDict = true;
        } else if (object.GetType() == kGADict) {
            dict = GADict(object);
            haveDict = true;
        }
        if (haveDict) {
            GADictIterator it{dict};
            GName key("");
            GAObject value;
            while (it.Next(key, value)) {
                // The profile has to be noted here, where its key is known; once it is on the work
                // list nothing tells it from another stream.
                if (key == GName("DestOutputProfile") && value.GetType() == kGAStream)
                    out.intentProfiles.emplace(value.GetObjectNumber(), value);
                if (key == GName("Parent")) continue;  // reached from above anyway
                todo.push_back(value);
            }
        } else if (object.GetType() == kGAArray) {
            const GAArray array(object);
            // The count is checked before elements 0 and 1 are fetched, as arrays of every kind
            // come through here.
            if (array.GetCount() >= 2) {
                GAObject first, second;
                array.Get(first, 0);
                array.Get(second, 1);
                if (first.GetType() == kGAName && GAName(first).Equals("ICCBased") && second.GetType() == kGAStream)
                    out.iccArrays.emplace(second.GetObjectNumber(), object);
            }
            // Elements are followed for matching arrays too, and nested ones are found this way,
            // such as an ICCBased base inside an Indexed array.
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                todo.push_back(element);
            }
        }
    }
}

}  // namespace

// Not only what pages and images name: every ICC-based space anywhere in a
// file (forms, patterns, shadings, annotations, default spaces) and every
// output intent's profile, each against its own header bytes.
TEST_F(GOColorSpaceFamilyCorpusTest, EveryICCStreamAndOutputIntentProfileAgreesWithItsHeader) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    int32_t files = 0, iccStreams = 0, intentProfiles = 0, intentOnly = 0, oracleFiles = 0;
    // Profiles whose own data is at fault are listed here and reported at the end; they do not
    // fail the test.
    std::vector<std::string> damaged;
    const std::vector<std::string> corpus = FamilyCorpusFiles(dir, {".pdf"}, false);
    // Which streams qpdf finds, per file: only files it reads are compared.
    std::map<std::string, std::pair<std::string, std::string>> oracle;
    if (ovtest::HaveTool("/usr/bin/python3") && ovtest::HaveTool("qpdf")) {
        ovtest::ScratchDir scratch;
        const std::string script = scratch.File("iccstreams.py");
        std::ofstream(script) << kFamilyCorpusQpdfScript;
        std::vector<std::string> argv = {"/usr/bin/python3", script};
        argv.insert(argv.end(), corpus.begin(), corpus.end());
        std::string output;
        // If the script fails, the oracle stays empty and the test goes on without comparisons,
        // which shows as 0 in filesComparedWithQpdf. Files whose qpdf output cannot be parsed get
        // no line.
        if (ovtest::RunToolCapture(argv, output) == 0) {
            std::istringstream lines(output);
            for (std::string line; std::getline(lines, line);) {
                // Either list may be empty. A file without profiles prints its path and two tabs,
                // and still gets an entry, so the walk is then expected to find nothing either.
                const size_t a = line.find('\t'), b = line.find('\t', a + 1);
                if (a == std::string::npos || b == std::string::npos) continue;
                oracle[line.substr(0, a)] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
            }
        }
    }
    for (const std::string& file : corpus) {
        GADoc doc;
        FamilyCorpusStreams found;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            FamilyCorpusWalk(doc, found);
        } catch (const GException&) {
            // A file the object layer cannot open or walk is another layer's concern.
        }
        if (!found.iccArrays.empty() || !found.intentProfiles.empty()) ++files;
        const auto listed = oracle.find(file);
        // This also covers files that the object layer failed on: if qpdf lists profiles in one
        // and the walk found none, the comparison fails, although the exception itself was
        // swallowed above.
        if (listed != oracle.end()) {
            ++oracleFiles;
            // Builds the same text as the script, ascending and with single spaces, so streams 12
            // and 7 become "7 12" and the strings can be compared directly.
            auto numbers = [](const std::map<uint32_t, GAObject>& streams) {
                std::string text;
                for (const auto& entry : streams) text += (text.empty() ? "" : " ") + std::to_string(entry.first);
                return text;
            };
            EXPECT_EQ(numbers(found.iccArrays), listed->second.first) << file << ": ICC-based profile streams";
            EXPECT_EQ(numbers(found.intentProfiles), listed->second.second) << file << ": output intent profiles";
        }
        for (const auto& [number, array] : found.iccArrays) {
            const std::string what = file + " ICC stream " + std::to_string(number);
            GAObject stream;
            GAArray(array).Get(stream, 1);
            std::string bytes;
            try {
                GBuffer data;
                GAStream(stream).GetData(data);
                bytes.assign(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
            } catch (const GException& e) {
                // Without decoded bytes there is no header to judge, so the stream is listed as
                // damaged and not counted in iccStreams.
                damaged.push_back(what + " (undecodable, error " + std::to_string(e.GetID()) + ")");
                continue;
            }
            ++iccStreams;
            GOColorSpaceResource* space = nullptr;
            try {
                space = factory.CreateColorSpace(array, true);
            } catch (const GException& e) {
                // The header is consulted only after something went wrong. A profile with a bad
                // header that is nevertheless made and read passes without being listed, while an
                // error on a sound header is a test failure.
                if (FamilyCorpusDamaged(bytes)) {
                    damaged.push_back(what + " (bad header)");
                    continue;
                }
                ADD_FAILURE() << what << ": created with error " << e.GetID();
                continue;
            }
            ASSERT_NE(space, nullptr) << what;
            std::string note;
            const int32_t id = FamilyCorpusExercise(*space, note);
            // Neither an error id nor a note means the space passed; otherwise the header decides,
            // as above, between damaged data and a failure.
            if (id == 0 && note.empty()) continue;
            if (FamilyCorpusDamaged(bytes))
                damaged.push_back(what + " (bad header)");
            else
                ADD_FAILURE() << what << ": error " << id << note;
        }
        // Output intent profiles are not colour space arrays, so they go straight to the reader
        // and not through the factory.
        for (const auto& [number, stream] : found.intentProfiles) {
            const std::string what = file + " output intent profile " + std::to_string(number);
            ++intentProfiles;
            // A stream that is also under an ICCBased array is tested in both loops; intentOnly
            // counts those that only this loop reaches.
            bool underICCBased = found.iccArrays.count(number) != 0;
            if (!underICCBased) ++intentOnly;
            // Declared outside the try block because the handler judges it. If decoding throws, it
            // is still empty, which counts as damaged, so the stream is listed and does not fail
            // the test.
            std::string bytes;
            try {
                GBuffer data;
                GAStream(stream).GetData(data);
                bytes.assign(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
                GMemoryInStream in(data);
                GOICCProfileReader reader(in);
                const std::string signature = FamilyCorpusSignature(bytes);
                EXPECT_EQ(reader.GetColorSpaceClass(), FamilyCorpusClass(signature)) << what;
                double x, y, z;
                reader.GetWhitePoint(x, y, z);
                // There is no second reading to compare with, so the values are only required to
                // be finite.
                EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << what;
                GADict dict;
                GAStream(stream).GetDict(dict);
                GAObject n;
                dict.Get(n, GName("N"));
                // N is compared only if it is a number and the signature has a known count: an
                // "RGB " profile must then have N 3.
                if (n.GetType() == kGANumber && FamilyCorpusComponents(signature) != 0) {
                    EXPECT_EQ(static_cast<int32_t>(GANumber(n).GetValue()), FamilyCorpusComponents(signature)) << what;
                }
            } catch (const GException& e) {
                if (FamilyCorpusDamaged(bytes))
                    damaged.push_back(what + " (bad header)");
                else
                    ADD_FAILURE() << what << ": read with error " << e.GetID();
            }
        }
        factory.ForgetDocument(doc);
        if (doc.IsValid()) doc.Close();
    }
    // Guards against a run that passes because no profile stream was found or decoded.
    EXPECT_GT(iccStreams, 0);
    std::string damagedList;
    for (const std::string& d : damaged) damagedList += d + "; ";
    RecordProperty("files", files);
    RecordProperty("filesComparedWithQpdf", oracleFiles);
    RecordProperty("iccStreams", iccStreams);
    RecordProperty("intentProfiles", intentProfiles);
    RecordProperty("intentProfilesOnlyThere", intentOnly);
    RecordProperty("damaged", damagedList);
    // The summary is printed as well as recorded, since damaged profiles leave the test green and
    // would otherwise be seen only in the report.
    std::cout << "files " << files << " (" << oracleFiles << " compared with qpdf) iccStreams " << iccStreams << " intentProfiles " << intentProfiles
              << " (" << intentOnly << " under no ICCBased array) damaged " << damaged.size() << ": " << damagedList
              << "\n";
}
