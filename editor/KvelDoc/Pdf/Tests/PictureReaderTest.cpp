/*
 * Checks what the content reader makes of images in small PDF pages assembled as strings: which
 * separation each channel paints, what becomes of masks, what is left when colours cannot be
 * mapped, and which external file an image links to. The string builders produce the objects,
 * OpenPage writes them to a scratch file and opens it, ReadLeaves flattens the first page, and
 * PictureOf and Describe turn a leaf's paint into something to compare. Object numbers are written
 * into the strings by hand, so the order in which objects are passed matters. The fixture starts
 * the engine and registers the reader before a test opens its page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ColorantMap.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentFilesTestSupport.h"
#include "ErrorAggregator.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "KvelColorTestResources.h"
#include "CopyContext.h"
#include "OpiInfo.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "PdfPictureReader.h"
#include "PicturePaint.h"
#include "Separation.h"
#include "Transparency.h"

namespace picture_reader_test {

using namespace KvelDoc;

// Length comes from the data itself, so binary samples with zero bytes are fine as long as the
// string was built with its size. The line break before endstream is not counted.
std::string StreamObject(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// One page of the content with the resources, further objects from 5 on.
std::string PageOf(const std::string& content, const std::string& resources, const std::vector<std::string>& more) {
    // An object's number is its place in this list plus one: catalog 1, page tree 2, page 3,
    // content 4. The first entry of more is therefore object 5 and the second 6, and the
    // references in the tests' dictionaries rely on that.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources +
            " >> /Contents 4 0 R >>",
        StreamObject("", content)};
    objects.insert(objects.end(), more.begin(), more.end());
    return ovtest::PdfOfBodies(objects);
}

// The samples are all the same byte, components * width * height of them at 8 bits each. The
// caller has to give the number of components of the colour space named in dict, or the data would
// not fill the picture.
std::string ImageObject(const std::string& dict, int components, int width = 1, int height = 1) {
    return StreamObject("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                            std::to_string(height) + " /BitsPerComponent 8 " + dict,
                        std::string(static_cast<size_t>(components * width * height), '\x40'));
}

// The leaves of a content in reading order.
void Leaves(ContentObject& object, std::vector<ContentObject*>& out) {
    // A group without children is no leaf and adds nothing, so an empty group does not upset the
    // tests that count leaves. An object other than a group counts as a leaf once it has no
    // children.
    if (object.ChildrenBegin() == object.ChildrenEnd() && dynamic_cast<Group*>(&object) == nullptr) {
        out.push_back(&object);
        return;
    }
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) Leaves(**at, out);
}

// Null stands for three things alike: an object that takes no fill, one without a fill paint, and
// one filled with something other than a picture. The pointer is borrowed from the object's paint
// and must not be kept beyond it.
const KvelPaint::PicturePaint* PictureOf(ContentObject& object) {
    auto* fillable = dynamic_cast<Fillable*>(&object);
    return fillable != nullptr ? dynamic_cast<const KvelPaint::PicturePaint*>(fillable->FillPaint().get()) : nullptr;
}

// The mapping as text: separation=channel, "~" for an inverted channel,
// "*" before a sparse mapping, "All=" for registration.
std::string Describe(const KvelPaint::ChannelMapping& mapping) {
    std::string out = mapping.IsSparse() ? "*" : "";
    if (mapping.IsAll())
        out += "All=" + std::to_string(mapping.GetAllValue().channel) + (mapping.GetAllValue().flag ? "~" : "");
    // Entries appear in the mapping's own order, so the expected texts fix that order too. A
    // sparse mapping of Black to channel 0 and Cyan to none reads "*Black=0 Cyan=-1": no space
    // follows the star, one stands between entries.
    for (const auto& entry : mapping) {
        if (!out.empty() && out != "*") out += " ";
        std::string name;
        // Cutting each 16-bit unit down to a char is enough for the plain ASCII ink names used
        // here.
        for (char16_t c : entry.GetSeparation().GetName()) name += static_cast<char>(c);
        out += name + "=" + std::to_string(entry.value.channel) + (entry.value.flag ? "~" : "");
    }
    return out;
}

int32_t WarningsOfLevel(Document& document, int32_t kind, int32_t level) {
    int32_t count = 0;
    ErrorAggregator& errors = document.GetErrorAggregator();
    // Errors of other classes fail the cast and are passed over; kind and level must both match to
    // count.
    for (uint32_t i = 0; i < errors.GetCount(); ++i)
        if (const auto* parse = dynamic_cast<const ContentParseException*>(errors.GetError(i).get()))
            if (parse->GetKind() == kind && parse->GetLevel() == level) ++count;
    return count;
}

class PictureReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        // The skip leaves SetUp at once, and the test body is not run either, so the tests need no
        // check of their own for a missing engine.
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        RegisterPdfContentReader();
    }

    std::unique_ptr<Document> OpenPage(const std::string& name, const std::string& pdf) {
        // The name may contain a folder, as in "links/doc.pdf"; the stream below does not create
        // it, so the test has to do that first.
        const std::string path = fEngine.Scratch().File(name);
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before it is opened. Binary mode keeps the sample bytes and the lengths as they
        // were built.
        std::ofstream(path, std::ios::binary) << pdf;
        return document_files_test::EngineFiles::Open(path, 0);
    }

    // Flattens the first page only. A document without pages gives an empty list, which the size
    // checks of the callers then report. The pointers belong to the page's content, so the
    // document must stay open while they are used.
    static std::vector<ContentObject*> ReadLeaves(Document& document) {
        std::vector<ContentObject*> leaves;
        if (document.GetPageCount() == 0) return leaves;
        std::shared_ptr<PageContent> content = (*document.PagesBegin())->GetContent();
        for (ObjectIterator at = content->ContentBegin(), end = content->ContentEnd(); at != end; ++at)
            Leaves(**at, leaves);
        return leaves;
    }

    document_files_test::EngineFiles fEngine;
};

// Which separation each picture channel paints, by the image's colour
// space, its Decode and the fill overprint: the mapping read straight from
// the image, and the paint the reader made (whose image source has applied
// the Decode already, so an XObject's paint never reads a channel inverted).
TEST_F(PictureReaderTest, ChannelMapsFollowTheImagesColourSpace) {
    // The number of components sizes the sample data and has to fit the colour space in dict. The
    // overprint flag is used twice, for the graphics state of the page and for the mapping the
    // test makes itself.
    struct Case {
        const char* name;
        std::string dict;
        int components;
        bool overprint;
        std::string mapped;   // MapPictureChannels with the image's own Decode flags
        std::string painted;  // the reader's paint
        int32_t allWarnings;
    };
    // In the first case Decode starts with 1 0, so the direct mapping reads Cyan=0~ while the
    // paint reads Cyan=0. A channel of -1 lists an ink that no channel of the picture feeds. An
    // empty text means that nothing is mapped, as for None.
    const std::vector<Case> cases = {
        {"CMYK with cyan decoded high to low", "/ColorSpace /DeviceCMYK /Decode [1 0 0 1 0 1 0 1]", 4, false,
         "Cyan=0~ Magenta=1 Yellow=2 Black=3", "Cyan=0 Magenta=1 Yellow=2 Black=3", 0},
        {"Indexed over CMYK reads no inversion whatever its Decode",
         "/ColorSpace [/Indexed /DeviceCMYK 0 <00000000>] /BitsPerComponent 8 /Decode [0 0]", 1, false,
         "Cyan=0 Magenta=1 Yellow=2 Black=3", "Cyan=0 Magenta=1 Yellow=2 Black=3", 0},
        {"gray without overprint paints black alone", "/ColorSpace /DeviceGray", 1, false, "Black=0", "Black=0", 0},
        {"gray with overprint lists the other process inks without a channel", "/ColorSpace /DeviceGray", 1, true,
         "*Black=0 Cyan=-1 Magenta=-1 Yellow=-1", "*Black=0 Cyan=-1 Magenta=-1 Yellow=-1", 0},
        {"DeviceN with All among its colourants is registration",
         "/ColorSpace [/DeviceN [/Cyan /All /Spot] /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
         "/C1 [1 1 1 1] /N 1 >>]",
         3, true, "All=0", "All=0", 2},
        {"Separation None maps nothing",
         "/ColorSpace [/Separation /None /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>]", 1,
         false, "", "", 0},
        {"Separation of a spot ink", "/ColorSpace [/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
                                     "/C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>] /Decode [1 0]",
         1, false, "Gold=0~", "Gold=0", 0},
        {"RGB pictures are shown in CMYK", "/ColorSpace /DeviceRGB", 3, false, "Cyan=0 Magenta=1 Yellow=2 Black=3",
         "Cyan=0 Magenta=1 Yellow=2 Black=3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // G0 is in the resources of every case, but overprint takes effect only where the content
        // selects it with gs.
        const std::string state = c.overprint ? "/G0 gs " : "";
        std::unique_ptr<Document> document =
            OpenPage("channels.pdf", PageOf("q " + state + "10 0 0 10 0 0 cm /I0 Do Q",
                                            "/XObject << /I0 5 0 R >> /ExtGState << /G0 << /op true /OP true >> >>",
                                            {ImageObject(c.dict, c.components)}));
        ASSERT_TRUE(document);
        const std::vector<ContentObject*> leaves = ReadLeaves(*document);
        ASSERT_EQ(leaves.size(), 1u) << document_files_test::ErrorsOf(*document);
        const KvelPaint::PicturePaint* paint = PictureOf(*leaves[0]);
        ASSERT_NE(paint, nullptr) << document_files_test::ErrorsOf(*document);
        EXPECT_EQ(Describe(paint->GetChannelMapping()), c.painted);
        // The "All" warning: one from the colourants' walk of the reading,
        // one from the walk below.
        const auto binding = GetPdfContentObject(*leaves[0]);
        auto* image = dynamic_cast<GOImage*>(binding->GetAuxiliaryObject());
        ASSERT_NE(image, nullptr);
        // The second walk uses a map of its own over the same document, so its warnings join those
        // of the reading in one aggregator.
        ColorantMap colorants(*document);
        KvelColor::SeparationSet inks;
        KvelPaint::ChannelMapping mapping;
        // The sparse mark is set before mapping, but registration does not keep it: the DeviceN
        // case runs with overprint and still expects "All=0" without a star.
        mapping.SetSparse(c.overprint);
        MapPictureChannels(colorants, *image, paint->GetPicture()->GetColorSpace(), ReadDecodeInversions(*image),
                           c.overprint, mapping, inks);
        EXPECT_EQ(Describe(mapping), c.mapped);
        // This count has to come after the second walk: the All case expects 2, one warning from
        // each walk.
        EXPECT_EQ(WarningsOfLevel(*document, ContentParseException::kInvalidDeviceSpace, 1), c.allWarnings);
    }
}

// An inline image's source hands its samples on as stored: its paint reads
// a channel inverted where the Decode runs high to low.
TEST_F(PictureReaderTest, InlineImagesReadTheirDecodeIntoTheMapping) {
    std::unique_ptr<Document> document = OpenPage(
        "inline.pdf",
        PageOf("q 10 0 0 10 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /CMYK /D [1 0 0 1 0 1 0 1] ID \x40\x40\x40\x40\nEI Q", "",
               {}));
    const std::vector<ContentObject*> leaves = ReadLeaves(*document);
    ASSERT_EQ(leaves.size(), 1u);
    const KvelPaint::PicturePaint* paint = PictureOf(*leaves[0]);
    ASSERT_NE(paint, nullptr) << document_files_test::ErrorsOf(*document);
    // The Decode is that of the first case above, where the paint of an XObject reads a plain
    // Cyan=0.
    EXPECT_EQ(Describe(paint->GetChannelMapping()), "Cyan=0~ Magenta=1 Yellow=2 Black=3");
    // Minus one means that the picture has no alpha channel.
    EXPECT_EQ(paint->GetMaskChannel(), -1);
}

// Masks of pictures: a soft mask of the image's size is the picture's alpha
// (inverted by a Decode of 1 0), as is a colour key, one of another size
// masks through a mask content; an image mask becomes a stencil mask filled
// with the fill colour.
TEST_F(PictureReaderTest, MasksOfPicturesBecomeTheirTransparency) {
    // The masks follow the image in the object list, so the first of them is object 6, as the
    // references in dict expect. The field maskInverted is compared for stencils only.
    struct Case {
        const char* name;
        std::string dict;
        std::vector<std::string> masks;
        int32_t alphaChannel;  // -2: the paint is not checked
        bool alphaInverted;
        KvelBlend::Transparency::Kind kind;  // Plain: no transparency
        bool maskInverted;
    };
    const std::string gray = "/ColorSpace /DeviceGray";
    // A gray picture's samples are channel 0, so an alpha of its own is channel 1, be it from a
    // soft mask of equal size or from a colour key. The soft mask of 2 x 2 does not fit the 1 x 1
    // image, so the paint has no alpha and the object gets a soft mask instead.
    const std::vector<Case> cases = {
        {"soft mask of the image's size, Decode 1 0", gray + " /SMask 6 0 R",
         {ImageObject("/ColorSpace /DeviceGray /Decode [1 0]", 1)}, 1, true, KvelBlend::Transparency::Plain, false},
        {"soft mask of the image's size, Decode 0 1", gray + " /SMask 6 0 R",
         {ImageObject("/ColorSpace /DeviceGray /Decode [0 1]", 1)}, 1, false, KvelBlend::Transparency::Plain, false},
        {"soft mask of the image's size without Decode", gray + " /SMask 6 0 R",
         {ImageObject("/ColorSpace /DeviceGray", 1)}, 1, false, KvelBlend::Transparency::Plain, false},
        {"soft mask of another size", gray + " /SMask 6 0 R", {ImageObject("/ColorSpace /DeviceGray", 1, 2, 2)}, -1,
         false, KvelBlend::Transparency::Soft, false},
        // A mask image stays with the picture's image, which keeps it when the
        // picture is written again: the picture is not put under a stencil.
        {"mask image", gray + " /Mask 6 0 R",
         {StreamObject("/Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true /BitsPerComponent 1",
                       std::string("\xf0", 1))},
         -1, false, KvelBlend::Transparency::Plain, false},
        // Colour-key masking is the picture's own alpha.
        {"colour-key mask", gray + " /Mask [0 10]", {}, 1, false, KvelBlend::Transparency::Plain, false},
        {"image mask", "/ImageMask true /BitsPerComponent 1", {}, -2, false, KvelBlend::Transparency::Stencil, false},
        {"image mask painting where its samples are set", "/ImageMask true /BitsPerComponent 1 /Decode [1 0]", {}, -2,
         false, KvelBlend::Transparency::Stencil, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> objects = {ImageObject(c.dict, 1)};
        // ImageObject would declare a width of 1 and 8 bits a component, so an image mask gets its
        // own dictionary: 8 samples of one bit, the single byte 0xF0. Only the image's own dict is
        // searched, so the case whose mask is an image mask keeps its ordinary gray image.
        if (c.dict.find("ImageMask") != std::string::npos)
            objects = {StreamObject("/Type /XObject /Subtype /Image /Width 8 /Height 1 " + c.dict,
                                    std::string("\xf0", 1))};
        objects.insert(objects.end(), c.masks.begin(), c.masks.end());
        std::unique_ptr<Document> document =
            OpenPage("masks.pdf", PageOf("q 10 0 0 10 20 20 cm /I0 Do Q", "/XObject << /I0 5 0 R >>", objects));
        const std::vector<ContentObject*> leaves = ReadLeaves(*document);
        ASSERT_EQ(leaves.size(), 1u) << document_files_test::ErrorsOf(*document);
        // The cases with -2 are image masks, which are filled with the current colour and have no
        // picture paint to ask.
        if (c.alphaChannel != -2) {
            const KvelPaint::PicturePaint* paint = PictureOf(*leaves[0]);
            ASSERT_NE(paint, nullptr) << document_files_test::ErrorsOf(*document);
            EXPECT_EQ(paint->GetMaskChannel(), c.alphaChannel);
            EXPECT_EQ(paint->IsMaskInverted(), c.alphaInverted);
        }
        // The cast is to a reference, so a leaf that is not Blendable throws and fails the test.
        const auto transparency = dynamic_cast<Blendable&>(*leaves[0]).GetTransparency();
        if (c.kind == KvelBlend::Transparency::Plain) {
            // No transparency may show as a null pointer or as an object of the plain kind; both
            // are accepted.
            EXPECT_TRUE(!transparency || transparency->GetKind() == KvelBlend::Transparency::Plain);
            continue;
        }
        ASSERT_TRUE(transparency) << document_files_test::ErrorsOf(*document);
        EXPECT_EQ(transparency->GetKind(), c.kind);
        if (const auto stencil = KvelBlend::AsStencilMask(transparency)) {
            EXPECT_EQ(stencil->IsInverted(), c.maskInverted);
            ASSERT_TRUE(stencil->GetMaskSource());
            EXPECT_EQ(stencil->GetMaskSource()->GetWidth(), 8);
            // The unit square placed where the image is, in page space.
            const auto& placed = stencil->GetTransformation();
            // Page space counts in thousandths of the PDF's unit: the scale of 10 in the cm
            // operator becomes 10 * 1000 = 10000, the offset of 20 becomes 20000.
            EXPECT_DOUBLE_EQ(placed.a, 10000);
            EXPECT_DOUBLE_EQ(placed.tx, 20000);
        }
        if (const auto soft = KvelBlend::AsSoftMask(transparency)) {
            ASSERT_TRUE(soft->GetMaskSource());
            // The mask has a content of its own, which is flattened in the same way as the page.
            // It must hold one picture, and the width of 2 shows that this is the mask and not the
            // image it covers, which is 1 wide.
            std::vector<ContentObject*> inside;
            for (ObjectIterator at = soft->GetMaskSource()->ContentBegin(), end = soft->GetMaskSource()->ContentEnd();
                 at != end; ++at)
                Leaves(**at, inside);
            ASSERT_EQ(inside.size(), 1u);
            const KvelPaint::PicturePaint* mask = PictureOf(*inside[0]);
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(mask->GetPicture()->GetWidth(), 2);
            EXPECT_FALSE(soft->IsAlpha());
        }
    }
}

// A picture the reader cannot give colours to is reported; the object
// stays, without a paint, bound to its image.
TEST_F(PictureReaderTest, APictureThatCannotBeMappedIsReportedAndKeepsItsImage) {
    // PDF does not allow Pattern as the colour space of an image, so there are no inks to map the
    // channels to.
    std::unique_ptr<Document> document =
        OpenPage("unmapped.pdf", PageOf("q 10 0 0 10 0 0 cm /I0 Do Q", "/XObject << /I0 5 0 R >>",
                                        {ImageObject("/ColorSpace /Pattern", 1)}));
    const std::vector<ContentObject*> leaves = ReadLeaves(*document);
    ASSERT_EQ(leaves.size(), 1u) << document_files_test::ErrorsOf(*document);
    EXPECT_EQ(PictureOf(*leaves[0]), nullptr);
    EXPECT_GT(document->GetErrorAggregator().GetCount(), 0u);
    const auto binding = GetPdfContentObject(*leaves[0]);
    ASSERT_TRUE(binding);
    EXPECT_NE(dynamic_cast<GOImage*>(binding->GetAuxiliaryObject()), nullptr);
    // The failed mapping must not count as an edit: the binding carries no change flags.
    EXPECT_EQ(binding->GetChanges(), 0u);
}

// The external file of an OPI image: the OPI file when it exists, else the
// "zrn-file:" text's absolute location (its file need not exist), else its
// relative part against the document's folder.
TEST_F(PictureReaderTest, ImageLinksResolveInTheirOrder) {
    // The page is saved in this same folder, so a relative part such as hires/a.tif resolves to a
    // path below it. Of the files named in the cases only present.tif is created, and that must
    // happen before the links are resolved.
    const std::string folder = fEngine.Scratch().File("links");
    ASSERT_EQ(ovtest::RunTool({"mkdir", "-p", folder + "/hires"}), 0);
    std::ofstream(folder + "/hires/present.tif") << "x";
    std::unique_ptr<Document> document =
        OpenPage("links/doc.pdf", PageOf("0 0 1 1 re f", "", {}));
    ASSERT_TRUE(document);
    struct Case {
        const char* name;
        std::string file;  // the OPI file's path, "" for none
        std::string text;  // the OPI text, "" for none
        std::string expected;  // "" for no link
    };
    const std::vector<Case> cases = {
        {"an existing OPI file", folder + "/hires/present.tif", "", folder + "/hires/present.tif"},
        {"an absolute location, whether or not its file exists", folder + "/gone.tif",
         "zrn-file:hires/a.tif,file://" + folder + "/hires/missing.tif", folder + "/hires/missing.tif"},
        {"an absolute folder: the relative part", "", "zrn-file:hires/a.tif,file:///nowhere/",
         folder + "/hires/a.tif"},
        {"no comma: the whole rest both ways", "", "zrn-file:hires/c.tif", folder + "/hires/c.tif"},
        {"no prefix", "", "file:///nowhere/b.tif", ""},
        {"a missing OPI file without a text", folder + "/gone.tif", "", ""},
    };
    // Without OPI information there is no link, and the null pointer is accepted.
    EXPECT_EQ(ResolveImageLink(nullptr, *document), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvelSys::FileSpec file;
        if (!c.file.empty()) file = KvelSys::FileSpec(c.file);
        KvelImg::OpiInfo info(file, u"name", KvelImg::OpiSize(), KvelImg::OpiCropRect(), KvelImg::OpiPosition());
        // The OPI text travels as the id of the info. Copying char by char into 16-bit units is
        // right for the ASCII paths used here.
        if (!c.text.empty()) info.SetId(KvelSys::Core::uni16string(c.text.begin(), c.text.end()));
        const std::shared_ptr<KvelSys::FileSpec> link = ResolveImageLink(&info, *document);
        if (c.expected.empty()) {
            EXPECT_EQ(link, nullptr);
            continue;
        }
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(std::string(link->GetFullPathUtf8()), c.expected);
    }
}

// A form with OPI information that shows a single picture links the picture
// to the OPI file and names it; shading patterns fill as shading paints.
TEST_F(PictureReaderTest, OpiFormsLinkTheirPictureAndShadingPatternsFill) {
    const std::string folder = fEngine.Scratch().File("opi");
    // Both the folder and the file must be there before the page is opened, since an OPI file is
    // linked only when it exists.
    ASSERT_EQ(ovtest::RunTool({"mkdir", "-p", folder}), 0);
    std::ofstream(folder + "/hires.tif") << "x";
    // Both forms share this dictionary and so the same OPI information; only their contents
    // differ, and that decides whether a form counts as an OPI picture.
    const std::string dict =
        "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /I0 6 0 R >> >> "
        "/OPI << /1.3 << /Type /OPI /Version 1.3 /F (" + folder + "/hires.tif) /Size [10 10] "
        "/CropRect [0 0 10 10] /Position [0 0 0 10 10 10 10 0] >> >>";
    const std::string form = StreamObject(dict, "q 10 0 0 10 0 0 cm /I0 Do Q");
    // A second OPI form that also draws a path: no single picture.
    const std::string crowded = StreamObject(dict, "q 10 0 0 10 0 0 cm /I0 Do Q 0 0 5 5 re f");
    const std::string pattern =
        "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] /Function "
        "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>";
    // In the order of the list the first form is object 5, the image 6, the pattern 7 and the
    // second form 8.
    std::unique_ptr<Document> document =
        OpenPage("opi/page.pdf", PageOf("/F0 Do /Pattern cs /P0 scn 0 0 50 50 re f /F1 Do",
                                        "/XObject << /F0 5 0 R /F1 8 0 R >> /Pattern << /P0 7 0 R >>",
                                        {form, ImageObject("/ColorSpace /DeviceGray", 1), pattern, crowded}));
    const std::vector<ContentObject*> leaves = ReadLeaves(*document);
    // The leaves in reading order: the picture of the first form, the path filled with the
    // pattern, then the picture and the path of the second form. The indices below rely on this.
    ASSERT_EQ(leaves.size(), 4u) << document_files_test::ErrorsOf(*document);
    const KvelPaint::PicturePaint* picture = PictureOf(*leaves[0]);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->GetPicture()->GetFileSpec());
    EXPECT_EQ(std::string(picture->GetPicture()->GetFileSpec()->GetFullPathUtf8()), folder + "/hires.tif");
    auto* parent = dynamic_cast<Form*>(leaves[0]->GetParent());
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->GetOpiInfo());
    EXPECT_TRUE(parent->IsOpiPicture());
    // The second form keeps its OPI information, but the additional path means it does not stand
    // for a single picture.
    auto* other = dynamic_cast<Form*>(leaves[2]->GetParent());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->GetOpiInfo());
    EXPECT_FALSE(other->IsOpiPicture());
    // A copy of the form is a group of its objects, without the OPI file.
    CopyContext context(document.get(), kCopySkipChildren);
    // Clone hands over ownership of a new object, which the unique_ptr takes. The parent itself is
    // not changed by this.
    const std::unique_ptr<ContentObject> copy(parent->Clone(context));
    EXPECT_FALSE(dynamic_cast<Form&>(*copy).IsOpiPicture());
    const auto& fill = dynamic_cast<Fillable&>(*leaves[1]).FillPaint();
    ASSERT_TRUE(fill) << document_files_test::ErrorsOf(*document);
    // ShadingType 2 is the axial shading of PDF, which arrives as the linear kind.
    EXPECT_EQ(fill->GetType(), KvelPaint::Paint::LinearShading);
}

}  // namespace picture_reader_test
