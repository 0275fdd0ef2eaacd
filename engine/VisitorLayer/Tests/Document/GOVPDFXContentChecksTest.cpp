// The PDF/X content checks: the faults of JPEG 2000 headers, the filters a
// standard accepts, trap network annotations, halftones, and what each
// stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "GADict.h"
#include "GOAnnotation.h"
#include "GODBInterpreter.h"
#include "GOImageResource.h"
#include "GOPage.h"
#include "GOVCheckPDFXHalftone.h"
#include "GOVCheckPDFXJPXImage.h"
#include "GOVCheckPDFXStreamFilters.h"
#include "GOVCheckPDFXTrapnet.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "XAReportRecordCursor.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govdoctest::RunVisitorOverPages;

namespace {

// Emits the low `bytes` bytes of `value`, most significant first, so (0x0102, 4) gives 00 00 01
// 02. Higher bits are dropped silently, so the caller picks a width that holds the value.
std::string GOVPXCBigEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// The length field counts itself and the type, hence the 8: a "colr" box with 7 bytes of contents
// claims 15. The type must be four characters long, or the length no longer matches the bytes
// written.
std::string GOVPXCBox(const std::string& type, const std::string& contents) {
    return GOVPXCBigEndian(8 + contents.size(), 4) + type + contents;
}

// A JP2 header: signature, file type, and a header box of an image header
// (components, bits per component as stored: depth - 1) and the colour
// specifications given (enumerated spaces).
std::string GOVPXCHeader(uint16_t components, uint8_t storedDepth, const std::vector<uint32_t>& spaces) {
    // Height and width are both 8, as in kGOVPXCImageDict. The contents come to 4 + 4 + 2 + 1 + 3
    // = 14 bytes, so the box takes 22. The explicit length 3 keeps the zero bytes, at which a
    // plain C string would end.
    std::string header = GOVPXCBox("ihdr", GOVPXCBigEndian(8, 4) + GOVPXCBigEndian(8, 4) +
                                               GOVPXCBigEndian(components, 2) + static_cast<char>(storedDepth) +
                                               std::string("\x07\x00\x00", 3));
    // Each specification adds a box of 15 bytes, in the order given; an empty list leaves the
    // image header alone in "jp2h". Here too the length 3 is needed to keep the zero bytes.
    for (uint32_t space : spaces) header += GOVPXCBox("colr", std::string("\x01\x00\x00", 3) + GOVPXCBigEndian(space, 4));
    // No codestream follows the header box, so whatever a check finds in this data comes from the
    // boxes. The first two boxes take 12 and 20 bytes, which puts "jp2h" at offset 32.
    return GOVPXCBox("jP  ", std::string("\x0D\x0A\x87\x0A", 4)) +
           GOVPXCBox("ftyp", std::string("jp2 ") + GOVPXCBigEndian(0, 4) + "jp2 ") + GOVPXCBox("jp2h", header);
}

// Makes a zlib stream, the form FlateDecode reads. The buffer starts at the worst-case size;
// compress() then puts the real length into `size`, and without the resize the stream would carry
// trailing zero bytes.
std::string GOVPXCDeflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(size);
    return out;
}

// One page showing image object 5, whose stream is given.
std::vector<std::string> GOVPXCImagePage(const std::string& image) {
    // The position in the list is the object number: catalog 1, pages 2, page 3, content 4, image
    // 5. A body inserted in the middle would break the references. The content paints /Im0, so a
    // run over the pages meets the image.
    return {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im0 5 0 R >> >> "
            "/Contents 4 0 R >>",
            govfixture::Stream("", "q 10 0 0 10 0 0 cm /Im0 Do Q"), image};
}

// Ends in a blank so that callers can append further entries directly. It names no filter, bit
// depth or colour space; each test adds what it needs.
const char kGOVPXCImageDict[] = "/Type /XObject /Subtype /Image /Width 8 /Height 8 ";

class GOVPDFXContentChecksTest : public govfixture::FixtureTest {
protected:
    // Calls FindFaults directly on the image, with no visitor run, and copies the table in the
    // order it was filled. Comparing the returned vector therefore checks the order of the faults
    // as well as their kinds.
    std::vector<int32_t> Faults(const std::string& image) {
        // The counter gives each call its own file name, so one test can open many images without
        // using a name twice.
        std::unique_ptr<GODocument> document = Open("jpx" + std::to_string(fFile++) + ".pdf", GOVPXCImagePage(image));
        GAObject stream;
        // 5 is the place of the image in GOVPXCImagePage; the two must change together.
        document->GetGADoc().GetObject(stream, 5);
        GOImageResource resource(stream);
        GTable<int32_t> faults;
        GOVCheckPDFXJPXImage::FindFaults(resource, faults);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < faults.Count(); ++i) out.push_back(faults[i]);
        return out;
    }
    // GoogleTest builds a new fixture for each test, so the count starts at 0 in each of them.
    int32_t fFile = 0;
};

}  // namespace

TEST_F(GOVPDFXContentChecksTest, JPEG2000HeaderFaultsInTheirOrder) {
    using F = GOVCheckPDFXJPXImage;
    const std::string jpx = std::string(kGOVPXCImageDict) + "/Filter /JPXDecode";
    // The depth argument is one less than the depth meant: 11 stands for 12 bits, 7 for 8, 15 for
    // 16 and 3 for 4. In these rows 12 and 4 bits are faults while 8 and 16 are not, and of the
    // channel counts 1 to 4 only 2 is a fault. Cut at 40 bytes, the header keeps the length and
    // type of "jp2h" (offsets 32 to 39) and nothing of its contents, so even its two channels go
    // unreported.
    const struct {
        const char* name;
        std::string image;
        // In the order FindFaults is to report them; empty when the image is acceptable or its
        // data cannot be read.
        std::vector<int32_t> faults;
    } rows[] = {
        {"2 channels, two specifications, 12 bits", govfixture::Stream(jpx, GOVPXCHeader(2, 11, {16, 17})),
         {F::kChannels, F::kColorSpaces, F::kBitDepth}},
        {"sRGB 8 bits", govfixture::Stream(jpx, GOVPXCHeader(3, 7, {16})), {}},
        {"CIEJab", govfixture::Stream(jpx, GOVPXCHeader(3, 7, {19})), {F::kCIEJab}},
        {"no specification, 16 bits", govfixture::Stream(jpx, GOVPXCHeader(4, 15, {})), {F::kColorSpaces}},
        {"Flate then JPX",
         govfixture::Stream(std::string(kGOVPXCImageDict) + "/Filter [/FlateDecode /JPXDecode]",
                            GOVPXCDeflate(GOVPXCHeader(1, 3, {17}))),
         {F::kBitDepth}},
        {"no JPX filter", govfixture::Stream(std::string(kGOVPXCImageDict) + "/BitsPerComponent 8 /ColorSpace /DeviceGray",
                                             std::string(64, '\0')),
         {}},
        // Damaged data name no fault: a header cut short, a box that claims
        // 2^32 bytes, and Flate data that are none.
        {"cut short", govfixture::Stream(jpx, GOVPXCHeader(2, 11, {16}).substr(0, 40)), {}},
        {"box of 2^32 bytes",
         govfixture::Stream(jpx, GOVPXCBox("jP  ", std::string("\x0D\x0A\x87\x0A", 4)) + GOVPXCBigEndian(1, 4) +
                                     "jp2h" + GOVPXCBigEndian(uint64_t(1) << 32, 8) + std::string(16, '\0')),
         {}},
        {"bad Flate", govfixture::Stream(std::string(kGOVPXCImageDict) + "/Filter [/FlateDecode /JPXDecode]", "garbage"),
         {}},
    };
    for (const auto& row : rows) {
        // Adds the row's name to a failure message, since the assertion below is the same for
        // every row.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Faults(row.image), row.faults);
    }
}

// Takes the first image of the table above through a whole visitor run, to show that each fault
// found is also logged under its own configuration.
TEST_F(GOVPDFXContentChecksTest, JPEG2000CheckRecordsEachFaultAndFails) {
    const std::string jpx = std::string(kGOVPXCImageDict) + "/Filter /JPXDecode";
    std::unique_ptr<GODocument> document =
        Open("jpx-run.pdf", GOVPXCImagePage(govfixture::Stream(jpx, GOVPXCHeader(2, 11, {16, 17}))));
    GOVCheckPDFXJPXImage check;
    // The tests here link a new check before they run it, and read its configurations and log only
    // after the run.
    check.LinkNew();
    RunVisitorOverPages(check, *document);
    // The fault number is also the index of the configuration that receives its record, so each of
    // the three has exactly one.
    for (int32_t fault : {0, 1, 3}) EXPECT_EQ(Logged(check, check.GetConfiguration(fault)).size(), 1u) << fault;
    // The image declares spaces 16 and 17 but not 19, so the CIEJab configuration must stay
    // without records although the check as a whole fails.
    EXPECT_TRUE(Logged(check, check.GetConfiguration(GOVCheckPDFXJPXImage::kCIEJab)).empty());
    EXPECT_TRUE(check.HasFailed());
}

TEST_F(GOVPDFXContentChecksTest, StreamFiltersEachStandardAccepts) {
    // The order is that of the `refused` columns below. The last entry is a chain: Flate alone is
    // accepted under every code listed, so its refusal shows that one bad filter in an array is
    // enough.
    const char* filters[] = {"/JPXDecode", "/JBIG2Decode", "/LZWDecode", "/FlateDecode", "[/FlateDecode /Crypt]"};
    // Refused per filter above, for the codes 0, 1, 4, 5, 6, 7.
    const struct {
        int32_t code;
        // One value per entry of `filters`, in the same order, and all five are needed because the
        // loop indexes them by filter. For code 6 the row reads: JPX refused, JBIG2 accepted, LZW
        // refused, Flate accepted, the Crypt chain refused.
        std::vector<bool> refused;
    } rows[] = {
        {0, {true, true, true, false, true}}, {1, {true, true, true, false, true}},
        {4, {false, false, true, false, true}}, {5, {false, false, true, false, true}},
        {6, {true, false, true, false, true}}, {7, {false, false, true, false, true}},
    };
    // The bound is the number of entries in `filters`; each filter gets one document, which is
    // then asked about every code.
    for (size_t f = 0; f < 5; ++f) {
        // The stream hangs from the catalog's /Extra key, as object 4. Its body "x" is no real
        // compressed data, so the expected answers rest on the /Filter entry and not on decoding.
        const std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R /Extra 4 0 R >>", govfixture::kPagesObject,
                                                 govfixture::kPageObject,
                                                 govfixture::Stream(std::string("/Filter ") + filters[f], "x")};
        std::unique_ptr<GODocument> document = Open("filters" + std::to_string(f) + ".pdf", bodies);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(filters[f]) + " code " + std::to_string(row.code));
            EXPECT_EQ(GOVCheckPDFXStreamFilters::HasRefusedFilter(document->GetGADoc(), row.code), row.refused[f]);
        }
        // One full run is enough for the logging, since the table covers the decisions. It uses
        // JPXDecode with code 6, a pair refused above; the record names that code's standard as
        // PDF/A-1.
        if (f == 0) {
            GOVCheckPDFXStreamFilters check(6);
            check.LinkNew();
            RunVisitor(check, *document);
            EXPECT_EQ(Logged(check), std::vector<std::string>({"Instances=0", "PDFXVersion=PDF/A-1"}));
            EXPECT_TRUE(check.HasFailed());
        }
    }
    // Unfiltered streams pass every standard.
    std::unique_ptr<GODocument> plain = Open("plain.pdf", {"<< /Type /Catalog /Pages 2 0 R /Extra 4 0 R >>",
                                                           govfixture::kPagesObject, govfixture::kPageObject,
                                                           govfixture::Stream("", "x")});
    // This loop takes all codes from 0 to 7, so it also covers 2 and 3, which the table leaves
    // out.
    for (int32_t code = 0; code < 8; ++code) EXPECT_FALSE(GOVCheckPDFXStreamFilters::HasRefusedFilter(plain->GetGADoc(), code));
}

// Saves a check, has the registry create another by identity and loads the saved values into it;
// the version code 4 must survive the trip. The prototypes of the four PDF/X checks are compared
// along the way.
TEST_F(GOVPDFXContentChecksTest, StreamFilterCheckStoresItsStandard) {
    GOVCheckPDFXStreamFilters source(4);
    GString description;
    source.GetDescription(description);
    // The version code shows in the description as "PDF/X-4", whereas the prototype tested below
    // says only "PDF/X".
    EXPECT_EQ(description, GString("Check if compression filters are PDF/X-4 compliant"));
    govtest::GOVTStoredAction holder;
    source.SaveIdentity(holder.values);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckPDFXStreamFilters::kIdentity));
    loaded->LoadIdentity(holder.values);
    // The cast to a reference throws when the registry made a check of another class, so a wrong
    // type fails the test instead of giving a null pointer.
    EXPECT_EQ(dynamic_cast<GOVCheckPDFXStreamFilters&>(*loaded).GetVersionCode(), 4);
    govdoctest::ExpectPrototype(GOVCheckPDFXStreamFilters::kIdentity, "Check if compression filters are PDF/X compliant", 2u);
    govdoctest::ExpectPrototype(GOVCheckPDFXJPXImage::kIdentity,
                                "Check if JPEG2000 compressed images are PDF/X compliant", 0x1f000u);
    govdoctest::ExpectPrototype(GOVCheckPDFXHalftone::kIdentity, "Check for non-PDF/X compliant halftone", 0x1f000u);
    govdoctest::ExpectPrototype(GOVCheckPDFXTrapnet::kIdentity, "Check Trapnets for PDF/X", 0xc00u);
}

namespace {

// A page with a TrapNet annotation (object 4) whose appearance for /On is
// stream 5 with the PCM given; `intent` is the catalog's output intents.
std::vector<std::string> GOVPXCTrapPage(const std::string& pcm, const std::string& annotExtra = "",
                                        const std::string& intent = "") {
    // The list order again gives the object numbers. /AS /On selects the entry of /N that leads to
    // stream 5, and `annotExtra` lands inside the annotation's dictionary, so it must be complete
    // key and value pairs.
    return {"<< /Type /Catalog /Pages 2 0 R " + intent + " >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>",
            "<< /Type /Annot /Subtype /TrapNet /Rect [0 0 100 100] /AP << /N << /On 5 0 R >> >> /AS /On " + annotExtra +
                " >>",
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /PCM " + pcm, "")};
}

std::string GOVPXCIntent(const char* profileCS) {
    // The intent only refers to a profile and states its colour space in /ProfileCS, so no ICC
    // data is needed. The callers pass four characters, padded with a blank as in "RGB ".
    return std::string("/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Custom) "
                       "/DestOutputProfileRef << /ProfileCS (") +
           profileCS + ") >> >>]";
}

}  // namespace

TEST_F(GOVPDFXContentChecksTest, TrapNetworksAgainstTrappedFontFauxingAndColourModel) {
    using T = GOVCheckPDFXTrapnet;
    // Pairs of rows isolate one rule each. The RGB page with an RGB intent fails under code 0 and
    // passes under code 3. The CMYK page without an intent passes under code 0 but gives kMissing
    // under code 3. With trapped 3, that same page under code 3 gives kFailsX3 instead, so the
    // trapped state is decided before the intent is looked for.
    const struct {
        const char* name;
        std::vector<std::string> bodies;
        // Passed to SetTrapped; 3 is the value the rows call Trapped False, and the other rows use
        // 2.
        int32_t trapped;
        int32_t code;
        // What Judge returns: -1 for an annotation that passes, otherwise the index of the
        // configuration that logs it.
        int32_t slot;
    } rows[] = {
        {"CMYK passes", GOVPXCTrapPage("/DeviceCMYK"), 2, 0, -1},
        {"Trapped False fails at once", GOVPXCTrapPage("/DeviceCMYK"), 3, 0, T::kFails},
        {"Trapped False under PDF/X-3", GOVPXCTrapPage("/DeviceCMYK"), 3, 3, T::kFailsX3},
        {"font fauxing", GOVPXCTrapPage("/DeviceCMYK", "/FontFauxing [1 0 R]"), 2, 0, T::kFails},
        {"empty font fauxing", GOVPXCTrapPage("/DeviceCMYK", "/FontFauxing []"), 2, 0, -1},
        {"RGB without the PDF/X-3 rules", GOVPXCTrapPage("/DeviceRGB", "", GOVPXCIntent("RGB ")), 2, 0, T::kFails},
        {"RGB intent wants RGB", GOVPXCTrapPage("/DeviceRGB", "", GOVPXCIntent("RGB ")), 2, 3, -1},
        {"RGB intent refuses CMYK", GOVPXCTrapPage("/DeviceCMYK", "", GOVPXCIntent("RGB ")), 2, 4, T::kFailsX3},
        {"gray intent", GOVPXCTrapPage("/DeviceGray", "", GOVPXCIntent("GRAY")), 2, 1, -1},
        {"no intent", GOVPXCTrapPage("/DeviceCMYK"), 2, 3, T::kMissing},
        {"unrecognised intent", GOVPXCTrapPage("/DeviceCMYK", "", GOVPXCIntent("XYZ ")), 2, 5, T::kUnrecognized},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<GODocument> document = Open("trap" + std::to_string(n++) + ".pdf", row.bodies);
        // Has to come before Judge and the run, because the file itself says nothing about
        // trapping.
        document->SetTrapped(row.trapped);
        GOVCheckPDFXTrapnet check(row.code);
        // `annotations` refers into the page, so the page is held for as long as the table is
        // used.
        GSharedObject<GOPage> page = document->GetPage(0);
        GTable<GOAnnotation*>& annotations = page->GetAnnotations();
        // A fatal assertion, as the next line reads entry 0. It leaves the whole test, so later
        // rows are not run.
        ASSERT_EQ(annotations.Count(), 1);
        // Judge is asked on its own first, before linking and running, so a wrong verdict can be
        // told from a wrong record.
        EXPECT_EQ(check.Judge(*annotations[0]), row.slot);
        check.LinkNew();
        RunVisitorOverPages(check, *document);
        // Every slot counts as a failure, also kMissing and kUnrecognized, where the annotation
        // could not be judged.
        EXPECT_EQ(check.HasFailed(), row.slot >= 0);
        // A slot of -1 is no configuration index, so passing rows must not reach GetConfiguration.
        if (row.slot >= 0) {
            EXPECT_EQ(Logged(check, check.GetConfiguration(row.slot)).size(), 1u);
        }
    }
}

TEST_F(GOVPDFXContentChecksTest, TrapNetworkCheckStoresThePDFX3Rules) {
    for (int32_t code = 0; code < 8; ++code) {
        GOVCheckPDFXTrapnet check(code);
        // The rules are on for the codes 1, 3, 4 and 5 and off for 0, 2, 6 and 7.
        EXPECT_EQ(check.GetCheckPDFX3(), code == 1 || code == 3 || code == 4 || code == 5) << code;
    }
    GOVCheckPDFXTrapnet source(3);
    govtest::GOVTStoredAction holder;
    source.SaveIdentity(holder.values);
    // New records are marked as version 2, which sets them apart from the version 1 form built
    // below.
    EXPECT_EQ(govdoctest::StoredVersions(holder.values), std::vector<int32_t>({2}));
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckPDFXTrapnet::kIdentity));
    loaded->LoadIdentity(holder.values);
    EXPECT_TRUE(dynamic_cast<GOVCheckPDFXTrapnet&>(*loaded).GetCheckPDFX3());
    // A version 1 form without key 1 meant the PDF/X-1a rules.
    govtest::GOVTStoredAction old;
    GTable<int32_t> versions;
    versions.Append(1);
    old.values.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    // Built with code 3, so the rules are on before loading. Only the load can turn them off,
    // which shows that the missing key is taken as "off" and not left at the value the check had.
    GOVCheckPDFXTrapnet fromOld(3);
    fromOld.LoadParameters(old.values);
    EXPECT_FALSE(fromOld.GetCheckPDFX3());
}

TEST_F(GOVPDFXContentChecksTest, HalftonesPDFXDoesNotAccept) {
    // The first and third rows differ only in /HalftoneName, so it is the name that makes a type 1
    // halftone unacceptable. /Default is a name and not a dictionary, and must pass.
    const struct {
        const char* name;
        const char* halftone;
        bool reported;
    } rows[] = {
        {"named halftone", "<< /HalftoneType 1 /HalftoneName (Fine) /Frequency 60 /Angle 45 /SpotFunction /Round >>", true},
        {"type 6", "<< /HalftoneType 6 /Width 1 /Height 1 >>", true},
        {"plain type 1", "<< /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction /Round >>", false},
        {"the device's own", "/Default", false},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The content selects /G0 and then strokes a line, so the halftone is in force for
        // something painted. The row's text becomes the value of /HT as it stands, be it a
        // dictionary or a name.
        std::unique_ptr<GODocument> document = Open(
            "halftone" + std::to_string(n++) + ".pdf",
            {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
             std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                         "/Resources << /ExtGState << /G0 << /HT ") +
                 row.halftone + " >> >> >> >>",
             govfixture::Stream("", "/G0 gs 0 0 m 10 10 l S")});
        GOVCheckPDFXHalftone check;
        check.LinkNew();
        RunVisitorOverPages(check, *document);
        EXPECT_EQ(!Logged(check).empty(), row.reported);
        EXPECT_EQ(check.HasFailed(), row.reported);
    }
}

TEST_F(GOVPDFXContentChecksTest, AnLZWFileIsRefusedByEveryStandard) {
    // The corpus is not part of the test's own data; without it the test counts as skipped, not as
    // passed.
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string path = ovtest::CorpusDir() + "/bug864847.pdf";
    GODocument document{GPathName(path.c_str())};
    // Includes the codes 2 and 3, which the table of filters above does not list.
    for (int32_t code = 0; code < 8; ++code)
        EXPECT_TRUE(GOVCheckPDFXStreamFilters::HasRefusedFilter(document.GetGADoc(), code)) << code;
}

TEST_F(GOVPDFXContentChecksTest, TrapNetworkRecordsOfEarlierVersionsGiveTheirLines) {
    // Level and the kind in field 17 ("H"), as earlier versions stored them.
    std::unique_ptr<GODocument> document = Open(
        "trap-records.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject, govfixture::kPageObject,
                             "<< /7 14 /H 0 >>", "<< /7 13 /H 1 >>", "<< /7 14 /H 2 >>", "<< /7 14 /H 3 >>",
                             "<< /7 14 /H 9 >>", "<< /7 14 >>"});
    // One line for each of the objects 4 to 9, in that order. A /7 of 14 gives the prefix 301002
    // and 13 gives 301001. A kind the check does not know (9) gets the line on default colour
    // spaces, and a record without /H reads like kind 0.
    const char* expected[] = {
        "301002 Trapnet does not conform to PDF/X requirements",
        "301001 Trapnet does not conform to PDF/X-3:2002 requirements",
        "301002 Trapnet annotation was not checked because of an unrecognized PDF/X output intent",
        "301002 Trapnet annotation was not checked because of a missing PDF/X output intent",
        "301002 Default color spaces were not checked because of an unrecognized PDF/X output intent",
        "301002 Trapnet does not conform to PDF/X requirements",
    };
    GOVCheckPDFXTrapnet check(0);
    // The 6 is the number of records and of expected lines; record i is object 4 + i, after
    // catalog, pages and page.
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        govdoctest::LineCollector interpreter;
        // Makes the collector the current interpreter, so that the report's lines end up in it.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
        GAObject object;
        document->GetGADoc().GetObject(object, 4 + i);
        XAReportRecordCursor record;
        record.SetRecord(GADict(object), document->GetGADoc());
        const bool warning = check.WriteRecordReport(record);
        // Restored before the assertions and within the same pass: the collector is local to the
        // loop body, and leaving it current would leave a dangling pointer.
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(interpreter.lines, std::vector<std::string>({expected[i]}));
        // Only the second record, whose /7 is 13, is reported as a warning.
        EXPECT_EQ(warning, i == 1);
    }
}
