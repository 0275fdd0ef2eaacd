// Image XObject resources: the entries of the image dictionary read and
// written, the three kinds of mask, the colour space and depth that JPEG
// 2000 data declare in their own header (JP2 files made by opj_compress),
// the failures of each operation with its own message.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GABool.h"
#include "GAJPXDecodeStream.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOFunctionTestSupport.h"
#include "GOICCSpace.h"
#include "GOImageResource.h"
#include "GInStream.h"
#include "GOObjectFactory.h"
#include "GOUniformColorSpace.h"
#include "GName.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// The fixture builds images over streams of the document fDoc. fResources keeps a reference to
// each image made by Resource, so the raw pointers that the tests work with stay valid until the
// fixture is destroyed, even when the vector grows.
class GOImageResourceTest : public gocolortest::ColorTest {
protected:
    // The default data are four zero bytes, which matter little to tests that look at the
    // dictionary alone. Pass encoded as true when the bytes already have the form that the Filter
    // entry names, as JPXImage does with a whole JP2 file.
    GOImageResource* Resource(std::initializer_list<std::pair<const char*, GAObject>> entries,
                              const std::string& data = std::string(4, '\0'), bool encoded = false) {
        const GTable<GAFilter> none;
        const GAStream stream(fDoc, Dict(entries, kGADirect),
                              GBuffer(data.data(), static_cast<int32_t>(data.size())), none, encoded ? 1 : 0);
        fResources.emplace_back(new GOImageResource(stream));
        return fResources.back().Get();
    }
    // The handle refers to the image's own dictionary, so a test can look past the getters and
    // tell a removed entry from one that is merely hidden.
    GADict DictOf(GOImageResource* resource) {
        GADict dict;
        resource->GetStream().GetDict(dict);
        return dict;
    }
    GAStream Stream(const char* subtype = "Image") {
        const GTable<GAFilter> none;
        return GAStream(fDoc, Dict({{"Subtype", Name(subtype)}, {"Width", Num(1)}, {"Height", Num(1)}}),
                        GBuffer("x"), none, 0);
    }
    // A JP2 file that opj_compress makes of a PNM image; empty when it cannot.
    static std::string JP2Of(const std::string& pnm, const char* suffix) {
        ovtest::ScratchDir dir;
        const std::string in = dir.File(std::string("in.") + suffix);
        const std::string out = dir.File("out.jp2");
        // The stream is a temporary, closed at the end of this statement, so the file is
        // completely written before the tool opens it.
        std::ofstream(in, std::ios::binary) << pnm;
        // One resolution means that no wavelet decomposition takes place, which suits images of 4
        // by 2 and 2 by 1 pixels.
        if (ovtest::RunTool({"opj_compress", "-i", in, "-o", out, "-n", "1"}) != 0) return std::string();
        return ovtest::ReadFileBytes(out);
    }
    // The file with the enumerated colour space of its colour box replaced.
    static std::string WithEnumeratedSpace(std::string jp2, uint8_t code) {
        // After the four letters of the box type come three single bytes (method, precedence,
        // approximation) and then the code as four bytes, high byte first. Its low byte is thus at
        // offset 4 + 3 + 3 = 10, and replacing that one byte turns 16 into 12, 14 or 18. This
        // holds for codes below 256 in a box that uses the enumerated method. A missing or cut box
        // gives an empty string.
        const size_t at = jp2.find("colr");
        if (at == std::string::npos || at + 11 >= jp2.size()) return std::string();
        jp2[at + 4 + 3 + 3] = static_cast<char>(code);
        return jp2;
    }
    // There is no ColorSpace or BitsPerComponent entry, so both answers have to come from the JP2
    // header. The size entries say 4 by 2 for RGB data of 2 by 1 as well; the tests compare no
    // size with them.
    GOImageResource* JPXImage(const std::string& jp2) {
        return Resource({{"Width", Num(4)}, {"Height", Num(2)}, {"Filter", Name("JPXDecode")}}, jp2, true);
    }

    std::vector<GSharedObject<GOImageResource>> fResources;
};

TEST_F(GOImageResourceTest, ReadsAndWritesTheEntriesOfTheDictionary) {
    GOImageResource* image = Resource({{"Width", Num(10)}, {"Height", Num(3)}, {"BitsPerComponent", Num(8)},
                                       {"ColorSpace", Name("DeviceRGB")}, {"Interpolate", GABool(fDoc, true, kGADirect)}});
    int32_t w = 0, h = 0;
    image->GetSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 3);
    image->SetSize(7, 9);
    image->GetSize(w, h);
    // Both numbers are checked at once: 7 * 100 + 9 = 709.
    EXPECT_EQ(w * 100 + h, 709);
    EXPECT_EQ(image->GetBitsPerComponent(), 8);
    image->SetBitsPerComponent(4);
    EXPECT_EQ(image->GetBitsPerComponent(), 4);
    // The pointers are compared, not just the types: a device space named in the dictionary is the
    // one shared object of the factory.
    EXPECT_EQ(image->GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceRGBSpace());
    EXPECT_FALSE(image->IsJPXGrey17());
    EXPECT_TRUE(image->GetInterpolate());
    image->SetInterpolate(false);
    EXPECT_FALSE(image->GetInterpolate());
    EXPECT_TRUE(image->IsUnmasked());
    EXPECT_EQ(image->GetTypeSet(), GOImageResource::ClassTypeSet());
    EXPECT_TRUE(image->GetTypeSet().Intersects(GOTypeSet(43)));
}

TEST_F(GOImageResourceTest, DecodeAndIntentAreRemovedByEmptyValues) {
    GOImageResource* image = Resource({{"Decode", Numbers({1, 0})}, {"Intent", Name("Perceptual")}});
    GTable<double> decode;
    image->GetDecode(decode);
    ASSERT_EQ(decode.Count(), 2);
    EXPECT_EQ(decode[0], 1.0);
    image->SetDecode(GTable<double>());
    // The table still holds the two numbers read before, so an empty result also shows that
    // GetDecode clears its output when the entry is absent.
    image->GetDecode(decode);
    EXPECT_TRUE(decode.IsEmpty());
    EXPECT_FALSE(DictOf(image).Has(GName("Decode")));
    ASSERT_NE(image->GetIntent(), nullptr);
    EXPECT_EQ(*image->GetIntent(), GBuffer("Perceptual"));
    image->SetIntent(GBuffer("Saturation"));
    EXPECT_EQ(*image->GetIntent(), GBuffer("Saturation"));
    // An empty buffer takes the entry out instead of storing an empty name, and the getter then
    // answers with a null pointer.
    image->SetIntent(GBuffer());
    EXPECT_EQ(image->GetIntent(), nullptr);
    EXPECT_FALSE(DictOf(image).Has(GName("Intent")));
    Resource({{"Decode", Arr({Num(0), Name("x")})}});
    // The image made on the line above is reached through fResources.back(), so no other image may
    // be created in between. One name among the numbers is enough to make the whole array fail.
    EXPECT_EQ(gocolortest::ThrownId([&] { fResources.back()->GetDecode(decode); }), 1116015);
}

TEST_F(GOImageResourceTest, ASoftMaskHidesTheMaskEntry) {
    const GAStream smask = Stream();
    // Both entries are present, and the array in Mask would be a colour key by itself. SMask takes
    // precedence, so the queries about the other two kinds answer false.
    GOImageResource* image = Resource({{"SMask", smask}, {"Mask", Numbers({1, 2})}});
    EXPECT_TRUE(image->HasSoftMask());
    EXPECT_FALSE(image->HasColorKeyMask());
    EXPECT_FALSE(image->HasStencilMask());
    GTable<int32_t> key;
    // The stray 9 proves that the output is emptied even when the function returns false.
    key.Append(9);
    EXPECT_FALSE(image->GetColorKeyMask(key));
    EXPECT_TRUE(key.IsEmpty());
    GSharedObject<GOImageResource> mask;
    image->GetSoftMask(mask);
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->GetObject().IsSameObject(smask));
    // The holder still refers to the soft mask here; a getter that finds no mask has to reset it
    // to null.
    image->GetStencilMask(mask);
    EXPECT_FALSE(mask);
    EXPECT_FALSE(image->IsUnmasked());
}

TEST_F(GOImageResourceTest, MaskSettersReplaceEachOther) {
    GOImageResource* image = Resource({{"BitsPerComponent", Num(8)}, {"SMask", Stream()}});
    GTable<int32_t> key;
    // A colour key is a list of pairs of lowest and highest sample value, here 1 to 5 and 7 to 9,
    // all within the range of 8 bits.
    for (int32_t v : {1, 5, 7, 9}) key.Append(v);
    image->SetColorKeyMask(key);
    // SMask has to go when a colour key is set, as it would otherwise hide the new key from the
    // getter below.
    EXPECT_FALSE(DictOf(image).Has(GName("SMask")));
    GTable<int32_t> read;
    EXPECT_TRUE(image->GetColorKeyMask(read));
    EXPECT_EQ(read.Count(), 4);
    EXPECT_EQ(read[3], 9);
    GSharedObject<GOImageResource> stencil(new GOImageResource(Stream()));
    // The stencil goes into the same Mask entry that held the colour key array, so it replaces the
    // key. A soft mask has an entry of its own, and its setter must remove Mask explicitly.
    image->SetStencilMask(stencil.Get());
    EXPECT_TRUE(image->HasStencilMask());
    GSharedObject<GOImageResource> soft(new GOImageResource(Stream()));
    image->SetSoftMask(soft.Get());
    EXPECT_FALSE(DictOf(image).Has(GName("Mask")));
    EXPECT_TRUE(image->HasSoftMask());
    image->RemoveMasks();
    EXPECT_TRUE(image->IsUnmasked());
}

TEST_F(GOImageResourceTest, TheStencilFlagFollowsTheBitDepth) {
    GOImageResource* eight = Resource({{"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceGray")}, {"SMask", Stream()}});
    // At 8 bits the request is ignored without an error: the flag stays off and the soft mask is
    // kept. Callers have to set the depth to 1 first.
    eight->SetImageMask(true);
    EXPECT_FALSE(eight->IsImageMask());
    EXPECT_TRUE(DictOf(eight).Has(GName("SMask")));
    GOImageResource* one = Resource({{"BitsPerComponent", Num(1)}, {"ColorSpace", Name("DeviceGray")},
                                     {"SMask", Stream()}, {"Mask", Numbers({0, 0})}});
    // At 1 bit the flag is set, and the entries that a stencil may not have beside it are removed:
    // the colour space and both mask entries.
    one->SetImageMask(true);
    EXPECT_TRUE(one->IsImageMask());
    EXPECT_EQ(one->GetBitsPerComponent(), 1);
    for (const char* key : {"ColorSpace", "Mask", "SMask"}) EXPECT_FALSE(DictOf(one).Has(GName(key))) << key;
    // A stencil image takes no colour key, and keeps what it had.
    GOImageResource* stencil = Resource({{"ImageMask", GABool(fDoc, true, kGADirect)}, {"SMask", Stream()}});
    // The check comes before any change, which is why SMask is still there after the exception.
    EXPECT_EQ(gocolortest::ThrownId([&] { stencil->SetColorKeyMask(GTable<int32_t>()); }), 1116008);
    EXPECT_TRUE(DictOf(stencil).Has(GName("SMask")));
    // Switching the flag off has to leave an ordinary image, so a ColorSpace entry is needed
    // again; DeviceGray fits the single component of a stencil.
    one->SetImageMask(false);
    EXPECT_FALSE(one->IsImageMask());
    GAName space;
    DictOf(one).GetName(space, GName("ColorSpace"));
    EXPECT_TRUE(space.Equals("DeviceGray"));
}

TEST_F(GOImageResourceTest, FailuresCarryTheOperationsMessages) {
    // Width has the wrong type and the other entries are absent, so each getter fails for its own
    // reason and with its own message number.
    GOImageResource* bare = Resource({{"Width", Name("wide")}});
    EXPECT_EQ(gocolortest::ThrownId([&] {
                  int32_t w, h;
                  bare->GetSize(w, h);
              }),
              1116000);
    EXPECT_EQ(gocolortest::ThrownId([&] { bare->GetBitsPerComponent(); }), 1116017);
    // No colour space and no JPEG 2000 data: refused, and tried again.
    EXPECT_EQ(gocolortest::ThrownId([&] { bare->GetColorSpace(); }), 1116001);
    // A failed lookup must not be remembered as a result: the second call throws again instead of
    // returning a null space.
    EXPECT_EQ(gocolortest::ThrownId([&] { bare->GetColorSpace(); }), 1116001);
    GOImageResource* zero = Resource({{"BitsPerComponent", Num(0)}});
    // A depth of 0 is refused with the same message as a missing one.
    EXPECT_EQ(gocolortest::ThrownId([&] { zero->GetBitsPerComponent(); }), 1116017);
    GOImageResource* key = Resource({{"Mask", Arr({Num(1), Name("two")})}});
    GTable<int32_t> out;
    EXPECT_EQ(gocolortest::ThrownId([&] { key->GetColorKeyMask(out); }), 1116007);
    // Booleans of the wrong type are no failure.
    GOImageResource* odd = Resource({{"ImageMask", Num(1)}, {"Interpolate", Name("yes")}});
    EXPECT_FALSE(odd->IsImageMask());
    EXPECT_FALSE(odd->GetInterpolate());
}

TEST_F(GOImageResourceTest, SetColorSpaceStoresTheSpaceAndCachesIt) {
    GOImageResource* image = Resource({{"ColorSpace", Name("DeviceGray")}});
    GSharedObject<GOColorSpaceResource> lab(GOObjectFactory::GetInstance()->CreateDefaultLabSpace(fOther));
    // The Lab space was created in fOther while the image lives in fDoc. The getter hands back the
    // very object that was set, but the entry written to the dictionary must be a copy in fDoc,
    // since a PDF object cannot refer into another document. It is an array because Lab has
    // parameters, unlike the device spaces, which are plain names.
    image->SetColorSpace(lab.Get());
    EXPECT_EQ(image->GetColorSpace(), lab.Get());
    GAObject stored;
    DictOf(image).Get(stored, GName("ColorSpace"));
    EXPECT_EQ(stored.GetType(), kGAArray);
    EXPECT_TRUE(GAArray(stored).GetDoc().IsSameObject(fDoc));
}

TEST_F(GOImageResourceTest, AlternatesAreAddedInOrderAndFilteredForPrinting) {
    GOImageResource* image = Resource({});
    EXPECT_FALSE(image->HasAlternates(false));
    const GAStream first = Stream();
    GADict firstDict;
    first.GetDict(firstDict);
    // An alternate image may not have alternates itself, so AddAlternate strips this entry from
    // the stream passed in. firstDict refers to the same dictionary and shows the removal.
    firstDict.Put(GName("Alternates"), Arr({}));
    image->AddAlternate(first);
    EXPECT_FALSE(firstDict.Has(GName("Alternates")));
    image->AddAlternate(Stream());
    GAArray alternates;
    DictOf(image).GetArray(alternates, GName("Alternates"));
    EXPECT_EQ(alternates.GetCount(), 2);
    EXPECT_TRUE(image->HasAlternates(false));
    EXPECT_FALSE(image->HasAlternates(true));
    GADict second;
    // This is the entry of the Alternates array, not the dictionary of the image stream.
    // DefaultForPrinting belongs to the entry, and the printing filter looks for it there.
    alternates.GetDict(second, 1);
    second.Put(GName("DefaultForPrinting"), GABool(fDoc, true, kGADirect));
    EXPECT_TRUE(image->HasAlternates(true));
    GTable<GAStream> streams;
    image->GetAlternates(streams, false);
    ASSERT_EQ(streams.Count(), 2);
    EXPECT_TRUE(streams[0].IsSameObject(first));
    image->GetAlternates(streams, true);
    // The table held two streams before the call; a count of 1 shows that it is refilled and not
    // appended to.
    EXPECT_EQ(streams.Count(), 1);
    image->RemoveAlternates();
    EXPECT_FALSE(image->HasAlternates(false));
}

TEST_F(GOImageResourceTest, MatteIsReadOnlyWhenEveryElementIsANumber) {
    GOImageResource* image = Resource({{"Matte", Numbers({0.25, 0.5, 1})}});
    GOImageResource::MatteHolder matte;
    image->GetMatte(matte);
    ASSERT_NE(matte.value, nullptr);
    EXPECT_EQ(matte.value->GetComponents().Count(), 3);
    EXPECT_EQ(matte.value->GetComponents()[1], 0.5);
    GOImageResource* named = Resource({{"Matte", Arr({Num(1), Name("x"), Num(2)})}});
    // The holder still has the value of the first image. A single name among the numbers yields
    // null rather than an error, and the old value must not remain.
    named->GetMatte(matte);
    EXPECT_EQ(matte.value, nullptr);
    GTable<double> values;
    values.Append(0.75);
    named->SetMatte(GOColorNValue(values));
    named->GetMatte(matte);
    ASSERT_NE(matte.value, nullptr);
    EXPECT_EQ(matte.value->GetComponents()[0], 0.75);
}

TEST_F(GOImageResourceTest, OPIIsStoredAndRemoved) {
    GOImageResource* image = Resource({});
    GAObject opi;
    // A missing entry is reported as a null object, not as a failure. The same variable is reused
    // below, so the last call must also overwrite the dictionary it holds.
    image->GetOPI(opi);
    EXPECT_EQ(opi.GetType(), kGANull);
    image->SetOPI(Dict({{"2.0", Dict({})}}));
    image->GetOPI(opi);
    EXPECT_EQ(opi.GetType(), kGADict);
    image->RemoveOPI();
    image->GetOPI(opi);
    EXPECT_EQ(opi.GetType(), kGANull);
}

TEST_F(GOImageResourceTest, ACloneIsAnImageOverACopiedStreamWithEmptyCaches) {
    GOImageResource* image = Resource({{"ColorSpace", Name("DeviceGray")}, {"Intent", Name("Perceptual")}});
    // The original now has its space cached. The clone must find its own through the copied
    // dictionary in fOther and not take over the cached one.
    image->GetColorSpace();
    gocolortest::DeepResourceStrategy strategy(fOther);
    GSharedObject<GOResource> copy(static_cast<GOResource*>(image->Clone(strategy)));
    GOImageResource* clone = dynamic_cast<GOImageResource*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->GetObject().GetDoc().IsSameObject(fOther));
    EXPECT_EQ(clone->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    clone->SetIntent(GBuffer("Saturation"));
    EXPECT_EQ(*image->GetIntent(), GBuffer("Perceptual"));
}

TEST_F(GOImageResourceTest, JPEG2000DataDeclareTheirOwnColourSpaceAndDepth) {
    if (!ovtest::HaveTool("opj_compress")) GTEST_SKIP() << "opj_compress is not installed";
    // The length is given explicitly because the samples begin with a zero byte, at which a plain
    // C string would end. The header announces 4 by 2 samples, hence 8 bytes; the RGB image has 2
    // pixels of 3 bytes, hence 6.
    const std::string gray = JP2Of(std::string("P5\n4 2\n255\n") + std::string("\x00\x40\x80\xff\x10\x20\x30\x40", 8), "pgm");
    const std::string rgb = JP2Of(std::string("P6\n2 1\n255\n") + std::string("\x00\x40\x80\xff\x10\x20", 6), "ppm");
    ASSERT_FALSE(gray.empty());
    ASSERT_FALSE(rgb.empty());
    struct Case {
        const char* what;
        std::string data;
        int32_t type;
        int32_t components;
        bool grey17;
    };
    // The altered files still hold three components of RGB data. The CMYK case expects 4 all the
    // same, because the count belongs to the space that the header's code selects. Only code 17
    // sets the grey flag.
    const std::vector<Case> cases = {
        {"greyscale (17)", gray, GOColorSpaceResource::kCalGray, 1, true},
        {"sRGB (16)", rgb, GOColorSpaceResource::kICCBased, 3, false},
        {"CMYK (12)", WithEnumeratedSpace(rgb, 12), GOColorSpaceResource::kDeviceCMYK, 4, false},
        {"CIELab (14)", WithEnumeratedSpace(rgb, 14), GOColorSpaceResource::kLab, 3, false},
        // Its samples are delivered as the sRGB they stand for.
        {"sYCC (18)", WithEnumeratedSpace(rgb, 18), GOColorSpaceResource::kICCBased, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GOImageResource* image = JPXImage(c.data);
        EXPECT_EQ(image->GetBitsPerComponent(), 8);
        GOColorSpaceResource* space = image->GetColorSpace();
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->GetColorSpaceType(), c.type);
        // The cast is unchecked and relies on the type comparison above: the types listed in the
        // cases are all uniform spaces.
        EXPECT_EQ(static_cast<GOUniformColorSpace*>(space)->GetComponentCount(), c.components);
        EXPECT_EQ(image->IsJPXGrey17(), c.grey17);
        if (c.type == GOColorSpaceResource::kICCBased) {
            // The built-in sRGB profile, whole.
            std::unique_ptr<GInStream> profile(static_cast<GOICCSpace*>(space)->GetProfileStream());
            ASSERT_TRUE(profile);
            GBuffer bytes, chunk;
            while (profile->Read(chunk, 4096) > 0) bytes.Append(chunk);
            EXPECT_EQ(bytes.Length(), 3144);
        }
    }
    // A ColorSpace entry wins over the header.
    GOImageResource* named = Resource({{"Filter", Name("JPXDecode")}, {"ColorSpace", Name("DeviceRGB")}}, gray, true);
    EXPECT_EQ(named->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    EXPECT_FALSE(named->IsJPXGrey17());
    // The decoder stops at the JPEG 2000 filter.
    std::unique_ptr<GAJPXDecodeStream> decoder(JPXImage(gray)->OpenJPXDecoder());
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->GetImageInfo()->GetWidth(), 4u);
    // Without a JPEG 2000 filter there is no decoder, and the result is null rather than an
    // exception.
    EXPECT_EQ(Resource({})->OpenJPXDecoder(), nullptr);
}

TEST_F(GOImageResourceTest, JPEG2000SpacesNeedNoChangeOfTheDocument) {
    if (!ovtest::HaveTool("opj_compress")) GTEST_SKIP() << "opj_compress is not installed";
    const std::string gray = JP2Of(std::string("P5\n4 2\n255\n") + std::string("\x00\x40\x80\xff\x10\x20\x30\x40", 8), "pgm");
    const std::string rgb = JP2Of(std::string("P6\n2 1\n255\n") + std::string("\x00\x40\x80\xff\x10\x20", 6), "ppm");
    ASSERT_FALSE(gray.empty());
    ASSERT_FALSE(rgb.empty());
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {gray, GOColorSpaceResource::kCalGray},
        {rgb, GOColorSpaceResource::kICCBased},
        {WithEnumeratedSpace(rgb, 14), GOColorSpaceResource::kLab},
    };
    ovtest::ScratchDir dir;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = dir.File("jpx" + std::to_string(i) + ".pdf");
        // The temporary stream closes the file at the end of the statement, before the document is
        // opened from the same path.
        std::ofstream(path, std::ios::binary) << gofntest::BuildPdf(
            {{1, gofntest::StreamBody("/Type /XObject /Subtype /Image /Width 4 /Height 2 /Filter /JPXDecode",
                                      cases[i].first)}});
        // Opened read-only, as a preflight run opens its file.
        GADoc readOnly(GPathName(path.c_str()), GBuffer(), 0);
        {
            // The inner block releases the handles and the image that refer to the document before
            // Close is called on it.
            GAObject stream;
            readOnly.GetObject(stream, 1);
            GSharedObject<GOImageResource> image(new GOImageResource(stream));
            GOColorSpaceResource* space = nullptr;
            ASSERT_NO_THROW(space = image->GetColorSpace());
            EXPECT_EQ(space->GetColorSpaceType(), cases[i].second);
            // Finding the space must not create objects in the document, since the data's own
            // space has no entry in the dictionary to be read from.
            EXPECT_FALSE(readOnly.IsModified());
            // Stored into an image of another document, the space is copied
            // there whole.
            GOImageResource* target = JPXImage(cases[i].first);
            target->SetColorSpace(space);
            GAObject stored;
            DictOf(target).Get(stored, GName("ColorSpace"));
            EXPECT_TRUE(stored.GetDoc().IsSameObject(fDoc));
            // Building a space from the stored object bypasses the cache of the target, which
            // would just return the space that was set.
            GSharedObject<GOColorSpaceResource> reread(GOObjectFactory::GetInstance()->CreateColorSpace(stored, true));
            ASSERT_TRUE(reread);
            EXPECT_EQ(reread->GetColorSpaceType(), cases[i].second);
        }
        readOnly.Close();
    }
}

}  // namespace
