// Every entry of every Resources dictionary of the corpus (pages, forms,
// patterns, appearances, glyphs: wherever one sits) resolved through the
// resource manager's look-up of its category, and the kind of what it makes
// against the entry as qpdf's JSON shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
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
#include "GName.h"
#include "GOColorTestSupport.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOFunctionType4.h"
#include "GOImageResource.h"
#include "GOObjectFactory.h"
#include "GOPropertiesResource.h"
#include "GOResourceManager.h"
#include "GOShadingColorSpace.h"
#include "GOShadingResource.h"
#include "GOXObjectResource.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Per file, one line per entry of every Resources dictionary (an indirect
// one once): the category and the kind of the entry.
const char* const kResCorpusQpdfScript = R"PY(
import json, subprocess, sys
CATS = ['/ExtGState', '/ColorSpace', '/XObject', '/Font', '/Properties', '/Shading', '/Pattern']
for path in sys.argv[1:]:
    r = subprocess.run(['qpdf', '--json', '--json-key=qpdf', path], capture_output=True)
    try:
        objs = json.loads(r.stdout.decode('utf-8', 'replace'))['qpdf'][1]
    except Exception:
        continue
    def deref(v):
        for _ in range(32):
            if not (isinstance(v, str) and v.endswith(' R')): return v
            o = objs.get('obj:' + v)
            if o is None: return None
            v = o['stream']['dict'] if 'stream' in o else o.get('value')
        return None
    found = {}
    def scan(v):
        stack = [v]
        while stack:
            x = stack.pop()
            if isinstance(x, dict):
                for k, y in x.items():
                    if k == '/Resources':
                        if isinstance(y, str) and y.endswith(' R'): found[y] = deref(y)
                        elif isinstance(y, dict): found[id(y)] = y
                    stack.append(y)
            elif isinstance(x, list):
                stack.extend(x)
    # Of an object number listed with two generations, the file's reader
    # takes the later one.
    latest = {}
    for key in objs:
        if key.startswith('obj:'):
            n, g = key[4:].split()[:2]
            latest[n] = max(latest.get(n, -1), int(g))
    for key, o in objs.items():
        if not key.startswith('obj:'): continue
        n, g = key[4:].split()[:2]
        if int(g) != latest[n]: continue
        scan(o['stream'].get('dict', {}) if 'stream' in o else o.get('value'))
    lines = []
    for res in found.values():
        if not isinstance(res, dict): continue
        for cat in CATS:
            sub = deref(res.get(cat))
            if not isinstance(sub, dict): continue
            for name, raw in sub.items():
                v = deref(raw)
                if v is None: continue
                stream = isinstance(raw, str) and raw.endswith(' R') and 'stream' in objs.get('obj:' + raw, {})
                accepted = {'/XObject': stream, '/ExtGState': isinstance(v, dict) and not stream,
                            '/Font': isinstance(v, dict) and not stream,
                            '/Properties': isinstance(v, dict) and not stream,
                            '/Shading': isinstance(v, dict), '/Pattern': isinstance(v, dict)}.get(cat, True)
                if not accepted:
                    kind = 'damaged'
                elif cat == '/XObject':
                    kind = 'Image' if isinstance(v, dict) and v.get('/Subtype') == '/Image' else 'XObject'
                elif cat == '/ColorSpace':
                    if isinstance(v, list) and v: kind = str(deref(v[0]))
                    else: kind = str(v)
                elif cat == '/Pattern':
                    kind = 'PatternType%s' % (v.get('/PatternType') if isinstance(v, dict) else '?')
                    if isinstance(v, dict) and v.get('/PatternType') == 2:
                        sh = deref(v.get('/Shading'))
                        kind += '/ShadingType%s' % (deref(sh.get('/ShadingType')) if isinstance(sh, dict) else '?')
                elif cat == '/Shading':
                    kind = 'ShadingType%s' % deref(v.get('/ShadingType'))
                else:
                    kind = 'dict' if isinstance(v, dict) else '?'
                lines.append('%s %s' % (cat[1:], kind))
    lines.sort()
    print('%s\t%s' % (path, '|'.join(lines)))
)PY";

// Indexed by the resource manager's category number, so the order must follow its constants and
// there must be one name for each category. The same names, without the slash, begin the lines of
// the script, and a different spelling would make the comparison fail.
const char* const kResCorpusCategories[] = {"ExtGState", "ColorSpace", "XObject", "Font",
                                            "Properties", "Shading",   "Pattern"};

// Gives a colour space entry the label the script gives it: the name itself, or the first element
// when the entry is an array. An array that starts with the name ICCBased becomes "/ICCBased". The
// slash is put back because qpdf's JSON writes names with it, and an empty array becomes "[]", as
// Python prints an empty list.
std::string ResCorpusFamily(const GAObject& entry) {
    GAObject family = entry;
    if (entry.GetType() == kGAArray) {
        if (GAArray(entry).GetCount() == 0) return "[]";
        GAArray(entry).Get(family, 0);
    }
    if (family.GetType() != kGAName) return "?";
    GBuffer text;
    GAName(family).GetString(text);
    return "/" + std::string(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(text.Length()));
}

// Every Resources dictionary of the file (an indirect one once), found
// among all its objects without recursion.
std::vector<GADict> ResCorpusDictionaries(const GADoc& doc) {
    // The work list starts with the numbered objects of the file, so dictionaries that no page
    // leads to are visited too. A document whose factory is not the native one adds nothing, and
    // the result is then empty.
    std::vector<GAObject> todo;
    if (auto* native = dynamic_cast<GANativeObjectFactory*>(doc.GetObjectFactory())) {
        GAObject size;
        native->GetTrailer().Get(size, GName("Size"));
        // In a PDF trailer, Size is one more than the highest object number, and object 0 is the
        // head of the free list, so the loop runs from 1 to Size - 1. A Size that is missing or no
        // number counts as 0 and nothing is collected.
        const int32_t count = size.GetType() == kGANumber ? static_cast<int32_t>(GANumber(size).GetValue()) : 0;
        for (int32_t number = 1; number < count; ++number) {
            GAObject object;
            try {
                doc.GetObject(object, number);
            } catch (const GException&) {
                // One unreadable object is passed over so that the rest of the file is still
                // walked.
                continue;
            }
            if (object.IsValid()) todo.push_back(object);
        }
    }
    std::vector<GADict> out;
    // Two kinds of repeats are kept out. Object numbers stop an indirect object from being walked
    // twice, and the identity of the underlying dictionary stops a Resources dictionary shared by
    // several pages from being listed once for each page.
    std::set<uint32_t> seen;
    std::set<const void*> seenResources;
    while (!todo.empty()) {
        GAObject object = todo.back();
        todo.pop_back();
        // Direct objects have no number of their own to remember and pass straight through; they
        // are reached from the container that holds them.
        if (object.IsIndirect() && !seen.insert(object.GetObjectNumber()).second) continue;
        if (object.GetType() == kGAStream || object.GetType() == kGADict) {
            GADict dict;
            if (object.GetType() == kGAStream)
                GAStream(object).GetDict(dict);
            else
                dict = GADict(object);
            GADictIterator it{dict};
            GName key("");
            GAObject value;
            while (it.Next(key, value)) {
                // The type test applies to the value a reference leads to, so an indirect
                // Resources entry is taken here as well, at the first parent that names it.
                // Without the identity check its entries would be counted again for each further
                // parent and the list would no longer match the script's.
                if (key == GName("Resources") && value.GetType() == kGADict &&
                    seenResources.insert(value.GetObjectImp()).second)
                    out.push_back(GADict(value));
                // References are not followed, because the loop over object numbers has already
                // queued their targets. That also keeps the walk finite where objects point back
                // at each other, as a page and its parent do.
                if (!value.IsIndirect()) todo.push_back(value);
            }
        } else if (object.GetType() == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                if (!element.IsIndirect()) todo.push_back(element);
            }
        }
    }
    return out;
}

// Sends a category number to the matching look-up of the manager, with Pattern as the default. The
// test uses it for entries that should be refused, where just the thrown message counts; accepted
// entries call the look-ups directly because their results need closer inspection.
GOResource* ResCorpusLookUp(GOResourceManager& manager, int32_t category, const GBuffer& name) {
    switch (category) {
        case GOResourceManager::kExtGState: return manager.GetExtGState(name);
        case GOResourceManager::kColorSpace: return manager.GetColorSpace(name, true, false);
        case GOResourceManager::kXObject: return manager.GetXObject(name);
        case GOResourceManager::kFont: return manager.GetFont(name);
        case GOResourceManager::kProperties: return manager.GetProperties(name);
        case GOResourceManager::kShading: return manager.GetShading(name);
        default: return manager.GetPattern(name);
    }
}

// Answers false for a null resource, so callers can pass a look-up's result straight in. The type
// set is tested for overlap, not equality: a resource that carries several kinds matches each of
// them, and the order in which kinds are asked can matter.
bool ResCorpusIs(GOResource* resource, int32_t kind) {
    return resource && resource->GetTypeSet().Intersects(GOTypeSet(kind));
}

class GOResourceCreationCorpusTest : public gocolortest::ColorTest {};

}  // namespace

// Builds two descriptions of each file, one by qpdf through the script and one by the resource
// manager, as sorted "category kind" lines joined by bars. Equal strings mean that both found the
// same entries, equally often and of the same kinds.
TEST_F(GOResourceCreationCorpusTest, EveryResourceEntryResolvesToAResourceOfItsKind) {
    const std::vector<std::string> corpus = ovtest::CorpusPdfFiles();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("/usr/bin/python3") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "no python3 or qpdf";
    std::map<std::string, std::string> oracle;
    {
        ovtest::ScratchDir scratch;
        const std::string script = scratch.File("resources.py");
        // The temporary stream is closed at the end of this statement, so the script is completely
        // on disk before Python starts.
        std::ofstream(script) << kResCorpusQpdfScript;
        std::vector<std::string> argv = {"/usr/bin/python3", script};
        // The whole corpus goes to one Python run, and the paths are passed exactly as the loop
        // below spells them, because the printed path is the key for finding a file's list again.
        argv.insert(argv.end(), corpus.begin(), corpus.end());
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture(argv, output), 0);
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            // A line is the path, a tab and the joined kinds. A file without resource entries
            // still has its line, with nothing after the tab, and is compared with an empty list;
            // a file whose JSON could not be read prints no line and is left out of the
            // comparison.
            const size_t tab = line.find('\t');
            if (tab != std::string::npos) oracle[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    int32_t entries = 0, files = 0;
    std::map<std::string, int32_t> byKind;
    std::vector<std::string> failures;
    for (const std::string& file : corpus) {
        GADoc doc;
        std::vector<GADict> dictionaries;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            dictionaries = ResCorpusDictionaries(doc);
        } catch (const GException&) {
            // A file the object layer cannot open or walk is another layer's concern.
        }
        std::vector<std::string> ours;
        for (const GADict& resources : dictionaries) {
            // Names are local to a Resources dictionary, and two dictionaries may use the same
            // name for different things, so each one gets its own manager.
            GOResourceManager manager(resources);
            for (int32_t category = 0; category < GOResourceManager::kCategoryCount; ++category) {
                GAObject sub;
                resources.Get(sub, GName(kResCorpusCategories[category]));
                // The script also skips a category whose value is not a dictionary; both sides
                // have to leave out the same things.
                if (sub.GetType() != kGADict) continue;
                GADictIterator it{GADict(sub)};
                GName key("");
                GAObject value;
                while (it.Next(key, value)) {
                    // A null value in a PDF dictionary means the entry is absent, and the script
                    // drops it too.
                    if (value.GetType() == kGANull) continue;
                    const GBuffer name = key.GetText();
                    const std::string what = file + " " + kResCorpusCategories[category] + "/" + name.CString();
                    std::string kind;
                    // An entry of a kind its category does not take is damaged:
                    // the look-up says the resource is missing.
                    const int32_t type = value.GetType();
                    const bool dictOnly = category == GOResourceManager::kExtGState ||
                                          category == GOResourceManager::kFont ||
                                          category == GOResourceManager::kProperties;
                    // Repeats the script's table of accepted types: XObject takes a stream,
                    // ExtGState, Font and Properties a plain dictionary, Shading and Pattern
                    // either of the two, and ColorSpace anything. A font entry that is a stream
                    // therefore has to come out as "Font damaged" on both sides.
                    const bool accepted = category == GOResourceManager::kColorSpace ||
                                          (category == GOResourceManager::kXObject ? type == kGAStream
                                           : dictOnly                            ? type == kGADict
                                                 : type == kGADict || type == kGAStream);
                    try {
                        // The message number carries the category: Font has index 3 in the name
                        // table, so its refused entries must raise 1111003.
                        if (!accepted) {
                            // The category's "resource missing" message.
                            EXPECT_EQ(gocolortest::ThrownId([&] { ResCorpusLookUp(manager, category, name); }),
                                      1111000 + category)
                                << what;
                            kind = "damaged";
                        } else
                        switch (category) {
                            // For ExtGState, Font and Properties the script has the single label
                            // "dict", so the check is that a resource of the right class was made.
                            // A null or another class gives "?", which does not match.
                            case GOResourceManager::kExtGState:
                                kind = ResCorpusIs(manager.GetExtGState(name), GOExtGStateResource::kKind) ? "dict"
                                                                                                           : "?";
                                break;
                            case GOResourceManager::kFont:
                                kind = ResCorpusIs(manager.GetFont(name), GOFontResource::kKind) ? "dict" : "?";
                                break;
                            case GOResourceManager::kProperties:
                                kind = ResCorpusIs(manager.GetProperties(name), GOPropertiesResource::kKind) ? "dict"
                                                                                                             : "?";
                                break;
                            case GOResourceManager::kShading:
                            {
                                GOResource* made = manager.GetShading(name);
                                // The cast is valid because the kind is tested first. The number
                                // is the one the resource answers, so a shading of type 3 reads
                                // "ShadingType3" only if the resource took over the type from its
                                // dictionary.
                                kind = ResCorpusIs(made, GOShadingResource::kKind)
                                           ? "ShadingType" +
                                                 std::to_string(static_cast<GOShadingResource*>(made)->GetShadingType())
                                           : "?";
                                break;
                            }
                            case GOResourceManager::kXObject: {
                                GOResource* made = manager.GetXObject(name);
                                // Image is asked before the general XObject kind, since an image
                                // that carries both would otherwise be labelled "XObject" where
                                // the script, going by Subtype, says "Image".
                                kind = ResCorpusIs(made, GOImageResource::kKind)
                                           ? "Image"
                                           : (ResCorpusIs(made, GOXObjectResource::kKind) ? "XObject" : "?");
                                break;
                            }
                            case GOResourceManager::kColorSpace: {
                                GOColorSpaceResource* space = manager.GetColorSpace(name, false, false);
                                // The family is read from the entry, not from the resource; the
                                // resource shows by being non-null that the look-up could build
                                // the space.
                                const std::string family = ResCorpusFamily(value);
                                // Pattern spaces answer none and leave their base.
                                if (family == "/Pattern")
                                    kind = space ? "?" : family;
                                else
                                    kind = space ? family : "?";
                                break;
                            }
                            default: {
                                // The pattern type is read from the entry itself, before the
                                // look-up, to decide which class to expect. The dictionary may sit
                                // in a stream, as it does for tiling patterns, or stand alone, as
                                // for shading patterns.
                                GADict dict;
                                if (value.GetType() == kGAStream)
                                    GAStream(value).GetDict(dict);
                                else
                                    dict = GADict(value);
                                GAObject type;
                                dict.Get(type, GName("PatternType"));
                                // A missing or non-numeric type becomes -1 and takes the tiling
                                // branch below, where a result that is not a tiling pattern is
                                // labelled "?".
                                const int patternType =
                                    type.GetType() == kGANumber ? static_cast<int>(GANumber(type).GetValue()) : -1;
                                GOResource* made = manager.GetPattern(name);
                                if (patternType == 2) {
                                    // The type of the pattern's shading, as the pattern answers it.
                                    kind = ResCorpusIs(made, GOShadingColorSpace::kKind)
                                               ? "PatternType2/ShadingType" +
                                                     std::to_string(
                                                         static_cast<GOShadingColorSpace*>(made)->GetShadingType())
                                               : "?";
                                    break;
                                }
                                // Whatever is not type 2 must come back as a tiling colour space.
                                // Patterns are handled as colour spaces here, so the class is told
                                // by the colour space type and not by a kind constant.
                                kind = made && static_cast<GOColorSpaceResource*>(made)->GetColorSpaceType() ==
                                                   GOColorSpaceResource::kTilingPattern
                                           ? "PatternType1"
                                           : "?";
                                break;
                            }
                        }
                    } catch (const GException& e) {
                        // A look-up that throws is noted and the loop goes on, so one run reports
                        // the failures of the whole corpus. The "error" label is unknown to the
                        // script, and the file's comparison fails as well.
                        failures.push_back(what + " (error " + std::to_string(e.GetID()) + ")");
                        kind = "error";
                    }
                    ++entries;
                    ++byKind[std::string(kResCorpusCategories[category]) + " " + kind];
                    ours.push_back(std::string(kResCorpusCategories[category]) + " " + kind);
                }
            }
        }
        // The two walks meet the dictionaries in different orders, so both sides sort before
        // joining. Repeated lines stay in: two fonts and an image give "Font dict|Font
        // dict|XObject Image", and a lost font would show.
        std::sort(ours.begin(), ours.end());
        std::string joined;
        for (const std::string& line : ours) joined += (joined.empty() ? "" : "|") + line;
        const auto listed = oracle.find(file);
        if (listed != oracle.end()) {
            ++files;
            EXPECT_EQ(joined, listed->second) << file;
        }
        // The factory is one instance shared by all files, so it has to let go of this document's
        // resources before the document is closed and the next one opened.
        factory.ForgetDocument(doc);
        if (doc.IsValid()) doc.Close();
    }
    for (const std::string& what : failures) std::cout << "failed: " << what << "\n";
    std::cout << "entries " << entries << " in " << files << " files compared with qpdf\n";
    for (const auto& [kind, count] : byKind) std::cout << "  " << kind << ": " << count << "\n";
    // Covers failures in files that qpdf did not list, which no comparison above would catch.
    EXPECT_TRUE(failures.empty());
    // Keeps the test from passing when nothing was looked up at all.
    EXPECT_GT(entries, 0);
    RecordProperty("entries", entries);
}
