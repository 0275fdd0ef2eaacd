// The OPI record over dictionaries made in memory: which versions are read,
// the typed and exact-name rules, the platform order of file
// specifications, short arrays, and the copy-on-write of file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GOOpiInfo.h"
#include "GOVDocumentTestSupport.h"

namespace {

// Checks how a GOOpiInfo record is filled from OPI dictionaries and how file names are written
// back into them. The fixture's helpers build direct objects in the test document, Opi wraps them
// as version dictionaries, and Read turns the result into fields that the tests compare. The file
// name tests also call GetFileName, SetFileName and WriteFileNames, and prove a write by reading
// the dictionaries again. Dictionary handles share their contents, so a change made through one
// handle shows through the others; the last two tests depend on this.
class GOOpiInfoTest : public govdoctest::DocumentTest {
protected:
    GADict Dict() { return GADict(Doc(), kGADirect); }
    GAString Str(const char* text) { return GAString(Doc(), GBuffer(text), kGADirect); }
    GAName Name(const char* text) { return GAName(Doc(), GBuffer(text), kGADirect); }
    GAArray Numbers(const std::vector<double>& values) {
        GAArray array(Doc(), kGADirect);
        for (double value : values) array.Append(GANumber(Doc(), value, kGADirect));
        return array;
    }
    // An OPI dictionary with the given version dictionaries (invalid ones
    // left out).
    GADict Opi(const GADict& v13, const GADict& v20) {
        GADict opi = Dict();
        // A default-made GADict is invalid and means that the version is absent, while Dict() is
        // valid though empty and so gets its key. Swapping one for the other changes what a test
        // covers.
        if (v13.IsValid()) opi.Put(GName("1.3"), v13);
        if (v20.IsValid()) opi.Put(GName("2.0"), v20);
        return opi;
    }
    GADict Spec(std::initializer_list<std::pair<const char*, const char*>> entries) {
        // An empty list gives a valid dictionary without entries, which the platform test uses for
        // a specification that names no file.
        GADict spec = Dict();
        for (const auto& [key, value] : entries) spec.Put(GName(key), Str(value));
        return spec;
    }
    static std::string Bytes(const GBuffer& bytes) { return GBufferToStdString(bytes); }
};

TEST_F(GOOpiInfoTest, VersionsFollowTheVersionDictionaries) {
    struct Case {
        bool v13, v20;
        int32_t versions;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    // The expected value is a sum of bits, 1 for a 1.3 dictionary and 2 for a 2.0 one, so both
    // together give 3. Empty version dictionaries count as well.
    for (const Case& c : cases) {
        GOOpiInfo info;
        info.tint = 7;
        info.Read(Opi(c.v13 ? Dict() : GADict(), c.v20 ? Dict() : GADict()));
        EXPECT_EQ(info.versions, c.versions) << c.v13 << c.v20;
        EXPECT_EQ(info.tint, 7);  // fields not mentioned keep their values
    }
    // A version entry that is no dictionary is not read.
    GADict opi = Dict();
    opi.Put(GName("1.3"), Str("not a dictionary"));
    GOOpiInfo info;
    info.Read(opi);
    EXPECT_EQ(info.versions, 0);
}

TEST_F(GOOpiInfoTest, ReadsEveryFieldOfBothVersions) {
    GADict v13 = Dict();
    v13.Put(GName("F"), Str("Disk:pic.tif"));
    v13.Put(GName("CropRect"), Numbers({1, 2, 3.7, 4}));
    v13.Put(GName("Position"), Numbers({0, 10, 20, 10, 20, 0, 0, 0}));
    v13.Put(GName("Size"), Numbers({100, 200}));
    // Color takes five elements: four numbers, then the colour's name as a string. The four
    // numbers alone are refused, as the test of short arrays shows.
    GAArray color = Numbers({0.1, 0.2, 0.3, 0.4});
    color.Append(Str("Gold"));
    v13.Put(GName("Color"), color);
    v13.Put(GName("ColorType"), Name("Separation"));
    v13.Put(GName("Comments"), Str("made by ScitexAPR here"));
    v13.Put(GName("CropFixed"), Numbers({0.5, 1.5, 2.5, 3.5}));
    v13.Put(GName("ImageType"), Numbers({4, 8}));
    v13.Put(GName("Overprint"), GABool(Doc(), true, kGADirect));
    v13.Put(GName("Resolution"), Numbers({300, 150}));
    v13.Put(GName("Tint"), GANumber(Doc(), 0.75, kGADirect));
    v13.Put(GName("Transparency"), GABool(Doc(), false, kGADirect));
    GADict v20 = Dict();
    // The 2.0 file is given as a specification dictionary and the 1.3 file as a plain string, so
    // one Read covers both forms.
    v20.Put(GName("F"), Spec({{"Unix", "/scans/pic.tif"}}));
    v20.Put(GName("Size"), Numbers({300, 400}));
    v20.Put(GName("CropRect"), Numbers({5, 6, 7, 8}));
    v20.Put(GName("IncludedImageDimensions"), Numbers({30, 40}));
    v20.Put(GName("IncludedImageQuality"), GANumber(Doc(), 2.9, kGADirect));
    v20.Put(GName("Inks"), Name("registration"));
    v20.Put(GName("MainImage"), Str("main"));
    v20.Put(GName("Overprint"), GABool(Doc(), true, kGADirect));

    GOOpiInfo info;
    info.Read(Opi(v13, v20));
    EXPECT_EQ(info.versions, 3);
    EXPECT_EQ(Bytes(info.file13), "Disk:pic.tif");
    // The 3.7 put into CropRect comes back as 3: the 1.3 rectangle is kept in integers and the
    // fraction is cut off, not rounded.
    EXPECT_EQ(std::vector<int32_t>(info.cropRect13, info.cropRect13 + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<double>(info.position, info.position + 8), (std::vector<double>{0, 10, 20, 10, 20, 0, 0, 0}));
    // The 1.3 pixel size and the 2.0 proxy size are kept apart.
    EXPECT_EQ(info.size[0], 100);
    EXPECT_EQ(info.size[1], 200);
    EXPECT_TRUE(info.hasProxySize);
    EXPECT_EQ(info.proxySize[0], 300);
    EXPECT_EQ(info.proxySize[1], 400);
    EXPECT_EQ(std::vector<double>(info.color, info.color + 4), (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(Bytes(info.colorName), "Gold");
    EXPECT_EQ(info.colorType, GOOpiInfo::kColorSeparation);
    // The comment text is "made by ScitexAPR here", so the flag needs the word only somewhere
    // inside the comment.
    EXPECT_TRUE(info.automaticPictureReplacement);
    EXPECT_EQ(info.cropFixed[3], 3.5);
    EXPECT_EQ(info.samplesPerPixel, 4);
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_TRUE(info.overprint13);
    EXPECT_EQ(info.resolution[1], 150);
    EXPECT_EQ(info.tint, 0.75);
    EXPECT_EQ(info.transparency, 0);
    EXPECT_EQ(Bytes(info.file20), "/scans/pic.tif");
    EXPECT_EQ(std::vector<double>(info.cropRect20, info.cropRect20 + 4), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(info.includedImageWidth, 30);
    EXPECT_EQ(info.includedImageHeight, 40);
    // 2.9 is cut to 2, where rounding would give 3.
    EXPECT_EQ(info.includedImageQuality, 2);
    EXPECT_EQ(info.inks, GOOpiInfo::kInksRegistration);
    EXPECT_EQ(Bytes(info.mainImage), "main");
    EXPECT_TRUE(info.overprint20);
}

TEST_F(GOOpiInfoTest, NamesAndCommentsCompareExactly) {
    struct Case {
        const char* colorType;
        const char* comments;
        const char* inks;  // null: an array of inks
        int32_t wantColorType;
        bool wantAPR;
        int32_t wantInks;
    } cases[] = {
        {"Spot", "ScitexAPR", "full_color", 1, true, 1},
        {"spot", "xxScitexAPRyy", "registration", 0, true, 2},
        {"Process", "scitexapr", "Full_Color", 2, false, 0},
        {"Other", "", nullptr, 0, false, 3},
    };
    for (const Case& c : cases) {
        GADict v13 = Dict(), v20 = Dict();
        v13.Put(GName("ColorType"), Name(c.colorType));
        v13.Put(GName("Comments"), Str(c.comments));
        if (c.inks)
            v20.Put(GName("Inks"), Name(c.inks));
        else
            v20.Put(GName("Inks"), Numbers({1}));
        // The wanted numbers are the record's codes. Spot is 1 and Process 2; full_color is 1,
        // registration 2 and an array 3. A name in another case, such as "spot" or "Full_Color",
        // gives 0 just as an unknown name does. The array here holds a number and no ink name, yet
        // still counts as a list.
        GOOpiInfo info;
        info.Read(Opi(v13, v20));
        EXPECT_EQ(info.colorType, c.wantColorType) << c.colorType;
        EXPECT_EQ(info.automaticPictureReplacement, c.wantAPR) << c.comments;
        EXPECT_EQ(info.inks, c.wantInks) << (c.inks ? c.inks : "array");
    }
}

TEST_F(GOOpiInfoTest, ReadingAVersionResetsItsFlags) {
    GOOpiInfo info;
    // These four fields start out set, so the zeros and falses expected below can only come from
    // Read.
    info.colorType = GOOpiInfo::kColorSpot;
    info.overprint13 = true;
    info.inks = GOOpiInfo::kInksList;
    info.overprint20 = true;
    GADict v13 = Dict();
    v13.Put(GName("ColorType"), Str("Spot"));  // a string, not a name
    // The 2.0 dictionary is empty rather than left out, so that version is read and its two flags
    // are cleared although no entry mentions them.
    info.Read(Opi(v13, Dict()));
    EXPECT_EQ(info.colorType, 0);
    EXPECT_FALSE(info.overprint13);
    EXPECT_EQ(info.inks, 0);
    EXPECT_FALSE(info.overprint20);
}

TEST_F(GOOpiInfoTest, ShortOrMistypedArraysRaiseTheWrongTypeException) {
    struct Case {
        const char* version;
        const char* key;
        std::vector<double> numbers;
    } cases[] = {{"1.3", "Position", {1, 2, 3}},          {"1.3", "CropRect", {1, 2, 3}},
                 {"1.3", "Color", {0, 0, 0, 0}},          {"1.3", "ImageType", {1}},
                 {"2.0", "IncludedImageDimensions", {}}, {"2.0", "Size", {5}}};
    for (const Case& c : cases) {
        GADict version = Dict();
        version.Put(GName(c.key), Numbers(c.numbers));
        // Only the version under test goes into the OPI dictionary, so the exception must come
        // from reading that one array.
        const bool is13 = std::string(c.version) == "1.3";
        GOOpiInfo info;
        EXPECT_THROW(info.Read(Opi(is13 ? version : GADict(), is13 ? GADict() : version)), GAExWrongObjectType)
            << c.key;
    }
    GADict v13 = Dict();
    GAArray mixed = Numbers({1});
    // This array has the right length, but its second element is the string "2", which is not
    // converted to a number.
    mixed.Append(Str("2"));
    v13.Put(GName("Size"), mixed);
    GOOpiInfo info;
    EXPECT_THROW(info.Read(Opi(v13, GADict())), GAExWrongObjectType);
}

TEST_F(GOOpiInfoTest, FileNamesFollowThePlatformOrder) {
    struct Case {
        int32_t platform;
        std::initializer_list<std::pair<const char*, const char*>> entries;
        const char* want;
    } cases[] = {
        {kGPlatformWindows, {{"Unix", "u"}, {"Mac", "m"}}, "m"},
        {kGPlatformWindows, {{"Unix", "u"}, {"Mac", "m"}, {"DOS", "d"}}, "d"},
        {kGPlatformMac, {{"Unix", "u"}, {"Mac", "m"}, {"DOS", "d"}}, "m"},
        {kGPlatformMac, {{"Unix", "u"}, {"DOS", "d"}}, "d"},
        {kGPlatformUnix, {{"Unix", "u"}, {"Mac", "m"}, {"DOS", "d"}}, "u"},
        {kGPlatformUnix, {{"Mac", "m"}, {"DOS", "d"}}, "m"},
        {kGPlatformUnix, {{"DOS", "d"}, {"F", "f"}}, "f"},
        {kGPlatformUnix, {}, "unchanged"},
    };
    for (const Case& c : cases) {
        // The preset text shows that a specification without a usable entry leaves the output as
        // it was, rather than emptying it.
        GBuffer out("unchanged");
        // Windows takes DOS, then Mac, before Unix; Mac takes Mac, then DOS, before Unix. Unix
        // takes Unix first, prefers Mac to DOS, and also prefers F to DOS: {DOS d, F f} gives "f".
        GOOpiInfo::GetFileName(Spec(c.entries), out, c.platform);
        EXPECT_EQ(Bytes(out), c.want) << c.platform;
    }
    // The next call names no platform and expects the Unix entry, so it holds only where the
    // running platform is Unix.
    EXPECT_EQ(GGetRunningPlatform(), kGPlatformUnix);
    GBuffer out;
    GOOpiInfo::GetFileName(Spec({{"Mac", "m"}, {"Unix", "u"}, {"DOS", "d"}}), out);
    EXPECT_EQ(Bytes(out), "u");
    // A plain string is taken as the name itself, with no choice by platform.
    GOOpiInfo::GetFileName(Str("plain"), out);
    EXPECT_EQ(Bytes(out), "plain");
}

TEST_F(GOOpiInfoTest, SetFileNameReplacesTheEntryItWouldRead) {
    GADict plain = Dict();
    plain.Put(GName("F"), Str("old"));
    GOOpiInfo::SetFileName(plain, GBuffer("new"));
    GBuffer out;
    GOOpiInfo info;
    GAObject file;
    // The entry is fetched anew after the write, so the check sees what the dictionary now holds.
    plain.Get(file, GName("F"));
    GOOpiInfo::GetFileName(file, out);
    EXPECT_EQ(Bytes(out), "new");

    GADict withSpec = Dict();
    const GADict spec = Spec({{"Mac", "m"}, {"DOS", "d"}});
    withSpec.Put(GName("F"), spec);
    GOOpiInfo::SetFileName(withSpec, GBuffer("new"), kGPlatformWindows);
    GAObject value;
    // Windows would read DOS here, so that entry alone is replaced and Mac keeps "m". The change
    // is visible through spec because withSpec refers to the same dictionary.
    spec.Get(value, GName("DOS"));
    GAString(value).GetBytes(out);
    EXPECT_EQ(Bytes(out), "new");
    spec.Get(value, GName("Mac"));
    GAString(value).GetBytes(out);
    EXPECT_EQ(Bytes(out), "m");

    GADict noFile = Dict();
    // Without an F entry there is nothing to replace, and none is added.
    GOOpiInfo::SetFileName(noFile, GBuffer("new"));
    EXPECT_FALSE(noFile.Has(GName("F")));
}

TEST_F(GOOpiInfoTest, WriteFileNamesReplacesVersionDictionariesByCopies) {
    GADict v13 = Dict();
    v13.Put(GName("F"), Str("old13"));
    v13.Put(GName("Size"), Numbers({1, 2}));
    GADict v20 = Dict();
    v20.Put(GName("F"), Spec({{"Unix", "old20"}}));
    const GADict opi = Opi(v13, v20);
    GOOpiInfo info;
    info.Read(opi);
    info.file13 = GBuffer("new13");
    info.file20 = GBuffer("new20");
    // The handle is const, but the dictionary behind it changes: its version entries now point to
    // copies carrying the new names.
    info.WriteFileNames(opi);

    GOOpiInfo reread;
    reread.Read(opi);
    EXPECT_EQ(Bytes(reread.file13), "new13");
    EXPECT_EQ(Bytes(reread.file20), "new20");
    EXPECT_EQ(reread.size[1], 2);  // the rest of the copy is the old dictionary
    // The old dictionaries are untouched.
    GOOpiInfo old;
    // v13 and v20 still refer to the dictionaries from before the write. The 2.0 name lies one
    // level deeper, inside its specification, so a copy that shared that inner dictionary would
    // turn "old20" into "new20" here.
    old.Read(Opi(v13, v20));
    EXPECT_EQ(Bytes(old.file13), "old13");
    EXPECT_EQ(Bytes(old.file20), "old20");
    GAObject now;
    opi.Get(now, GName("1.3"));
    // Compares object identity, not contents: the 1.3 entry must be a different object from v13.
    EXPECT_FALSE(now.GetObjectImp() == v13.GetObjectImp());
}

}  // namespace
