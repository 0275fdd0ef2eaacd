/*
 * Checks a path type that brings texts to one normal form and reads drive, server and POSIX paths
 * by a common set of rules. Many tests run a table of cases: PathOf builds the path, one operation
 * runs, and Text or Utf8Bytes turns the result into plain bytes, so that its encoding does not
 * affect the comparison. The rules work on the text alone, which is why paths such as C:/ can be
 * checked on a machine that has no drives. Two tests do ask the system: FileURLs reads the current
 * folder, and RealPosixPathsRoundTrip compares the rules with real folders.
 */
#include "GPathName.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "GASCIIEncoding.h"
#include "GDict.h"
#include "GException.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using strtest::PathOf;
using strtest::U16;
using strtest::U8;

// The text as UTF-8 bytes: the bytes themselves for UTF-8 and ASCII text
// (which paths read as UTF-8), the conversion otherwise.
std::string Utf8Bytes(const GString& s) {
    // The bytes are copied by length and not converted, so a name that is not valid UTF-8, like
    // the Latin-1 one further down, is compared byte for byte.
    if (!s.Encoding() || s.Encoding() == GUTF8Encoding::Instance() || s.Encoding() == GASCIIEncoding::Instance()) {
        return std::string(reinterpret_cast<const char*>(s.Bytes().Data()), static_cast<size_t>(s.ByteLength()));
    }
    return s.ToStdString(GUTF8Encoding::Instance());
}

std::string Text(const GPathName& p) { return Utf8Bytes(p.GetString()); }

// Gives the id of the exception that the action throws, and 0 when it throws none.
int32_t ErrorOf(const std::function<void()>& action) {
    return ovtest::ThrownId(action);
}

// ---------------------------------------------------------------------------
// Normal form

TEST(GPathName, CanonicalisationRemovesDotsPairsAndOneTrailingSeparator) {
    // Dot parts go, a name followed by .. cancels out, and one trailing slash goes: a/./b/../c/
    // becomes a/b/../c/, then a/c/, then a/c. A .. with no name left to cancel stays, so a/../..
    // gives .. and nothing climbs above a root silently. An empty part is no name, so a//.. keeps
    // its dots. The slash of a root stays, which is why C:/a/.. ends at C:/.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/./b/../c/", "a/c"},
        {"../x", "../x"},
        {"a//..", "a//.."},
        {"C:/a/..", "C:/"},
        {"//srv/share/", "//srv/share"},
        {"//srv/share/a/../b", "//srv/share/b"},
        {"", ""},
        {".", ""},
        {"./a", "a"},
        {"a/../..", ".."},
        {"/", "/"},
        {"/a/", "/a"},
        {"/a/b/../../..", "/.."},
        {"/usr/./share//doc", "/usr/share//doc"},
        {"C:/", "C:/"},
        {"C:a/../b", "C:b"},
        {"/home/u/./docs/../work/", "/home/u/work"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(PathOf(c.in)), c.out) << c.in;
        // Canonical texts stay as they are.
        EXPECT_EQ(Text(PathOf(c.out)), c.out) << c.out;
        // CanonicalForm works on the text passed in and not on the path it is called on, so an
        // empty path will do as the object.
        GString out;
        PathOf("").CanonicalForm(U8(c.in), out);
        EXPECT_EQ(Utf8Bytes(out), c.out) << c.in;
    }
    // One trailing separator goes per canonicalisation.
    EXPECT_EQ(Text(PathOf("a//")), "a/");
}

// These texts run to about a million characters, so a method that moves the rest of the text for
// each removed part would take quadratic time. No time limit is checked: a slow method shows only
// as a test that hardly ends.
TEST(GPathName, HugeTextsFromDocumentsCanonicaliseInOnePass) {
    std::string dots = "/x/";
    for (int i = 0; i < 400000; ++i) dots += "./";
    dots += "y";
    EXPECT_EQ(Text(PathOf(dots)), "/x/y");

    std::string pairs;
    for (int i = 0; i < 200000; ++i) pairs += "a/";
    // All names come before all the .. parts, so a pair becomes adjacent only once the pairs
    // inside it are gone. The nesting is 200,000 deep, which would also strain a recursive method.
    for (int i = 0; i < 200000; ++i) pairs += "../";
    pairs += "z";
    EXPECT_EQ(Text(PathOf(pairs)), "z");

    GPathName p;
    // Dropping the first three characters removes /x/, so the specification is /C/ followed by the
    // dot parts and y, and the /C part reads as the drive C:.
    p.SetFromFileSpecString(U8("/C/" + dots.substr(3)));
    EXPECT_EQ(Text(p), "C:/y");
}

TEST(GPathName, AnUnchangedTextKeepsItsEncodingAndAChangedOneBecomesUTF8) {
    // This text is already in normal form, so its bytes must come through untouched. In q below,
    // the extra ./ forces a rewrite.
    const GString unicode = U16(u"C:/Docs/a.pdf");
    GPathName p(unicode);
    EXPECT_EQ(p.GetString().Encoding(), GUnicodeEncoding::Instance());
    EXPECT_EQ(p.GetString().Bytes(), unicode.Bytes());

    GPathName q(U16(u"C:/Docs/./a.pdf"));
    EXPECT_EQ(q.GetString().Encoding(), GUTF8Encoding::Instance());
    EXPECT_EQ(Text(q), "C:/Docs/a.pdf");
    // The two paths now hold the same text in different encodings, and still compare equal.
    EXPECT_EQ(p, q);

    // SetString stores without canonicalising; SetPath canonicalises.
    GPathName r;
    r.SetString(U8("a/./b"));
    EXPECT_EQ(Text(r), "a/./b");
    r.SetPath(U8("a/./b"));
    EXPECT_EQ(Text(r), "a/b");
}

TEST(GPathName, VolumesRootsAndRelativePaths) {
    // The volume runs up to and including the colon, or covers the two slashes and the server
    // name, so //srv has length 5. A first part that ends in a colon is a volume whatever its
    // length, as Disk: shows. A path is relative only with no volume and no leading slash. It is
    // rooted when a slash follows the volume, or when it begins with a single slash, as /a: does.
    // C:dir is therefore neither relative nor rooted.
    struct Case {
        const char* text;
        int32_t volumeLength;
        bool hasVolume;
        bool relative;
        bool rooted;
        const char* root;
    } cases[] = {
        {"C:/dir", 2, true, false, true, "C:/"},
        {"C:dir", 2, true, false, false, "C:"},
        {"C:", 2, true, false, false, "C:"},
        {"//srv/share/a", 5, true, false, true, "//srv/"},
        {"//srv", 5, true, false, false, "//srv"},
        {"Disk:", 5, true, false, false, "Disk:"},
        {"/a:", 3, true, false, true, "/a:"},
        // POSIX absolute paths: empty volume, rooted, not relative.
        {"/x", 0, false, false, true, "/"},
        {"/", 0, false, false, true, "/"},
        {"/usr/share/doc", 0, false, false, true, "/"},
        {"a/b", 0, false, true, false, ""},
        {"a", 0, false, true, false, ""},
        {"", 0, false, true, false, ""},
        {"../x", 0, false, true, false, ""},
    };
    for (const Case& c : cases) {
        const GPathName p = PathOf(c.text);
        EXPECT_EQ(p.GetVolumeLength(), c.volumeLength) << c.text;
        EXPECT_EQ(p.HasVolume(), c.hasVolume) << c.text;
        EXPECT_EQ(p.IsRelative(), c.relative) << c.text;
        EXPECT_EQ(p.IsRooted(), c.rooted) << c.text;
        EXPECT_EQ(Text(p.GetRoot()), c.root) << c.text;
        // The volume is the front part of the text. Cutting it out by bytes works because the
        // table is plain ASCII, where one byte is one unit.
        EXPECT_EQ(Utf8Bytes(p.GetVolumeString()), std::string(c.text, static_cast<size_t>(c.volumeLength))) << c.text;
        EXPECT_EQ(Text(p.GetVolume()), std::string(c.text, static_cast<size_t>(c.volumeLength))) << c.text;
    }
}

// ---------------------------------------------------------------------------
// Leaf, base name and extension

TEST(GPathName, LeafBaseNameAndExtension) {
    // The extension is what follows the last dot of the leaf, so b.tar.gz has gz. A dot at the
    // start of the leaf does not count, which leaves .profile without an extension, while name.
    // has an empty one and its base loses the dot. A leaf start of -1 means that there is no leaf,
    // because the text is empty or only a volume or root. A backslash is an ordinary character and
    // separates nothing.
    struct Case {
        const char* text;
        int32_t leafStart;
        const char* leaf;
        const char* base;
        const char* extension;
    } cases[] = {
        {"a/b.tar.gz", 2, "b.tar.gz", "b.tar", "gz"},
        {"a/.profile", 2, ".profile", ".profile", ""},
        {"a/name.", 2, "name.", "name", ""},
        {"C:/Docs/a.pdf", 8, "a.pdf", "a", "pdf"},
        {"C:a.pdf", 2, "a.pdf", "a", "pdf"},
        {"//srv/share", 6, "share", "share", ""},
        {"/x", 1, "x", "x", ""},
        {"a", 0, "a", "a", ""},
        {"a\\b.pdf", 0, "a\\b.pdf", "a\\b", "pdf"},
        {"C:/", -1, "", "", ""},
        {"//srv", -1, "", "", ""},
        {"/", -1, "", "", ""},
        {"Disk:", -1, "", "", ""},
        {"", -1, "", "", ""},
    };
    for (const Case& c : cases) {
        const GPathName p = PathOf(c.text);
        EXPECT_EQ(p.GetLeafStart(), c.leafStart) << c.text;
        EXPECT_EQ(Utf8Bytes(p.GetLeafName()), c.leaf) << c.text;
        EXPECT_EQ(Utf8Bytes(p.GetBaseName()), c.base) << c.text;
        EXPECT_EQ(Utf8Bytes(p.GetExtension()), c.extension) << c.text;
    }
}

TEST(GPathName, ParentsAndPrefixes) {
    // A root or a bare volume is its own parent, and so is the empty path. A loop that climbs with
    // GetParent must therefore stop when the path no longer changes. A parent that is a root keeps
    // its slash: C:/a gives C:/, while C:/a/b gives C:/a.
    struct Case {
        const char* text;
        const char* parent;
    } cases[] = {
        {"C:/a/b", "C:/a"}, {"C:/a", "C:/"},         {"C:/", "C:/"},   {"/a", "/"},
        {"/a/b", "/a"},     {"/usr/share/doc", "/usr/share"},          {"/", "/"},
        {"a", ""},          {"a/b", "a"},            {"//srv/share", "//srv/"},
        {"//srv/share/x", "//srv/share"},            {"//srv", "//srv"}, {"C:a", "C:"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(PathOf(c.text).GetParent()), c.parent) << c.text;

    // -1 stands for the whole path, but 0 and -5 give an empty one. The cut counts characters and
    // not parts, so 1 gives just C. At 5 the cut leaves C:/a/, whose trailing slash goes, and at 3
    // the slash belongs to the root and stays.
    const GPathName p = PathOf("C:/a/b");
    EXPECT_EQ(Text(p.GetPrefix(-1)), "C:/a/b");
    EXPECT_EQ(Text(p.GetPrefix(0)), "");
    EXPECT_EQ(Text(p.GetPrefix(-5)), "");
    EXPECT_EQ(Text(p.GetPrefix(1)), "C");
    EXPECT_EQ(Text(p.GetPrefix(3)), "C:/");
    EXPECT_EQ(Text(p.GetPrefix(5)), "C:/a");
}

TEST(GPathName, SettingLeafBaseNameExtensionAndVolume) {
    // Setting an extension replaces what follows the last dot or adds a dot where the leaf has no
    // extension, and does nothing without a leaf. Setting a leaf replaces the old one, or adds one
    // to a bare root. Setting a base name keeps the extension: report.v1.pdf loses report.v1 and
    // keeps .pdf. Setting a volume swaps the front part, so an empty volume lets C: go in front of
    // /home/a. The results are canonical, as the leaf c/./d shows.
    struct Case {
        const char* text;
        const char* operation;
        const char* argument;
        const char* result;
    } cases[] = {
        {"a/name.", "ext", "pdf", "a/name.pdf"},
        {"a/b.txt", "ext", "pdf", "a/b.pdf"},
        {"a/b.tar.gz", "ext", "zip", "a/b.tar.zip"},
        {"a/.profile", "ext", "bak", "a/.profile.bak"},
        {"a/b", "ext", "pdf", "a/b.pdf"},
        {"C:/", "ext", "pdf", "C:/"},
        {"", "ext", "pdf", ""},
        {"C:/dir/a.pdf", "leaf", "b.pdf", "C:/dir/b.pdf"},
        {"C:/a", "leaf", "b", "C:/b"},
        {"/a", "leaf", "b", "/b"},
        {"/home/u/a.pdf", "leaf", "b.pdf", "/home/u/b.pdf"},
        {"a", "leaf", "b", "b"},
        {"C:/", "leaf", "x", "C:/x"},
        {"/", "leaf", "x", "/x"},
        {"//srv/share", "leaf", "other", "//srv/other"},
        {"", "leaf", "x", "x"},
        // A leaf right after a drive keeps the drive's colon.
        {"C:a", "leaf", "b", "C:b"},
        {"a/b", "leaf", "c/./d", "a/c/d"},
        {"a/b.pdf", "base", "c", "a/c.pdf"},
        {"a/b", "base", "c", "a/c"},
        {"/home/u/report.v1.pdf", "base", "summary", "/home/u/summary.pdf"},
        {"C:/a", "volume", "D:", "D:/a"},
        {"/home/a", "volume", "C:", "C:/home/a"},
        {"//srv/share/a", "volume", "//other", "//other/share/a"},
        {"C:/a", "volume", "", "/a"},
    };
    for (const Case& c : cases) {
        GPathName p = PathOf(c.text);
        // One branch runs per row. A misspelt operation would run none, and a row whose result
        // equals its text, such as the one with C:/ and ext, would then still pass.
        const std::string op = c.operation;
        if (op == "ext") p.SetExtension(U8(c.argument));
        if (op == "leaf") p.SetLeafName(U8(c.argument));
        if (op == "base") p.SetBaseName(U8(c.argument));
        if (op == "volume") p.SetVolume(U8(c.argument));
        EXPECT_EQ(Text(p), c.result) << c.text << " " << op << " " << c.argument;
    }
}

// ---------------------------------------------------------------------------
// Appending, containment, relative paths

TEST(GPathName, AppendJoinsRelativePathsAndRefusesAbsoluteOnes) {
    // A slash goes between the two texts unless the folder is empty or already ends in one, and an
    // empty relative path adds nothing. The joined text is then canonicalised: /a/c and ../b make
    // /a/c/../b, which is /a/b.
    struct Case {
        const char* folder;
        const char* relative;
        const char* result;
    } cases[] = {
        {"C:/dir", "a/b", "C:/dir/a/b"}, {"C:/", "a", "C:/a"},     {"", "a", "a"},
        {"/a/c", "../b", "/a/b"},        {"/home/u", "", "/home/u"}, {"/", "etc", "/etc"},
        {"a", "./b/", "a/b"},
    };
    for (const Case& c : cases) {
        GPathName p = PathOf(c.folder);
        p.Append(PathOf(c.relative));
        EXPECT_EQ(Text(p), c.result) << c.folder << " + " << c.relative;
        // The constructor that takes two paths must agree with Append on every row.
        EXPECT_EQ(Text(GPathName(PathOf(c.folder), PathOf(c.relative))), c.result);
    }

    // Anything with a volume or a leading slash is refused with error 40066, and the folder path
    // must be unchanged afterwards. Disk: is refused too, since it is a volume and so not
    // relative.
    for (const char* absolute : {"D:/x", "/x", "//srv/x", "Disk:"}) {
        GPathName p = PathOf("C:/dir");
        EXPECT_EQ(ErrorOf([&] { p.Append(PathOf(absolute)); }), 40066) << absolute;
        EXPECT_EQ(Text(p), "C:/dir");
        EXPECT_EQ(ErrorOf([&] { GPathName q(PathOf("C:/dir"), PathOf(absolute)); }), 40066) << absolute;
    }

    // AppendText takes any text, as the text constructors do.
    GPathName p = PathOf("/home");
    p.AppendText(U8("u/x.pdf"));
    EXPECT_EQ(Text(p), "/home/u/x.pdf");
}

TEST(GPathName, IsWithin) {
    // A folder contains itself and what follows it after a slash, so C:/ab is not in C:/a although
    // the text begins the same way. A root already ends in its slash and needs no second one. The
    // empty folder holds the empty path but not /a, and case matters.
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    } cases[] = {
        {"C:/a/b", "C:/a", true},
        {"C:/ab", "C:/a", false},
        {"C:/a", "C:/a", true},
        {"C:/a/b", "C:/", true},
        {"/home/u/x", "/home/u", true},
        {"/home/user", "/home/u", false},
        {"/home", "/home/u", false},
        {"/etc", "/", true},
        {"/a", "", false},
        {"", "", true},
        {"C:/A/b", "C:/a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PathOf(c.path).IsWithin(PathOf(c.folder)), c.within) << c.path << " in " << c.folder;
}

TEST(GPathName, MakeRelative) {
    // The common leading parts are dropped, each part left in the base turns into one .., and the
    // rest of the path follows. For C:/a/b/c.pdf from C:/a/d the common part is C:/a, d gives one
    // .., and b/c.pdf is left. Equal paths give the empty path.
    struct Case {
        const char* path;
        const char* base;
        const char* result;
    } cases[] = {
        {"C:/a/b/c.pdf", "C:/a/d", "../b/c.pdf"},
        {"/home/u/docs/a.pdf", "/home/u/work", "../docs/a.pdf"},
        {"/a/b", "/a/b", ""},
        {"/a", "/a/b/c", "../.."},
        {"/a/b", "/", "a/b"},
        {"//srv/share/a/b", "//srv/share/c", "../a/b"},
        {"/Home/x", "/home", "../Home/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(PathOf(c.path).MakeRelative(PathOf(c.base))), c.result) << c.path << " from " << c.base;
    }

    // Paths on different volumes have no common start, which is error 40033. The empty volume of a
    // POSIX path also counts as different from C:.
    EXPECT_EQ(ErrorOf([] { PathOf("C:/a").MakeRelative(PathOf("D:/a")); }), 40033);
    EXPECT_EQ(ErrorOf([] { PathOf("/a").MakeRelative(PathOf("C:/a")); }), 40033);
    EXPECT_EQ(ErrorOf([] { PathOf("//srv/a").MakeRelative(PathOf("//other/a")); }), 40033);
    // If either side is relative the error is 40067, and the empty path counts as relative.
    EXPECT_EQ(ErrorOf([] { PathOf("a/b").MakeRelative(PathOf("C:/")); }), 40067);
    EXPECT_EQ(ErrorOf([] { PathOf("C:/").MakeRelative(PathOf("a/b")); }), 40067);
    EXPECT_EQ(ErrorOf([] { PathOf("").MakeRelative(PathOf("/a")); }), 40067);
}

// ---------------------------------------------------------------------------
// Equality and dictionaries

TEST(GPathName, EqualityFollowsTheFileSystemAndIgnoresTheEncoding) {
    // Case-sensitive, as the file system is.
    EXPECT_NE(PathOf("C:/A/b.PDF"), PathOf("c:/a/B.pdf"));
    EXPECT_EQ(PathOf("C:/A/b.PDF"), PathOf("C:/A/b.PDF"));

    // The same text in three encodings has to be equal and to hash alike. The dictionary below
    // needs both, because equal keys with different hashes would not be found.
    const GPathName ascii(GString("/home/u/a.pdf"));
    const GPathName utf8 = PathOf("/home/u/a.pdf");
    const GPathName utf16(U16(u"/home/u/a.pdf"));
    EXPECT_EQ(ascii, utf8);
    EXPECT_EQ(utf8, utf16);
    EXPECT_EQ(ascii.Hash(), utf8.Hash());
    EXPECT_EQ(utf8.Hash(), utf16.Hash());

    // Composed and decomposed names are different files.
    EXPECT_NE(PathOf("/tmp/caf\xC3\xA9"), PathOf("/tmp/cafe\xCC\x81"));

    GDict<GPathName, int> dict;
    dict.Set(PathOf("/etc/hosts"), 1);
    dict.Set(PathOf("C:/Docs/a.pdf"), 2);
    int value = 0;
    // The key differs from the stored one in two ways: the constructor removes the ./, and
    // equality and hash look past the UTF-16 encoding.
    EXPECT_TRUE(dict.Get(GPathName(U16(u"/etc/./hosts")), value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(dict.Get(GPathName(GString("C:/Docs/a.pdf")), value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(dict.Contains(PathOf("C:/docs/a.pdf")));
}

// ---------------------------------------------------------------------------
// Outside forms

TEST(GPathName, PlatformFormIsThePosixPath) {
    // An empty path stands for the current folder, which goes out as a dot. Further down, a dot
    // that comes in turns back into the empty path.
    GPathName p;
    EXPECT_EQ(Utf8Bytes(p.GetPlatformString()), ".");
    EXPECT_EQ(Utf8Bytes(p.GetPlatformPath()), ".");

    p.SetFromPlatform(U8("/usr/share/doc/"));
    EXPECT_EQ(Text(p), "/usr/share/doc");
    EXPECT_EQ(Utf8Bytes(p.GetPlatformString()), "/usr/share/doc");

    // A backslash is part of a name.
    p.SetFromPlatform(U8("/tmp/a\\b.pdf"));
    EXPECT_EQ(Text(p), "/tmp/a\\b.pdf");
    EXPECT_EQ(Utf8Bytes(p.GetLeafName()), "a\\b.pdf");
    EXPECT_EQ(Utf8Bytes(p.GetPlatformString()), "/tmp/a\\b.pdf");

    p.SetFromPlatform(U8("."));
    EXPECT_EQ(Text(p), "");

    // Long paths need no prefix.
    const std::string longPath = "/tmp/" + std::string(300, 'x') + "/" + std::string(300, 'y') + ".pdf";
    // At 5 + 300 + 1 + 300 + 4 = 610 characters, the path must come back whole from both platform
    // calls.
    p.SetFromPlatform(U8(longPath));
    EXPECT_EQ(Utf8Bytes(p.GetPlatformPath()), longPath);
    EXPECT_EQ(Utf8Bytes(p.GetPlatformString()), longPath);

    // Drive paths of stored documents pass unchanged as well.
    EXPECT_EQ(Utf8Bytes(PathOf("C:/Docs/a.pdf").GetPlatformString()), "C:/Docs/a.pdf");
}

TEST(GPathName, FileSpecificationStrings) {
    // In a specification the volume becomes the first part: C: loses its colon and gains a leading
    // slash, and //srv loses one of its two slashes. A single leading slash therefore already
    // means a volume, so a POSIX path gets a second one: /dir becomes //dir. The empty path and ..
    // are written with a trailing slash.
    struct Case {
        const char* path;
        const char* spec;
    } toSpec[] = {
        {"", "./"},
        {"..", "../"},
        {"C:/dir/f.pdf", "/C/dir/f.pdf"},
        {"C:", "/C"},
        {"//srv/share/f", "/srv/share/f"},
        {"/dir", "//dir"},
        {"/home/u/a b.pdf", "//home/u/a b.pdf"},
        {"a/b.pdf", "a/b.pdf"},
    };
    for (const Case& c : toSpec) {
        EXPECT_EQ(Utf8Bytes(PathOf(c.path).GetFileSpecString()), c.spec) << c.path;
        EXPECT_EQ(Utf8Bytes(GPathName::PathToFileSpec(U8(c.path))), c.spec) << c.path;
        // And back again.
        GPathName back;
        // Each row is also read backwards, so a new row must hold in both directions and its path
        // must be in normal form.
        back.SetFromFileSpecString(U8(c.spec));
        EXPECT_EQ(Text(back), c.path) << c.spec;
    }

    // The fields keep their order here, but the roles are swapped: path is the expected result and
    // spec is the input.
    Case toPath[] = {
        {"C:/dir", "/C/dir"}, {"C:", "/C"},  {"//srv/share", "/srv/share"}, {"//", "/"},
        {"/dir", "//dir"},    {"", "./"},    {"..", "../"},                 {"a/b", "a/b"},
    };
    for (const Case& c : toPath) EXPECT_EQ(Utf8Bytes(GPathName::FileSpecToPath(U8(c.spec))), c.path) << c.spec;

    // The path starts with a value so that a refused text can be seen to leave it alone.
    GPathName p = PathOf("C:/keep");
    EXPECT_EQ(ErrorOf([&] { p.SetFromFileSpecString(U8("http://example.com/a.pdf")); }), 40090);
    EXPECT_EQ(ErrorOf([&] { p.SetFromFileSpecString(U8("ftp://example.com/a.pdf")); }), 40090);
    EXPECT_EQ(Text(p), "C:/keep");
    // Only the exact lower-case schemes are refused.
    EXPECT_EQ(ErrorOf([&] { p.SetFromFileSpecString(U8("HTTP://x")); }), 0);
}

TEST(GPathName, FileURLs) {
    EXPECT_EQ(Utf8Bytes(PathOf("/home/a b.pdf").GetFileURL()), "file:///home/a%20b.pdf");
    EXPECT_EQ(Utf8Bytes(PathOf("C:/My Files/a.pdf").GetFileURL()), "file:///C:/My%20Files/a.pdf");
    EXPECT_EQ(Utf8Bytes(PathOf("//srv/share/a").GetFileURL()), "file:////srv/share/a");
    EXPECT_EQ(Utf8Bytes(PathOf("/a%b#c").GetFileURL()), "file:///a%b#c");

    // A relative path is taken from the current folder.
    char cwd[4096];
    // If getcwd failed, the buffer would hold nothing usable to build the expected URL from, so
    // the test stops here.
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    std::string expected = "file://";
    // The current folder differs from machine to machine, so the expected URL is built at run
    // time, with spaces escaped in the folder name as well.
    for (char c : std::string(cwd) + "/sub dir/x.pdf") expected += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_EQ(Utf8Bytes(PathOf("sub dir/x.pdf").GetFileURL()), expected);
}

TEST(GPathName, HFSForms) {
    // Colons separate the parts in this form. A relative path of several parts begins with a
    // colon, while a single name stands alone, and a .. adds an empty part, so ../x becomes ::x. A
    // colon inside a name trades places with the slash: a:b/c becomes :a/b:c. An absolute path
    // begins with its mount point, which is /Volumes/Disk with its slashes kept, or / for other
    // paths.
    struct Case {
        const char* path;
        const char* hfs;
    } cases[] = {
        {"a/b", ":a:b"},
        {"../x", "::x"},
        {"..", "::"},
        {"a", "a"},
        {"/Volumes/Disk/a/b", "/Volumes/Disk:a:b"},
        {"/a/b", "/:a:b"},
        {"/", "/:"},
        {"a:b/c", ":a/b:c"},
        {"/a/..", "/:a::"},
        {"", ""},
    };
    // The converters work only on the text passed in, so one empty path serves for all rows.
    const GPathName converter;
    for (const Case& c : cases) {
        GString hfs, back;
        converter.ToHFSForm(U8(c.path), hfs);
        EXPECT_EQ(Utf8Bytes(hfs), c.hfs) << c.path;
        converter.FromHFSForm(hfs, back);
        EXPECT_EQ(Utf8Bytes(back), c.path) << c.hfs;
    }

    // A volume alone gets a trailing colon, and reads back as its mount point.
    GString hfs, back;
    converter.ToHFSForm(U8("/Volumes/Disk"), hfs);
    EXPECT_EQ(Utf8Bytes(hfs), "/Volumes/Disk:");
    converter.FromHFSForm(hfs, back);
    EXPECT_EQ(Utf8Bytes(back), "/Volumes/Disk/");
    GPathName p;
    // The plain conversion leaves a trailing slash, as just seen. SetFromHFS also canonicalises,
    // which removes it.
    p.SetFromHFS(hfs);
    EXPECT_EQ(Text(p), "/Volumes/Disk");

    // The second colon means one level up, and the last one turns into a trailing slash that
    // canonicalisation takes away.
    p.SetFromHFS(U8("::a:b:"));
    EXPECT_EQ(Text(p), "../a/b");

    // The alternate and portable forms are the text itself.
    GString out;
    converter.ToAlternateForm(U8("a/b"), out);
    EXPECT_EQ(Utf8Bytes(out), "a/b");
    converter.FromAlternateForm(U8("a/b"), out);
    EXPECT_EQ(Utf8Bytes(out), "a/b");
    // The conversion changes nothing here, but the setter still canonicalises, so the ./ and the
    // last slash go.
    p.SetFromAlternate(U8("a/./b/"));
    EXPECT_EQ(Text(p), "a/b");
}

TEST(GPathName, ReplaceIllegalCharacters) {
    // Each mask bit picks a group of characters: 1 the colon, 2 and 8 the slash, and 4 all nine
    // special characters of the sample name. Bits combine, so 3 replaces both colon and slash, and
    // 0 replaces nothing.
    struct Case {
        uint32_t mask;
        const char* result;
    } cases[] = {
        {0xFFFFFFFFu, "a_b_c_d_e_f_g_h_i_j.pdf"},
        {4, "a_b_c_d_e_f_g_h_i_j.pdf"},
        {1, "a_b/c\\d*e?f\"g<h>i|j.pdf"},
        {2, "a:b_c\\d*e?f\"g<h>i|j.pdf"},
        {8, "a:b_c\\d*e?f\"g<h>i|j.pdf"},
        {3, "a_b_c\\d*e?f\"g<h>i|j.pdf"},
        {0, "a:b/c\\d*e?f\"g<h>i|j.pdf"},
    };
    for (const Case& c : cases) {
        // The name is changed in place, so each row needs a fresh copy.
        GString name = U8("a:b/c\\d*e?f\"g<h>i|j.pdf");
        GPathName::ReplaceIllegalCharacters(name, c.mask, u'_');
        EXPECT_EQ(Utf8Bytes(name), c.result) << c.mask;
    }
    // With nothing to replace the text must not be rewritten, even with every bit set, and so
    // keeps its encoding.
    GString clean = U16(u"report.pdf");
    GPathName::ReplaceIllegalCharacters(clean, 0xFFFFFFFFu, u'_');
    EXPECT_EQ(clean.Encoding(), GUnicodeEncoding::Instance());
}

// ---------------------------------------------------------------------------
// POSIX file names as the operating system gives them

TEST(GPathName, NamesThatAreNotUTF8OrLieOutsideTheBasicPlaneSurviveChanges) {
    // Latin-1 bytes, an emoji and a decomposed accent.
    const std::string latin1 = "\xE9t\xE9";
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string decomposed = "cafe\xCC\x81";

    // The byte E9 on its own is not valid UTF-8. These paths contain a dot part or a pair to
    // remove, so their text is rebuilt, and the odd bytes have to survive that instead of turning
    // into replacement characters.
    EXPECT_EQ(Text(PathOf("/tmp/" + latin1 + "/./x/../" + latin1 + ".pdf")), "/tmp/" + latin1 + "/" + latin1 + ".pdf");
    EXPECT_EQ(Text(PathOf("/a/" + emoji + "/../b")), "/a/b");
    EXPECT_EQ(Text(PathOf("/a/" + emoji + "/./b")), "/a/" + emoji + "/b");
    EXPECT_EQ(Text(PathOf("/a/./" + decomposed)), "/a/" + decomposed);

    // Finding the leaf and the last dot means counting past an emoji and invalid bytes. Mixing up
    // byte offsets and UTF-16 offsets would cut this name in the wrong place.
    GPathName p = PathOf("/tmp/" + emoji + " " + latin1 + ".tar.gz");
    EXPECT_EQ(Utf8Bytes(p.GetLeafName()), emoji + " " + latin1 + ".tar.gz");
    EXPECT_EQ(Utf8Bytes(p.GetBaseName()), emoji + " " + latin1 + ".tar");
    EXPECT_EQ(Utf8Bytes(p.GetExtension()), "gz");
    p.SetExtension(U8("zip"));
    EXPECT_EQ(Text(p), "/tmp/" + emoji + " " + latin1 + ".tar.zip");
    EXPECT_EQ(Text(PathOf("/" + latin1 + "/" + emoji).GetParent()), "/" + latin1);
    // Lengths are in UTF-16 units: an emoji takes two.
    EXPECT_EQ(PathOf(emoji + "/a").GetLeafStart(), 3);

    // Bytes of a name that a plain C string carries are read as UTF-8 as well.
    EXPECT_EQ(Text(GPathName("/tmp/caf\xC3\xA9/./x")), "/tmp/caf\xC3\xA9/x");
}

// Real paths of this machine come back unchanged from every form, and their
// structure matches what the file system says about them.
TEST(GPathName, RealPosixPathsRoundTrip) {
    ovtest::ScratchDir scratch;
    // System folders may have no such names, so the scratch folder supplies them: a space, Latin-1
    // bytes, an emoji, a backslash, a decomposed accent and a leading dot.
    for (const std::string& name : {std::string("a b.pdf"), std::string("\xE9t\xE9.txt"),
                                   std::string("\xF0\x9F\x98\x80.pdf"), std::string("back\\slash"),
                                   std::string("cafe\xCC\x81"), std::string(".hidden")}) {
        std::ofstream(scratch.File(name)).put('x');
    }

    namespace fs = std::filesystem;
    int checked = 0;
    for (const char* root : {"/usr/share/doc", "/etc", "/usr/include", scratch.Path().c_str()}) {
        std::error_code ec;
        // Not every machine has all of these folders, so a root that is missing is passed over.
        if (!fs::is_directory(root, ec)) continue;
        int fromThisRoot = 0;
        // Errors go into ec and are not thrown, so an error ends the walk of this root only.
        // Unreadable folders are skipped, and the limit of 3000 entries per root keeps the test
        // short.
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator() && fromThisRoot < 3000; it.increment(ec)) {
            const fs::path& entry = it->path();
            const std::string text = entry.string();
            // A name that ends with ":" reads as a volume; the structure checks do not apply.
            if (!text.empty() && text.back() == ':') continue;
            // Counted after the check above, so skipped names do not use up the limit.
            ++fromThisRoot;

            GPathName p;
            p.SetFromPlatform(U8(text));
            // These are ASSERTs so that the first bad path ends the test. With thousands of
            // entries, one fault could otherwise be reported for each of them.
            ASSERT_EQ(Utf8Bytes(p.GetPlatformString()), text);
            ASSERT_EQ(Utf8Bytes(p.GetPlatformPath()), text);
            ASSERT_EQ(Text(p), text);
            ASSERT_EQ(Text(GPathName(GString(text.c_str()))), text);
            ASSERT_FALSE(p.IsRelative()) << text;
            ASSERT_TRUE(p.IsRooted()) << text;
            ASSERT_FALSE(p.HasVolume()) << text;
            ASSERT_EQ(Utf8Bytes(p.GetLeafName()), entry.filename().string()) << text;
            ASSERT_EQ(Text(p.GetParent()), entry.parent_path().string()) << text;
            ASSERT_TRUE(p.IsWithin(PathOf(root))) << text;
            // The standard library also works this out from the text alone, which gives an
            // expected value that does not depend on GPathName.
            ASSERT_EQ(Text(p.MakeRelative(PathOf(root))), fs::path(text).lexically_relative(root).string()) << text;

            GPathName spec;
            // Both round trips compare paths and not texts, so the encoding that the conversions
            // return does not matter.
            spec.SetFromFileSpecString(p.GetFileSpecString());
            ASSERT_EQ(spec, p) << text;
            GString hfs;
            p.ToHFSForm(p.GetString(), hfs);
            GPathName fromHFS;
            fromHFS.SetFromHFS(hfs);
            ASSERT_EQ(fromHFS, p) << text;
            ++checked;
        }
    }
    // Without this check the test could pass on the six scratch files alone, when the system
    // folders are missing or cannot be read.
    EXPECT_GT(checked, 100);
}

}  // namespace

// The expected text has one accented letter where the C string has two bytes. They match only if
// the constructor reads those bytes as UTF-8, since one character per byte would give a longer
// text with a different name.
TEST(GPathNameTest, CStringPathsAreReadAsUTF8) {
    const GPathName path("/tmp/jos\xC3\xA9.pdf");
    GBuffer units;
    EXPECT_EQ(path.GetString().ConvertTo(units, GUnicodeEncoding::Instance()), 1);
    const GString unicode(units, GUnicodeEncoding::Instance());
    EXPECT_EQ(unicode, GString(u8"/tmp/jos\u00e9.pdf", GUTF8Encoding::Instance()));
    EXPECT_EQ(path.GetExtension(), GString("pdf"));
}

TEST(GPathName, SameOrInsideStopsAtAFolderBoundary) {
    // The static form keeps the same boundary as IsWithin: /a/bc shares its first four characters
    // with /a/b and is still outside. The folder /a/b/ works like /a/b because the constructor
    // removes the trailing slash, while the root keeps its own and contains /x/y.
    const struct {
        const char* path;
        const char* folder;
        bool inside;
    } rows[] = {{"/a/b", "/a/b", true},   {"/a/b/c", "/a/b", true}, {"/a/b/c/d", "/a/b/", true},
                {"/a/bc", "/a/b", false}, {"/a", "/a/b", false},    {"/A/b/c", "/a/b", false},
                {"/x/y", "/", true}};
    for (const auto& row : rows) {
        EXPECT_EQ(GPathName::IsSameOrInside(GPathName(GString(row.path)), GPathName(GString(row.folder))), row.inside)
            << row.path << " in " << row.folder;
    }
}
