// URLs of locations: parsing and making the text, conversion to and from
// local FileSpecs, relative URLs and their resolution.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "FileSpecURL.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::FileSpecURL;
using KvelSys::Core::uni16string;

namespace {

std::string URLText(const FileSpecURL& url) {
    std::string text;
    url.GetPath(text);
    return text;
}

// Gives the segments in their unescaped form, so a test can compare them apart from the escaping
// that URLText shows.
std::vector<uni16string> Segments(const FileSpecURL& url) {
    std::vector<uni16string> out;
    for (int32_t i = 0; i < url.GetSegmentCount(); ++i) out.push_back(url.GetSegment(i));
    return out;
}

FileSpec URLSpec(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

}  // namespace

TEST(FileSpecURLTest, ParsesAndMakesText) {
    struct Case {
        std::string text;
        bool relative;
        bool folder;
        std::string scheme;
        uni16string host;
        std::vector<uni16string> segments;
        std::string made;
    };
    // Segments are held unescaped and escaped again when the text is made, so the text need not
    // come back as given: the drive colon returns as "%3a", and "%%" is read as one percent sign
    // and written "%25". A "." step is dropped, but ".." stays a segment until the URL is
    // resolved. With a single slash, "file:/a" is relative and has no scheme.
    const std::vector<Case> cases = {
        {"file:///C:/a%20b/c.pdf", false, false, "file", u"", {u"C:", u"a b", u"c.pdf"}, "file:///C%3a/a%20b/c.pdf"},
        {"/dir/a%20b.pdf", false, false, "file", u"", {u"dir", u"a b.pdf"}, "file:///dir/a%20b.pdf"},
        {"file:///x%2dy%5fz", false, false, "file", u"", {u"x-y_z"}, "file:///x%2dy%5fz"},
        {"file:///a%%b", false, false, "file", u"", {u"a%b"}, "file:///a%25b"},
        {"SMB://srv/share/", false, true, "smb", u"srv", {u"share"}, "smb://srv/share/"},
        {"file:/a", true, false, "", u"", {u"a"}, "a"},
        {"a/./b/../c", true, false, "file", u"", {u"a", u"b", u"..", u"c"}, "a/b/../c"},
        {"./", true, true, "file", u"", {}, "./"},
        {"file:///", false, true, "file", u"", {}, ""},
        {"file:///%c3%a9t%c3%a9/", false, true, "file", u"", {u"\u00e9t\u00e9"}, "file:///%c3%a9t%c3%a9/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FileSpecURL url(c.text);
        EXPECT_EQ(url.IsRelative(), c.relative);
        EXPECT_EQ(url.IsFolder(), c.folder);
        EXPECT_EQ(url.GetScheme(), c.scheme);
        EXPECT_TRUE(url.GetHost() == c.host);
        EXPECT_TRUE(Segments(url) == c.segments);
        EXPECT_EQ(URLText(url), c.made);
        EXPECT_EQ(url.IsSet(), c.relative || !c.segments.empty());
    }
    // Decomposed text is kept precomposed.
    EXPECT_TRUE(FileSpecURL("file:///e%cc%81").GetSegment(0) == u"\u00e9");
}

TEST(FileSpecURLTest, NameAndFolderOperations) {
    FileSpecURL url("file:///a/b/");
    uni16string none;
    EXPECT_FALSE(url.GetName(none));
    // Giving a name turns the folder URL into a file URL; the folders before it stay.
    url.SetName(uni16string(u"n.pdf"));
    EXPECT_EQ(URLText(url), "file:///a/b/n.pdf");
    uni16string name, folder;
    EXPECT_TRUE(url.GetName(name));
    EXPECT_TRUE(name == u"n.pdf");
    EXPECT_TRUE(url.GetFolderName(folder));
    EXPECT_TRUE(folder == u"b");
    // On a file URL the new folder goes in before the name, so "n.pdf" moves along into "c", and
    // MoveUp takes it back.
    EXPECT_TRUE(url.MoveDown(uni16string(u"c"), false));
    EXPECT_EQ(URLText(url), "file:///a/b/c/n.pdf");
    EXPECT_TRUE(url.MoveUp());
    EXPECT_EQ(URLText(url), "file:///a/b/n.pdf");
    // The relative path is joined to the folder, so the name "n.pdf" is dropped. The trailing
    // slash makes the result a folder URL.
    EXPECT_TRUE(url.AppendRelativePath("x/y/", false));
    EXPECT_EQ(URLText(url), "file:///a/b/x/y/");
    // A path starting with a slash is refused and leaves the URL as it was, which the text checked
    // below confirms.
    EXPECT_FALSE(url.AppendRelativePath("/abs", false));
    EXPECT_TRUE(url.SetToFolder());
    url.ClearName();
    EXPECT_EQ(URLText(url), "file:///a/b/x/y/");
    FileSpecURL relative("a/b");
    EXPECT_FALSE(relative.SetScheme("smb"));
    EXPECT_TRUE(relative.SetScheme(""));
}

TEST(FileSpecURLTest, RelativeToAndResolvedAgainst) {
    FileSpecURL url("file:///C:/x/y/f.pdf");
    // The base counts up to its folder, so "g.pdf" plays no part. "C:" and "x" are shared, leaving
    // "z" gives one "..", and "y/f.pdf" follows. Resolving against the folder "C:/x/z/" reverses
    // this exactly.
    ASSERT_TRUE(url.MakeRelativeTo(FileSpecURL("file:///C:/x/z/g.pdf")));
    EXPECT_TRUE(url.IsRelative());
    EXPECT_TRUE(Segments(url) == (std::vector<uni16string>{u"..", u"y", u"f.pdf"}));
    EXPECT_EQ(URLText(url), "../y/f.pdf");
    ASSERT_TRUE(url.ResolveAgainst(FileSpecURL("file:///C:/x/z/")));
    EXPECT_EQ(URLText(url), "file:///C%3a/x/y/f.pdf");

    FileSpecURL other("file:///C:/x/y/f.pdf");
    // The first segments differ, so no relative form exists between the two drives, and the failed
    // call unsets the URL.
    EXPECT_FALSE(other.MakeRelativeTo(FileSpecURL("file:///D:/x/g.pdf")));
    EXPECT_FALSE(other.IsSet());

    // Three steps up from a base of two folders would pass the root. The call fails and clears the
    // URL instead of stopping at the root.
    FileSpecURL up("../../../f.pdf");
    EXPECT_FALSE(up.ResolveAgainst(FileSpecURL("file:///a/b/")));
    EXPECT_FALSE(up.IsSet());
    EXPECT_EQ(URLText(up), "");
    FileSpecURL againstFile("../f.pdf");
    // The base must be a folder URL. Without its final slash "b" is a file name, and the call is
    // refused even though a single step up would be possible.
    EXPECT_FALSE(againstFile.ResolveAgainst(FileSpecURL("file:///a/b")));
}

TEST(FileSpecURLTest, MapsFromALocalRoot) {
    ovtest::ScratchDir dir;
    // The folders must exist beforehand: "jobs" is recognized as a folder only when it is on disk,
    // and a specification for "a.pdf" is set only if its parent is there. The file itself is never
    // made.
    ASSERT_EQ(::mkdir(dir.File("jobs").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("jobs/in").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("other").c_str(), 0700), 0);
    FileSpecURL url;
    // The path below the local root, "in/a.pdf", is carried over to the URL root.
    ASSERT_TRUE(url.MapFromLocalRoot(URLSpec(dir.File("jobs/in/a.pdf")), URLSpec(dir.File("jobs")),
                                     FileSpecURL("smb://host/Jobs/")));
    EXPECT_EQ(URLText(url), "smb://host/Jobs/in/a.pdf");
    // A file outside the root climbs above the URL root: refused.
    EXPECT_FALSE(url.MapFromLocalRoot(URLSpec(dir.File("other/a.pdf")), URLSpec(dir.File("jobs")),
                                      FileSpecURL("smb://host/Jobs/")));
    EXPECT_FALSE(url.IsSet());
    // A file URL root is refused.
    EXPECT_FALSE(url.MapFromLocalRoot(URLSpec(dir.File("jobs/in/a.pdf")), URLSpec(dir.File("jobs")),
                                      FileSpecURL("smb://host/Jobs")));
}

TEST(FileSpecURLTest, LocalPathsAndShares) {
    ovtest::ScratchDir dir;
    FileSpecURL url;
    ASSERT_TRUE(url.FromFileSpec(URLSpec(dir.File("a b.pdf"))));
    EXPECT_EQ(url.GetScheme(), "file");
    FileSpec back;
    ASSERT_TRUE(url.ToFileSpec(back, false));
    EXPECT_EQ(std::string(back.GetFullPathUtf8()), dir.File("a b.pdf"));
    // A folder URL ends in "/"; a file URL naming an existing folder gives it.
    ASSERT_TRUE(url.FromFileSpec(URLSpec(dir.Path() + "/")));
    EXPECT_TRUE(url.IsFolder());
    EXPECT_EQ(URLText(url).back(), '/');
    // No drives and no foreign shares; a missing folder without creation fails.
    for (const char* text : {"file:///C:/x.pdf", "smb://elsewhere.invalid/share/x.pdf", "file:///%2f..%2fetc/x"}) {
        SCOPED_TRACE(text);
        // The target starts out set, so the check after the call shows that a failed conversion
        // unsets it.
        FileSpec spec(uni16string(u"/tmp"));
        EXPECT_FALSE(FileSpecURL(text).ToFileSpec(spec, false));
        EXPECT_FALSE(spec.IsSet());
    }
    FileSpecURL missing("file://" + dir.File("no/such/x.pdf"));
    // This has to run before the call that creates folders, since that one makes "no/such" and the
    // conversion would then succeed without the flag.
    EXPECT_FALSE(missing.ToFileSpec(back, false));
    EXPECT_TRUE(missing.ToFileSpec(back, true));
    EXPECT_EQ(std::string(back.GetFullPathUtf8()), dir.File("no/such/x.pdf"));
}

// Random POSIX paths survive the URL, its text and the way back unchanged.
TEST(FileSpecURLTest, RandomPathsRoundTrip) {
    ovtest::ScratchDir dir;
    // The alphabet mixes characters that have a meaning in URLs, such as "%", "#" and "@", with
    // letters of two and three UTF-8 bytes. Each is a single UTF-16 unit, so picking units at
    // random cannot split a surrogate pair. The accented letter is precomposed, because parsing
    // would change a decomposed one.
    const std::u16string alphabet = u"abcXYZ019 -_.%#&+=@!~'(),;[]{}$\u00e9\u00df\u4e2d\u0416";
    // The fixed seed gives the same paths on each run, so a failure can be repeated.
    std::mt19937 random(20261229);
    for (int n = 0; n < 1000; ++n) {
        uni16string path;
        // Each path in a folder of its own, so that no file name meets a folder.
        const std::string own = dir.File(std::to_string(n));
        ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
        KvelSys::Core::Utf8ToUni16String(own, path);
        const int depth = 1 + static_cast<int>(random() % 3);
        for (int level = 0; level < depth; ++level) {
            uni16string name;
            const int length = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < length; ++k) name.push_back(alphabet[random() % alphabet.size()]);
            // A name made only of dots could be "." or "..", which parsing treats as a step and
            // not as a name. The prefix turns ".." into "d..".
            if (name.find_first_not_of(u'.') == uni16string::npos) name = u"d" + name;
            path += u"/" + name;
            // Every folder on the way exists, as a file specification needs.
            if (level + 1 < depth) ::mkdir(KvelSys::Core::Uni16ToUtf8String(path).c_str(), 0700);
        }
        SCOPED_TRACE(KvelSys::Core::Uni16ToUtf8String(path));
        FileSpecURL url;
        ASSERT_TRUE(url.FromFileSpec(FileSpec(path)));
        // Parsing the generated text again tests the escaping itself; converting url straight back
        // would skip it.
        const FileSpecURL parsed(URLText(url));
        EXPECT_TRUE(parsed == url);
        FileSpec back;
        ASSERT_TRUE(parsed.ToFileSpec(back, true));
        EXPECT_TRUE(uni16string(back.GetFullPath()) == path);
    }
}
