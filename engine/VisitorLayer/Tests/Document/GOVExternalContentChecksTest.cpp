// The OPI check and selection, the external stream check and the two file
// specification checks, over small fixtures (images and forms with OPI,
// streams sharing one external file, local and URL specifications) and the
// OPI dictionaries of the corpus, where qpdf --show-object is the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GAStream.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVCheckEmbeddedPDFA.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckOPIType.h"
#include "GOVDefault.h"
#include "GOVDocumentSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectObjectsWithOPI.h"
#include "GOVisitorTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Builds small PDFs from lists of object bodies, walks them with one visitor check at a time, and
// compares what the check logged, whether it failed and which message texts it holds pending.
// Object numbers follow from list position, so references inside the fixture strings are written
// by hand and depend on the order of the lists. Parameter tests save a check and load it into
// another one. The last two tests set the OPI reading against qpdf, first on the fixtures and then
// on whole corpus files, and skip when the tool or the corpus is absent.
class GOVExternalContentChecksTest : public govfixture::FixtureTest {
protected:
    // A page drawing image 4 (its OPI entry given) and form 6 (with an OPI
    // 2.0 dictionary), which draws image 5 (no OPI) and a path.
    std::unique_ptr<GODocument> OPIDocument(const std::string& name, const std::string& imageOPI) {
        // One pixel of 8-bit gray needs exactly one data byte, which is why the streams below
        // carry a single byte, 0x80 for image 4 and 0x40 for image 5.
        const std::string image = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                  "/BitsPerComponent 8";
        // Objects are numbered by position from 1: catalog, pages, page 3, images 4 and 5, form 6,
        // page content 7. Inserting or moving an entry breaks the references written in the
        // strings and the tests that ask for object 4 by number.
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im1 4 0 R "
                           "/Fm1 6 0 R >> >> /Contents 7 0 R >>",
                           govfixture::Stream(image + " " + imageOPI, "\x80"), govfixture::Stream(image, "\x40"),
                           govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject "
                                              "<< /Im2 5 0 R >> >> /OPI << /2.0 << /F (hi.tif) >> >>",
                                              "q 10 0 0 10 0 0 cm /Im2 Do Q 0 0 m 5 5 l S"),
                           govfixture::Stream("", "q 10 0 0 10 0 0 cm /Im1 Do Q /Fm1 Do")});
    }
    // A document whose catalog lists the objects 4 and on under "Extra".
    std::unique_ptr<GODocument> Listed(const std::string& name, const std::vector<std::string>& objects) {
        // Three fixed objects come first, so the entry at index i becomes object 4 + i. Two
        // entries give "4 0 R 5 0 R ". Callers rely on this when their own objects refer to each
        // other.
        std::string refs;
        for (size_t i = 0; i < objects.size(); ++i) refs += std::to_string(4 + i) + " 0 R ";
        std::vector<std::string> all = {"<< /Type /Catalog /Pages 2 0 R /Extra [" + refs + "] >>",
                                        govfixture::kPagesObject, govfixture::kPageObject};
        // The caller's objects must follow the catalog, pages and page directly, or the numbers in
        // refs would point elsewhere.
        all.insert(all.end(), objects.begin(), objects.end());
        return Open(name, all);
    }
};

// The dictionary of the stream object, invalid for anything else.
GADict StreamDict(GODocument& document, int32_t number) {
    GAObject object;
    document.GetGADoc().GetObject(object, number);
    // The type is tested before the object is wrapped as a stream, so a missing object or one of
    // another type ends in the empty dictionary. The corpus test looks for that with IsValid and
    // passes over such objects.
    if (!object.IsValid() || object.GetType() != kGAStream) return GADict();
    GADict dict;
    GAStream(object).GetDict(dict);
    return dict;
}

// What the OPI selection says of the images, forms and paths of the walk.
class OPIProbe : public GOVDefault {
public:
    // All object types are let through, so that a path or an image that the selection turns down
    // still reaches the probe and is written down with a minus.
    OPIProbe() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Each callback puts the question to the same fSelect, so what the selection learns at the
    // start of a form can still count for the image drawn inside it. The answer is appended as the
    // last character, "+" for selected and "-" for not.
    void VisitImage(GOImage* object) override { seen.push_back(std::string("image") + (fSelect.SelectImage(object) ? "+" : "-")); }
    void BeginForm(GOForm* object) override { seen.push_back(std::string("form") + (fSelect.SelectBeginForm(object) ? "+" : "-")); }
    void VisitPath(GOPath* object) override { seen.push_back(std::string("path") + (fSelect.SelectPath(object) ? "+" : "-")); }
    // Entries stand in the order of the walk, which the first test compares as a whole. The corpus
    // test reads only the last character of each.
    std::vector<std::string> seen;

private:
    GOVSelectObjectsWithOPI fSelect;
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

}  // namespace

TEST_F(GOVExternalContentChecksTest, OPISelectionTakesTheEnclosingForm) {
    // With an empty entry image 4 has no OPI, so the form is the only object that carries any. A
    // plus on the inner image can then come only from the form around it.
    std::unique_ptr<GODocument> document = OPIDocument("opi-select.pdf", "");
    OPIProbe probe;
    {
        GOContextScope scope(document.get());
        document->GetPage(0)->Accept(probe);
    }
    // The image outside without OPI; the form, and the image inside it;
    // never the path.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"image-", "form+", "image+", "path-"}));
}

TEST_F(GOVExternalContentChecksTest, OPITypeAgainstTheRequirement) {
    // Image 4 takes the row's entry, while the form always has 2.0 only and image 5 is judged by
    // that form. With both versions on image 4, requirement 1 fails all three, requirement 2 fails
    // image 4 alone, and requirement 3 accepts all, so 3 does not ask for both versions at once.
    // An empty dictionary still counts as OPI and is a hit under requirement 1, but a string does
    // not, so the last row has no hit. Requirement 0 fails everything and 4 nothing.
    const struct {
        const char* opi;  // image 4's entry
        int32_t required;
        size_t hits;
        const char* reference;
    } cases[] = {
        {"/OPI << /1.3 << /F (a) >> /2.0 << /F (a) >> >>", 1, 3, "#4300519"},  // image, form, inner image
        {"/OPI << /1.3 << /F (a) >> /2.0 << /F (a) >> >>", 3, 0, "#4300521"},
        {"/OPI << /1.3 << /F (a) >> /2.0 << /F (a) >> >>", 2, 1, "#4300520"},
        {"/OPI << /1.3 << /F (a) >> >>", 0, 3, "none"},
        {"/OPI << /1.3 << /F (a) >> >>", 4, 0, "none"},
        {"/OPI << >>", 1, 3, "#4300519"},
        {"/OPI (not a dictionary)", 2, 0, "#4300520"},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opi) + " " + std::to_string(c.required));
        // The running number gives each row a file name of its own.
        std::unique_ptr<GODocument> document = OPIDocument("opi" + std::to_string(n++) + ".pdf", c.opi);
        GOVCheckOPIType check(c.required);
        // The check is linked before its walk, as in the other tests here that expect hits.
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *document);
        // There is one "Instances" value per hit, so their number is the number of objects that
        // failed. The external stream check differs in that it logs one total.
        EXPECT_EQ(govdoctest::LoggedValues(check, "Instances").size(), c.hits);
        EXPECT_EQ(check.HasFailed(), c.hits > 0);
        // The text depends on the required type alone and is pending even when nothing is hit, as
        // the row with requirement 3 shows. Values outside 1 to 3 give "none".
        EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "ReferenceOPIType"), c.reference);
    }
    // The type travels from one check to another through the stored values. A new check starts at
    // 1, so storing 2 makes sure that the final 2 was really loaded.
    GOVCheckOPIType check(2);
    govtest::GOVTStoredAction stored;
    check.SaveParameters(stored.values);
    GOVCheckOPIType loaded;
    EXPECT_EQ(loaded.GetOPIType(), 1);
    loaded.LoadParameters(stored.values);
    EXPECT_EQ(loaded.GetOPIType(), 2);
    govdoctest::ExpectPrototype(1190, "Check OPI type", 3825074176u);
    govdoctest::ExpectPrototype(2087, "Select images with OPI info", 3825074176u);
}

TEST_F(GOVExternalContentChecksTest, ExternalStreamsAreCountedOnce) {
    // The objects are the specification 4, the streams 5 and 6 that both name it, the ordinary
    // stream 7, and the array 8. Streams 5 and 6 can be reached through the catalog's list and
    // again through array 8, so counting visits would give 4.
    std::unique_ptr<GODocument> document =
        Listed("external.pdf", {"<< /Type /Filespec /F (outside.dat) >>", govfixture::Stream("/F 4 0 R", ""),
                                govfixture::Stream("/F 4 0 R", ""), govfixture::Stream("", "inside"), "[5 0 R 6 0 R]"});
    GOVCheckExternalStreams check;
    check.LinkNew();
    govdoctest::RunVisitor(check, *document);
    // A single entry holds the total as text. It is 2 although both streams share one file
    // specification, so streams are counted and not the files they name.
    EXPECT_EQ(govdoctest::LoggedValues(check, "Occurences"), std::vector<std::string>{"2"});
    EXPECT_TRUE(check.HasFailed());
    std::unique_ptr<GODocument> none = Listed("inside.pdf", {govfixture::Stream("", "inside")});
    GOVCheckExternalStreams clean;
    govdoctest::RunVisitor(clean, *none);
    EXPECT_TRUE(govdoctest::LoggedValues(clean, "Occurrences").empty());
    EXPECT_TRUE(govdoctest::Logged(clean).empty());
}

TEST_F(GOVExternalContentChecksTest, FileSpecificationsByKind) {
    // These become objects 4 to 8. Object 4 is local with an embedded file, 5 and 6 are local
    // without one, 7 is a URL specification, and 8 is the stream that the EF entry of object 4
    // names, so it has to stay fifth.
    const std::vector<std::string> specs = {
        "<< /Type /Filespec /F (a.txt) /UF (a.txt) /EF << /F 8 0 R >> >>", "<< /Type /Filespec /F (b.txt) >>",
        "<< /Type /Filespec /F (c.txt) /UF (c.txt) >>", "<< /Type /Filespec /FS /URL /F (http://x/) >>",
        govfixture::Stream("/Type /EmbeddedFile", "data")};
    // Type 0 takes local specifications and 1 takes URL ones; state 0 wants an embedded file, 1
    // wants none, and 2 takes either. The local ones split into 1 embedded and 2 not, together 3.
    // The URL specification has no EF, so it counts under state 2 but not under 0. The unknown
    // type 2 and the unknown state 3 match nothing.
    const struct {
        int32_t types, state;
        const char* count;  // null for no hit
        const char* typeText;
        const char* stateText;
    } cases[] = {{0, 0, "1", "#4306974", "#4306976"}, {0, 1, "2", "#4306974", "#4306977"},
                 {0, 2, "3", "#4306974", "none"},     {1, 2, "1", "#4306975", "none"},
                 {1, 0, nullptr, "#4306975", "#4306976"}, {2, 2, nullptr, "none", "none"},
                 {0, 3, nullptr, "#4306974", "none"}};
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.types) + "," + std::to_string(c.state));
        std::unique_ptr<GODocument> document = Listed("specs" + std::to_string(n++) + ".pdf", specs);
        GOVCheckFileSpecs check(c.types, c.state);
        check.LinkNew();
        govdoctest::RunVisitor(check, *document);
        const std::vector<std::string> counts = govdoctest::LoggedValues(check, "Occurrences");
        // No match means no entry at all, not an entry of "0", so the expected list is empty for a
        // null count.
        EXPECT_EQ(counts, c.count ? std::vector<std::string>{c.count} : std::vector<std::string>{});
        EXPECT_EQ(check.HasFailed(), c.count != nullptr);
        // Both texts follow from the parameters and not from the result, so they are compared for
        // the rows without a hit as well.
        EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "FileSpecType"), c.typeText);
        EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "EmbeddedState"), c.stateText);
    }
}

TEST_F(GOVExternalContentChecksTest, FileSpecificationFormats) {
    // Format 1 packs a pair into one code under key 1: types 0 with state 0 is code 1, types 0
    // with state 1 is code 2, and types 1 with state 2 is code 4. Pairs without such a code are
    // saved as format 2, with the types under key 1 and the state under key 2, so (1, 0) is stored
    // as 1 and 0.
    const struct {
        int32_t types, state;
        int32_t format;
        std::vector<int32_t> keys;  // keys 1 and, for format 2, 2
    } saved[] = {{0, 0, 1, {1}}, {0, 1, 1, {2}}, {1, 2, 1, {4}}, {1, 0, 2, {1, 0}}, {0, 2, 2, {0, 2}}};
    for (const auto& c : saved) {
        SCOPED_TRACE(std::to_string(c.types) + "," + std::to_string(c.state));
        govtest::GOVTStoredAction stored;
        GOVCheckFileSpecs check(c.types, c.state);
        check.SaveParameters(stored.values);
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{c.format});
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // Starting from -1 keeps a value that was never written from passing as a stored 0.
            int32_t value = -1;
            EXPECT_TRUE(stored.values.GetLong(static_cast<int32_t>(i + 1), value));
            EXPECT_EQ(value, c.keys[i]);
        }
        // The pair 7, 7 is in none of the rows, so a loader that left its fields alone would be
        // noticed.
        GOVCheckFileSpecs loaded(7, 7);
        loaded.LoadParameters(stored.values);
        EXPECT_EQ(loaded.GetFileSpecTypes(), c.types);
        EXPECT_EQ(loaded.GetEmbeddedState(), c.state);
    }
    // Format 1 with an unknown code, no format at all, and a format this
    // class does not know.
    const struct {
        // A code of 2 without a stored format is read as format 1 would read it, giving types 0
        // and state 1. Code 3 in format 1 and anything in format 3 leave the values 7 and 7 that
        // the check was built with.
        int32_t format;  // 0 for none stored
        int32_t code;
        int32_t types, state;
    } loads[] = {{1, 3, 7, 7}, {0, 2, 0, 1}, {3, 4, 7, 7}};
    for (const auto& c : loads) {
        govtest::GOVTStoredAction stored;
        stored.values.PutLong(1, c.code);
        // Zero means that no version is written, which is a different case from a version of 0.
        if (c.format) GOVDocumentSupport::StoreVersion(stored.values, c.format);
        GOVCheckFileSpecs loaded(7, 7);
        loaded.LoadParameters(stored.values);
        EXPECT_EQ(loaded.GetFileSpecTypes(), c.types) << c.format << " " << c.code;
        EXPECT_EQ(loaded.GetEmbeddedState(), c.state) << c.format << " " << c.code;
    }
}

TEST_F(GOVExternalContentChecksTest, MissingFileSpecificationKeys) {
    // A specification of its own kind decides what is asked of it: the URL one may lack UF, the
    // local one may not. In the third row object 4 lacks F and object 5 lacks UF, so the list
    // reads "[F,UF]" in the order of the objects.
    const struct {
        const char* name;
        std::vector<std::string> specs;
        const char* keys;  // null for no hit
    } cases[] = {
        {"a URL specification lacking UF", {"<< /Type /Filespec /FS /URL /F (http://x/) >>"}, nullptr},
        {"a local one lacking UF only", {"<< /Type /Filespec /F (a.txt) >>"}, "[UF]"},
        {"both keys, in the order found",
         {"<< /Type /Filespec /UF (u.txt) >>", "<< /Type /Filespec /F (a.txt) >>"},
         "[F,UF]"},
        {"complete", {"<< /Type /Filespec /F (a.txt) /UF (a.txt) >>"}, nullptr},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Listed("keys" + std::to_string(n++) + ".pdf", c.specs);
        GOVCheckFileSpecKeys check;
        check.LinkNew();
        govdoctest::RunVisitor(check, *document);
        // The missing keys of the whole document are gathered into one bracketed value, so there
        // is one entry at most, however many specifications are incomplete.
        EXPECT_EQ(govdoctest::LoggedValues(check, "Keys"),
                  c.keys ? std::vector<std::string>{c.keys} : std::vector<std::string>{});
        EXPECT_EQ(check.HasFailed(), c.keys != nullptr);
    }
    govdoctest::ExpectPrototype(4753, "Check file specification keys", 0xffffffffu);
    govdoctest::ExpectPrototype(4403, "Check for file specifications", 3825074176u);
    govdoctest::ExpectPrototype(4319, "Check for external streams", 3825074176u);
}

// What the bytes of an embedded file tell: a PDF header within the first
// kilobyte, an identification of part 1 or 2 as an element or an attribute
// of any prefix, with the identification schema's namespace; a claim that
// spans two reads counts, a file beyond the limit is not judged.
TEST_F(GOVExternalContentChecksTest, EmbeddedFileBytesAreJudged) {
    const std::string space = " xmlns:id=\"http://www.aiim.org/pdfa/ns/id/\" ";
    // Longer than the 65536 bytes allowed in the last row, so the claim behind it lies out of
    // reach.
    const std::string padding(70000, ' ');
    // In the row across two reads, 56 bytes of header and opening tag and 65476 blanks put the
    // part element at offset 65532, so it straddles offset 65536. Part 12 guards against accepting
    // a value for its first digit. Junk of 500 bytes leaves the header within the first kilobyte,
    // 1100 bytes do not. In the last row a PDF header was seen but the data runs past the limit,
    // so the answer is kUnjudged and not kNoClaim.
    const struct {
        const char* name;
        std::string bytes;
        int64_t limit;
        GOVCheckEmbeddedPDFA::Verdict verdict;
    } cases[] = {
        {"element", "%PDF-1.7\n<x" + space + "><id:part>2</id:part>", GOVCheckEmbeddedPDFA::kReadLimit,
         GOVCheckEmbeddedPDFA::kClaimsPDFA},
        {"attribute with blanks", "%PDF-1.4\n<rdf:Description" + space + "id:part = ' 1 ' />",
         GOVCheckEmbeddedPDFA::kReadLimit, GOVCheckEmbeddedPDFA::kClaimsPDFA},
        {"header after junk", std::string(500, 'x') + "%PDF-1.7\n<x" + space + "><id:part>1</id:part>",
         GOVCheckEmbeddedPDFA::kReadLimit, GOVCheckEmbeddedPDFA::kClaimsPDFA},
        {"a claim across two reads", "%PDF-1.7\n<x" + space + ">" + std::string(65536 - 60, ' ') + "<id:part>2</id:part>",
         GOVCheckEmbeddedPDFA::kReadLimit, GOVCheckEmbeddedPDFA::kClaimsPDFA},
        {"part 3", "%PDF-1.7\n<x" + space + "><id:part>3</id:part>", GOVCheckEmbeddedPDFA::kReadLimit,
         GOVCheckEmbeddedPDFA::kNoClaim},
        {"part 12", "%PDF-1.7\n<x" + space + "><id:part>12</id:part>", GOVCheckEmbeddedPDFA::kReadLimit,
         GOVCheckEmbeddedPDFA::kNoClaim},
        {"no namespace", "%PDF-1.7\n<id:part>2</id:part>", GOVCheckEmbeddedPDFA::kReadLimit,
         GOVCheckEmbeddedPDFA::kNoClaim},
        {"plain text", "Some words.\n", GOVCheckEmbeddedPDFA::kReadLimit, GOVCheckEmbeddedPDFA::kNotPDF},
        {"header too late", std::string(1100, 'x') + "%PDF-1.7\n", GOVCheckEmbeddedPDFA::kReadLimit,
         GOVCheckEmbeddedPDFA::kNotPDF},
        {"empty", "", GOVCheckEmbeddedPDFA::kReadLimit, GOVCheckEmbeddedPDFA::kNotPDF},
        {"beyond the limit", "%PDF-1.7\n" + padding + "<x" + space + "><id:part>2</id:part>", 65536,
         GOVCheckEmbeddedPDFA::kUnjudged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GBuffer bytes(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        GMemoryInStream in(bytes);
        // The start value -1 would satisfy the upper bound by itself. The test for at least 0
        // shows that Judge has set the count, for empty input too.
        int64_t consumed = -1;
        EXPECT_EQ(GOVCheckEmbeddedPDFA::Judge(in, c.limit, &consumed), c.verdict);
        // No more may be consumed than the limit allows or the data holds, whichever is smaller.
        EXPECT_LE(consumed, std::min<int64_t>(c.limit, static_cast<int64_t>(c.bytes.size())));
        EXPECT_GE(consumed, 0);
    }
}

// The check over the embedded files of a document: one hit per file that
// is no PDF/A-1 or PDF/A-2 file, named by its specification; a stream
// that two specifications share is judged once; a stream that cannot be
// decoded is not judged; a specification without EF is no embedded file.
TEST_F(GOVExternalContentChecksTest, EmbeddedFilesArePDFAFiles) {
    const std::string pdfa = "%PDF-1.7\n<x xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"><pdfaid:part>2</pdfaid:part>";
    // The second argument is the object number of the embedded stream, which the caller has to
    // work out from its place in the list, starting at 4.
    auto spec = [](const std::string& name, int32_t stream) {
        return "<< /Type /Filespec /F (" + name + ") /UF (" + name + ") /EF << /F " + std::to_string(stream) +
               " 0 R >> >>";
    };
    // In the second row the specifications are 4 and 5 and their streams 6 and 7. Stream 8 has no
    // specification and adds nothing. In the third row both specifications lead to stream 6 and
    // the name of the first one is reported. The data "zz" cannot be inflated, since the low four
    // bits of "z" (0x7a) are 10 and zlib requires method 8 there.
    const struct {
        const char* name;
        std::vector<std::string> objects;  // from 4 on
        std::vector<std::string> names;
    } cases[] = {
        {"a PDF/A file", {spec("a.pdf", 5), govfixture::Stream("/Type /EmbeddedFile", pdfa)}, {}},
        {"a text and a plain PDF file",
         {spec("a.txt", 6), spec("b.pdf", 7), govfixture::Stream("/Type /EmbeddedFile", "words"),
          govfixture::Stream("/Type /EmbeddedFile", "%PDF-1.4\n1 0 obj << >> endobj"),
          govfixture::Stream("/Type /EmbeddedFile", pdfa)},
         {"a.txt", "b.pdf"}},
        {"one stream, two specifications",
         {spec("a.txt", 6), spec("again.txt", 6), govfixture::Stream("/Type /EmbeddedFile", "words")},
         {"a.txt"}},
        {"undecodable data", {spec("a.pdf", 5), govfixture::Stream("/Type /EmbeddedFile /Filter /FlateDecode", "zz")}, {}},
        {"no EF", {"<< /Type /Filespec /F (a.txt) /UF (a.txt) >>"}, {}},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Listed("embedded" + std::to_string(n++) + ".pdf", c.objects);
        GOVCheckEmbeddedPDFA check;
        check.LinkNew();
        govdoctest::RunVisitor(check, *document);
        // Sorting a copy lets a row list its names in any order. A name that is to be logged twice
        // would have to be listed twice.
        std::vector<std::string> expected = c.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(govdoctest::LoggedValues(check, "FileName"), expected);
        EXPECT_EQ(check.HasFailed(), !c.names.empty());
    }
    govdoctest::ExpectPrototype(4791, "Check that embedded files are PDF/A files", 0xffffffffu);
}

TEST_F(GOVExternalContentChecksTest, OPITypesAgreeWithQpdf) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    // The expected value is a sum of bits, 1 for version 1.3 and 2 for version 2.0, so both
    // together give 3. A version key whose value is not a dictionary adds nothing, as in the last
    // row.
    const struct {
        const char* opi;
        int32_t found;
    } cases[] = {{"/OPI << /1.3 << /F (a) >> >>", 1}, {"/OPI << /2.0 << /F (a) >> >>", 2},
                 {"/OPI << /1.3 << /F (a) >> /2.0 << /F (b) >> >>", 3}, {"/OPI << /1.3 (x) >>", 0}};
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opi);
        // The same name serves to create the document and to find the written file in the scratch
        // folder for qpdf.
        const std::string name = "shown" + std::to_string(n++) + ".pdf";
        std::unique_ptr<GODocument> document = OPIDocument(name, c.opi);
        // qpdf's view of image 4's dictionary.
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=4", fScratch.File(name)}, shown), 0);
        // Searching for the key together with "<<" finds only versions whose value is a
        // dictionary. The string in the last row is shown as "/1.3 (x)" and leaves the bit unset.
        const int32_t byQpdf = (shown.find("/1.3 <<") != std::string::npos ? 1 : 0) |
                               (shown.find("/2.0 <<") != std::string::npos ? 2 : 0);
        EXPECT_EQ(byQpdf, c.found) << shown;
        GAObject opi;
        StreamDict(*document, 4).Get(opi, GName("OPI"));
        EXPECT_EQ(GOVCheckOPIType::TypeFound(GADict(opi)), c.found);
    }
}

TEST_F(GOVExternalContentChecksTest, CorpusOPIAgreesWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t files = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        // The image and form XObjects with an OPI dictionary, by qpdf.
        ovtest::Json json;
        try {
            json = govfixture::QpdfJson(file);
        } catch (...) {
            continue;  // qpdf could not show it
        }
        const ovtest::Json* root = json.Find("qpdf");
        // The second item of qpdf's "qpdf" array holds the objects by key, so output without it
        // offers nothing to compare.
        if (!root || root->items.size() < 2) continue;
        std::unique_ptr<GODocument> document;
        // A corpus file that the engine refuses to open is passed over, because the comparison is
        // about OPI and not about reading damaged files.
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (...) {
            continue;
        }
        SCOPED_TRACE(file);
        size_t withOPI = 0;
        for (const auto& entry : root->items[1].members) {
            const ovtest::Json* stream = entry.second.Find("stream");
            const ovtest::Json* dict = stream ? stream->Find("dict") : nullptr;
            const ovtest::Json* subtype = dict ? dict->Find("/Subtype") : nullptr;
            // Objects that are not streams fall out here as well, since they leave subtype null.
            if (!subtype || (subtype->text != "/Image" && subtype->text != "/Form")) continue;
            // The OPI entry may be an indirect reference, so it is resolved before its kind is
            // looked at.
            const ovtest::Json* opi = govfixture::QpdfResolve(json, dict->Find("/OPI"));
            const bool qpdfHas = opi && opi->kind == ovtest::Json::kObject;
            withOPI += qpdfHas;
            // The same object through the engine.
            const std::string key = entry.first;  // "obj:N G R"
            // The number starts after the four characters "obj:" and atoi stops at the blank, so
            // "obj:12 0 R" gives 12.
            const int32_t number = std::atoi(key.c_str() + 4);
            const GADict dict2 = StreamDict(*document, number);
            // Where the engine has no stream under that number there is no dictionary to compare,
            // so the object is left out.
            if (!dict2.IsValid()) continue;
            GAObject own;
            dict2.Get(own, GName("OPI"));
            EXPECT_EQ(own.IsValid() && own.GetType() == kGADict, qpdfHas) << key;
        }
        // Nothing is selected where qpdf shows no OPI.
        if (withOPI == 0) {
            // One probe collects the answers of all pages. The walk is made only for files without
            // OPI, where a minus is certain; a count above 0 does not tell which objects are drawn
            // on a page.
            OPIProbe probe;
            for (int32_t p = 0; p < document->GetPageCount(); ++p) {
                try {
                    GOContextScope scope(document.get());
                    document->GetPage(p)->Accept(probe);
                } catch (...) {
                    // A damaged page ends its walk.
                }
            }
            for (const std::string& seen : probe.seen) EXPECT_EQ(seen.back(), '-') << seen;
        }
        ++files;
    }
    // Files are skipped silently above, so without this the test could pass with nothing compared.
    EXPECT_GT(files, 0);
}
