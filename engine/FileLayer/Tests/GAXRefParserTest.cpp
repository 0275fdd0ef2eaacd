// Reading cross-reference sections: classic tables in their many layouts,
// cross-reference streams, hybrid files, incremental updates and linearized
// files, the errors of damaged sections and hostile chains, and every file of
// the corpus against the entries qpdf reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GADict.h"
#include "GAException.h"
#include "GANativePDFFile.h"
#include "GANativeXRefParser.h"
#include "GANumber.h"
#include "GAObjectId.h"
#include "GAXRefOriginal.h"
#include "GName.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

namespace {

using doctest::Id;
using doctest::PdfBuilder;

// Fixture that turns bytes into a scratch file, opens it and parses its cross-reference data. Open
// and Read return a reference to the object in fXRef, which the next call of either one destroys,
// so a test must finish with one result before it asks for another.
class XRefParserTest : public nativetest::NativeTest {
protected:
    // The cross-reference data of the file, read with ReadAll.
    GAXRefOriginal& Read(const std::string& bytes) {
        Open(bytes);
        GANativeXRefParser(fDoc.GetDocImp(), *fXRef).ReadAll();
        return *fXRef;
    }
    // The data of the file, made but not read.
    GAXRefOriginal& Open(const std::string& bytes) {
        // The cross-reference data was made with a raw pointer to the file, so it goes first and
        // the file after it.
        fXRef.reset();
        fFile.reset();
        // The counter gives every file of a test its own name, test1.pdf, test2.pdf and so on, so
        // a loop over cases never writes over an earlier file.
        const std::string path = fScratch.File("test" + std::to_string(++fFiles) + ".pdf");
        doctest::WriteFile(path, bytes);
        fFile.reset(new GANativePDFFile(doctest::Path(path)));
        // With -1 the data covers the whole file. IncrementalUpdatesAreReadNewestFirst passes a
        // revision end here instead and gets the older state.
        fXRef.reset(new GAXRefOriginal(fFile.get(), -1));
        return *fXRef;
    }
    // The id of the GAException that `work` throws; 0 when it throws none.
    static int32_t ErrorOf(const std::function<void()>& work) {
        return ovtest::ThrownId<GAException>(work);
    }
    // The parsed data stays in fXRef after the call, so a test that expects 0 can go on to inspect
    // it.
    int32_t ReadError(const std::string& bytes) {
        return ErrorOf([&] { Read(bytes); });
    }

    // The same order as in Open, and before the base class tears down what it owns.
    void TearDown() override {
        fXRef.reset();
        fFile.reset();
        nativetest::NativeTest::TearDown();
    }

    ovtest::ScratchDir fScratch;
    int32_t fFiles = 0;
    std::unique_ptr<GANativePDFFile> fFile;
    std::unique_ptr<GAXRefOriginal> fXRef;
};

int64_t Number(const GADict& dict, const char* key) {
    GANumber number;
    dict.GetNumber(number, GName(key));
    return number.GetInt64();
}

// Two objects and the table text between "xref" and "trailer" made by
// `table` from their offsets.
std::string TwoObjectFile(const std::function<std::string(int64_t, int64_t)>& table,
                          const std::string& afterTable = "trailer\n<< /Size 3 /Root 1 0 R >>\n") {
    PdfBuilder pdf;
    const int64_t first = pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t second = pdf.Object(2, "(two)");
    const int64_t xref = pdf.Position();
    // The text of `table` follows "xref" with nothing between them, so it has to bring its own
    // line break. An empty afterTable puts the startxref part right behind the entries, which
    // gives a table without trailer.
    pdf.Raw("xref" + table(first, second) + afterTable);
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

// Pads with zeros on the left: Field(9, 10) gives "0000000009". The value must not be negative, or
// the sign lands behind the zeros, and must not have more digits than width, because the unsigned
// subtraction would wrap round.
std::string Field(int64_t value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<size_t>(width) - text.size(), '0') + text;
}

TEST_F(XRefParserTest, ClassicTablesReadWhateverTheirLayout) {
    struct Case {
        const char* what;
        std::function<std::string(int64_t, int64_t)> table;
    };
    const std::vector<Case> cases = {
        {"fixed 20-byte entries",
         [](int64_t a, int64_t b) {
             // Ten digits, a space, five digits, a space, the letter and CR LF make 20 bytes, the
             // entry size the PDF format prescribes.
             return "\n0 3\n0000000000 65535 f\r\n" + Field(a, 10) + " 00000 n\r\n" + Field(b, 10) + " 00000 n\r\n";
         }},
        {"line feeds only and extra spaces",
         [](int64_t a, int64_t b) {
             // The offsets are not padded here, so entries differ in length and the parser cannot
             // find them by multiplying an index by 20.
             return "\n0   3\n0 65535 f\n  " + std::to_string(a) + "    0   n\n" + std::to_string(b) + " 0 n\n";
         }},
        {"a comment line between entries",
         [](int64_t a, int64_t b) {
             // One comment ends with a line feed and the other with a lone carriage return. A
             // parser that took only line feeds as line ends would swallow the entry of object 2
             // with the second comment.
             return "\n0 3\n0000000000 65535 f \n% a note\n" + Field(a, 10) + " 00000 n \n%another\r" +
                    Field(b, 10) + " 00000 n \n";
         }},
        {"subsections, one of them empty",
         [](int64_t a, int64_t b) {
             // The header "5 0" announces no entries, so the next line, "1 2", has to be read as
             // another header. No object 5 may come of it.
             return "\n0 1\n0000000000 65535 f \n5 0\n1 2\n" + Field(a, 10) + " 00000 n \n" + Field(b, 10) +
                    " 00000 n \n";
         }},
        {"trailer directly followed by the dictionary", [](int64_t a, int64_t b) {
             return "\n0 3\n0000000000 65535 f \n" + Field(a, 10) + " 00000 n \n" + Field(b, 10) + " 00000 n \n";
         }}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The last case is picked out by its position, to get a trailer with no space before the
        // dictionary. New cases must go in front of it.
        const std::string bytes = i + 1 == cases.size()
                                      ? TwoObjectFile(cases[i].table, "trailer<< /Size 3 /Root 1 0 R >>\n")
                                      : TwoObjectFile(cases[i].table);
        GAXRefOriginal& xref = Read(bytes);
        // The expected offsets come from building the same two objects again. Their text must stay
        // the same as in TwoObjectFile; the table follows them and so cannot move them.
        PdfBuilder offsets;
        const int64_t first = offsets.Object(1, "<< /Type /Catalog >>");
        const int64_t second = offsets.Object(2, "(two)");
        EXPECT_TRUE(xref.IsInUse(Id(1)));
        EXPECT_TRUE(xref.IsInUse(Id(2)));
        // Object 0 heads the list of free objects and has generation 65535 in every one of these
        // tables.
        EXPECT_FALSE(xref.IsInUse(Id(0, 65535)));
        EXPECT_EQ(xref.GetByteOffset(Id(1)), first);
        EXPECT_EQ(xref.GetByteOffset(Id(2)), second);
        EXPECT_FALSE(xref.IsFromXRefStream(Id(1)));
        EXPECT_TRUE(xref.HasXRefTable());
        EXPECT_EQ(xref.GetMaxObjectNumber(), 2);
        ASSERT_TRUE(xref.GetTrailer().IsValid());
        EXPECT_EQ(Number(xref.GetTrailer(), "Size"), 3);
        EXPECT_FALSE(xref.GetSecondTrailer().IsValid());
        // One section without Prev means one revision, and it ends where the file ends.
        ASSERT_EQ(xref.GetRevisionEnds().Count(), 1);
        EXPECT_EQ(xref.GetRevisionEnds()[0], static_cast<int64_t>(bytes.size()));
    }
}

TEST_F(XRefParserTest, DamagedSectionsEndInTheirErrors) {
    auto entries = [](int64_t a, int64_t b) {
        return "\n0 3\n0000000000 65535 f \n" + Field(a, 10) + " 00000 n \n" + Field(b, 10) + " 00000 n \n";
    };
    struct Case {
        const char* what;
        std::string bytes;
        int32_t error;
    };
    // In the first case substr(4) cuts off "\n0 3", so that the header "0 4" stands before three
    // entries and the fourth is looked for where "trailer" begins. A broken entry, a missing one
    // or a negative count ends in 1000109. Words in place of a header's numbers and a missing
    // trailer end in 1000114, and a trailer dictionary that does not parse in 1000110.
    const std::vector<Case> cases = {
        {"more entries announced than written",
         TwoObjectFile([&](int64_t a, int64_t b) { return "\n0 4" + entries(a, b).substr(4); }), 1000109},
        {"an entry that is neither n nor f",
         TwoObjectFile([](int64_t a, int64_t) { return "\n0 2\n0000000000 65535 f \n" + Field(a, 10) + " 00000 x \n"; }),
         1000109},
        {"an offset that is not a number",
         TwoObjectFile([](int64_t, int64_t) { return "\n0 2\n0000000000 65535 f \nabc 00000 n \n"; }), 1000109},
        {"a negative count", TwoObjectFile([](int64_t, int64_t) { return "\n0 -1\n"; }), 1000109},
        {"a subsection header that is a word", TwoObjectFile([](int64_t, int64_t) { return "\nzero 1\n"; }), 1000114},
        {"a count that is a word", TwoObjectFile([](int64_t, int64_t) { return "\n0 one\n"; }), 1000114},
        {"a table without trailer", TwoObjectFile(entries, ""), 1000114},
        {"a trailer that does not parse", TwoObjectFile(entries, "trailer\n<< /Size 3 /Root >>\n"), 1000110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadError(c.bytes), c.error);
    }
}

TEST_F(XRefParserTest, BadStartsAndChainsEndInTheirErrors) {
    PdfBuilder base;
    base.Object(1, "<< /Type /Catalog >>");
    const std::string objects = base.Bytes();
    const int64_t xref = base.Position();
    auto section = [&](const std::string& trailer) {
        // Working on a copy of base makes the new section start at `xref` every time, so the cases
        // can name that offset in startxref or Prev before the section exists. The startxref part
        // is left to the caller.
        PdfBuilder pdf(base);
        pdf.XRefTable(pdf.Entries(), "/Size 2 " + trailer);
        return pdf;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int32_t error;
    };
    std::vector<Case> cases;
    {
        // Following this Prev leads back to the section just read; the reading has to end in an
        // error and not go round for ever.
        PdfBuilder pdf = section("/Prev " + std::to_string(xref));
        pdf.StartXRef(xref);
        cases.push_back({"a Prev that points at its own section", pdf.Bytes(), 1000108});
    }
    {
        // Two sections that name each other, reached from a third.
        PdfBuilder pdf(base);
        const int64_t a = pdf.Position();
        // The offset of the second section is not known yet, so eight characters hold its place.
        // The chain then runs from c to b to a and back to b, a loop that does not include the
        // section startxref names.
        pdf.XRefTable(pdf.Entries(), "/Size 2 /Prev B_OFFSET");
        const int64_t b = pdf.Position();
        pdf.XRefTable(pdf.Entries(), "/Size 2 /Prev " + std::to_string(a));
        const int64_t c = pdf.Position();
        pdf.XRefTable(pdf.Entries(), "/Size 2 /Prev " + std::to_string(b));
        pdf.StartXRef(c);
        std::string bytes = pdf.Bytes();
        // Same length as the placeholder, so no offset moves.
        std::string bText = std::to_string(b);
        // A shorter number is filled up with blanks, which a PDF reader skips as white space
        // before the next token.
        bText.resize(8, ' ');
        bytes.replace(bytes.find("B_OFFSET"), 8, bText);
        cases.push_back({"a Prev chain that comes back to an earlier section", bytes, 1000108});
    }
    // The section itself is whole, but nothing in the file says where it starts.
    cases.push_back({"no startxref", objects + "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1 >>\n", 1000113});
    cases.push_back({"a startxref of 0", objects + "startxref\n0\n%%EOF\n", 1000113});
    cases.push_back({"a section that starts with a word", objects + "startxref\n9\n%%EOF\n", 1000108});
    cases.push_back({"a startxref past the end of the file", objects + "startxref\n99999999999\n%%EOF\n", 1000108});
    // This offset is only 7 below the largest signed 64-bit value, so adding a header offset or a
    // length of more than 7 to it would overflow. The parser has to turn it down before such a sum
    // can matter.
    cases.push_back(
        {"a startxref far past any file", objects + "startxref\n9223372036854775800\n%%EOF\n", 1000108});
    {
        // The section that startxref names is sound here, so the error can only come from
        // following Prev.
        PdfBuilder pdf = section("/Prev 999999");
        pdf.StartXRef(xref);
        cases.push_back({"a Prev past the end of the file", pdf.Bytes(), 1000108});
    }
    {
        // The offset is that of object 1, a real object at a valid place, but a plain dictionary
        // with no stream data.
        PdfBuilder pdf = section("/XRefStm " + std::to_string(base.OffsetOf(1)));
        pdf.StartXRef(xref);
        cases.push_back({"an XRefStm that is no stream", pdf.Bytes(), 1000108});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadError(c.bytes), c.error);
    }
}

TEST_F(XRefParserTest, ReadSectionDoesNotSplitTrailerFromItsDictionary) {
    const std::string bytes = TwoObjectFile(
        [](int64_t a, int64_t b) {
            return "\n0 3\n0000000000 65535 f \n" + Field(a, 10) + " 00000 n \n" + Field(b, 10) + " 00000 n \n";
        },
        "trailer<< /Size 3 >>\n");
    // Nothing is compared: an exception out of ReadAll would fail the test by itself.
    Read(bytes);  // ReadAll separates "<"
    // The same bytes are opened afresh, because the data from Read is already filled.
    GAXRefOriginal& xref = Open(bytes);
    // find stops at the first "xref", which is the table; the one inside "startxref" comes later
    // in the file.
    const int64_t section = static_cast<int64_t>(bytes.find("xref"));
    EXPECT_EQ(ErrorOf([&] { GANativeXRefParser(fDoc.GetDocImp(), xref).ReadSection(section); }), 1000114);

    const std::string spaced = TwoObjectFile([](int64_t a, int64_t b) {
        return "\n0 3\n0000000000 65535 f \n" + Field(a, 10) + " 00000 n \n" + Field(b, 10) + " 00000 n \n";
    });
    GAXRefOriginal& other = Open(spaced);
    const int64_t tableAt = static_cast<int64_t>(spaced.find("xref"));
    const int64_t afterTrailer = GANativeXRefParser(fDoc.GetDocImp(), other).ReadSection(tableAt);
    // ReadSection returns a distance from the start of the section, not a file position, hence the
    // sum with tableAt. It ends right after the keyword, whose 7 letters are therefore the last
    // ones before that point.
    EXPECT_EQ(spaced.substr(static_cast<size_t>(tableAt + afterTrailer) - 7, 7), "trailer");
    EXPECT_TRUE(other.HasInUseEntry(Id(2)));
    // No trailer and no revision end come from a single section.
    EXPECT_FALSE(other.GetTrailer().IsValid());
    EXPECT_EQ(other.GetRevisionEnds().Count(), 1);
}

TEST_F(XRefParserTest, IncrementalUpdatesAreReadNewestFirst) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t oldTwo = pdf.Object(2, "(old two)");
    pdf.Object(3, "(three)");
    const int64_t first = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 4 /Root 1 0 R");
    pdf.StartXRef(first);
    // The size after each StartXRef is kept, since that is where the revision ends. The three
    // values are compared with GetRevisionEnds further down.
    const int64_t firstEnd = static_cast<int64_t>(pdf.Bytes().size());
    // Update 1: object 2 rewritten.
    const int64_t two = pdf.Object(2, "(new two)");
    const int64_t second = pdf.Position();
    // A row gives number, generation, offset and whether the object is in use. Only object 2 is
    // listed, so objects 1 and 3 can be found only by following Prev to the first section.
    pdf.XRefTable({{2, 0, two, true}}, "/Size 4 /Root 1 0 R /Prev " + std::to_string(first));
    pdf.StartXRef(second);
    const int64_t secondEnd = static_cast<int64_t>(pdf.Bytes().size());
    // Update 2: object 3 deleted (its next generation 1), object 4 new.
    const int64_t four = pdf.Object(4, "(four)");
    const int64_t third = pdf.Position();
    // In the row of a free object the third value is the next free object number rather than an
    // offset, and 0 closes that list.
    pdf.XRefTable({{3, 1, 0, false}, {4, 0, four, true}}, "/Size 5 /Root 1 0 R /Prev " + std::to_string(second));
    pdf.StartXRef(third);

    GAXRefOriginal& xref = Read(pdf.Bytes());
    EXPECT_EQ(xref.GetByteOffset(Id(2)), two);
    EXPECT_TRUE(xref.IsInUse(Id(2)));
    EXPECT_FALSE(xref.IsInUse(Id(3, 0)));
    // The newest section frees the number, so neither the old generation 0 nor the coming
    // generation 1 is in use.
    EXPECT_FALSE(xref.IsInUse(Id(3, 1)));
    // HasInUseEntry asks something else than IsInUse: the first section's entry for generation 0
    // still counts, although a later section freed the object.
    EXPECT_TRUE(xref.HasInUseEntry(Id(3, 0)));
    EXPECT_TRUE(xref.IsInUse(Id(4)));
    EXPECT_EQ(xref.GetGeneration(3), 1);
    // The free number comes back with the generation the newest section gave it.
    GTable<GAObjectId> free;
    xref.GetFreeObjectIDs(free);
    ASSERT_EQ(free.Count(), 1);
    EXPECT_EQ(free[0], Id(3, 1));
    // The main trailer is that of the newest section, with Size 5; the second one is the next met
    // on the way back through Prev.
    EXPECT_EQ(Number(xref.GetTrailer(), "Size"), 5);
    EXPECT_EQ(Number(xref.GetSecondTrailer(), "Size"), 4);
    const GTable<int64_t>& ends = xref.GetRevisionEnds();
    ASSERT_EQ(ends.Count(), 3);
    // The ends are in file order, oldest first, although the sections are read from the newest
    // backwards.
    EXPECT_EQ(ends[0], firstEnd);
    EXPECT_EQ(ends[1], secondEnd);
    EXPECT_EQ(ends[2], static_cast<int64_t>(pdf.Bytes().size()));

    // The data of the first revision alone, as the object factory reads it.
    GAXRefOriginal older(fFile.get(), ends[0]);
    GANativeXRefParser(fDoc.GetDocImp(), older).ReadAll();
    // Both updates are undone in this view: object 2 has its old offset, object 3 is in use again
    // and object 4 is unknown.
    EXPECT_EQ(older.GetByteOffset(Id(2)), oldTwo);
    EXPECT_TRUE(older.IsInUse(Id(3)));
    EXPECT_FALSE(older.IsInUse(Id(4)));
    EXPECT_EQ(Number(older.GetTrailer(), "Size"), 4);
}

TEST_F(XRefParserTest, OffsetsCountFromTheHeader) {
    // The second argument is put in front of the header and is 16 bytes long, the line feed
    // included. Offsets from the builder, and so those written in the table and after startxref,
    // do not count it.
    PdfBuilder pdf("%PDF-1.4\n", "sixteen bytes!!\n");
    const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 2");
    pdf.StartXRef(xref);
    GAXRefOriginal& data = Read(pdf.Bytes());
    // GetByteOffset gives positions in the file: an object 9 bytes after the header would be
    // reported at 25.
    EXPECT_EQ(data.GetByteOffset(Id(1)), one + 16);
    // Revision ends are file positions too, so the bytes before the header are part of them.
    EXPECT_EQ(data.GetRevisionEnds()[0], static_cast<int64_t>(pdf.Bytes().size()));
}

TEST_F(XRefParserTest, CrossReferenceStreamsDecodeTheirEntries) {
    // Without Index: one subsection from 0; widths 1 2 1.
    {
        PdfBuilder pdf;
        const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t xref = pdf.Position();
        // A row holds type, second field and third field. Type 0 is a free object, type 1 an
        // offset with a generation, type 2 an object stream number with an index in it. The third
        // field is one byte wide here, so the generation of object 0 is 255 and not 65535. Object
        // 2 is placed in object 1, a plain dictionary: only what the entry says is tested, the
        // object stream is not opened.
        pdf.XRefStream(3, {{0, 0, 255}, {1, static_cast<uint64_t>(one), 0}, {2, 1, 0}, {1, static_cast<uint64_t>(xref), 0}},
                       {1, 2, 1}, 4, "/Root 1 0 R");
        pdf.StartXRef(xref);
        GAXRefOriginal& data = Read(pdf.Bytes());
        EXPECT_EQ(data.GetByteOffset(Id(1)), one);
        EXPECT_TRUE(data.IsFromXRefStream(Id(1)));
        EXPECT_FALSE(data.HasXRefTable());
        EXPECT_TRUE(data.IsInObjectStream(Id(2)));
        EXPECT_EQ(data.GetObjectStream(Id(2)).GetNumber(), 1u);
        // The stream has a row for itself, the last of the four, with its own start as the offset.
        EXPECT_TRUE(data.IsInUse(Id(3)));
        EXPECT_EQ(data.GetByteOffset(Id(3)), xref);
        GTable<GAObjectId> streams;
        data.GetXRefStreams(streams);
        ASSERT_EQ(streams.Count(), 1);
        EXPECT_EQ(streams[0], Id(3));
        EXPECT_EQ(Number(data.GetTrailer(), "Size"), 4);
        EXPECT_EQ(data.GetRevisionEnds()[0], static_cast<int64_t>(pdf.Bytes().size()));
    }
    // Widths 0 2 0 and an Index of two subsections: every entry is in use
    // with generation 0.
    {
        PdfBuilder pdf;
        const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t seven = pdf.Object(7, "(seven)");
        const int64_t xref = pdf.Position();
        // A type field of width 0 counts as type 1, and a third field of width 0 as 0. The Index
        // pairs are start and count: "1 1" gives the first row to object 1, "7 2" the next two to
        // objects 7 and 8.
        pdf.XRefStream(8, {{1, static_cast<uint64_t>(one), 0}, {1, static_cast<uint64_t>(seven), 0},
                           {1, static_cast<uint64_t>(xref), 0}},
                       {0, 2, 0}, 9, "/Index [1 1 7 2]");
        pdf.StartXRef(xref);
        GAXRefOriginal& data = Read(pdf.Bytes());
        EXPECT_EQ(data.GetByteOffset(Id(1)), one);
        EXPECT_EQ(data.GetByteOffset(Id(7)), seven);
        EXPECT_EQ(data.GetByteOffset(Id(8)), xref);
        // No Index pair covers object 0, so it must not get an entry from a row meant for another
        // object.
        EXPECT_FALSE(data.HasInUseEntry(Id(0)));
        EXPECT_EQ(data.GetMaxObjectNumber(), 8);
    }
    // Data that ends early: the entries decoded up to there stay.
    {
        PdfBuilder pdf;
        const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t xref = pdf.Position();
        // Index promises 50 entries from 0 and 40 from 60, but the data holds just two rows.
        // Reading stops after object 1 without an error.
        pdf.XRefStream(3, {{0, 0, 255}, {1, static_cast<uint64_t>(one), 0}}, {1, 2, 1}, 100,
                       "/Index [0 50 60 40]");
        pdf.StartXRef(xref);
        GAXRefOriginal& data = Read(pdf.Bytes());
        EXPECT_TRUE(data.IsInUse(Id(1)));
        // No row lists object 3, so its entry comes from the parser having read the stream there.
        // The announced numbers up to 99 leave no trace.
        EXPECT_EQ(data.GetMaxObjectNumber(), 3);  // the stream itself
    }
}

TEST_F(XRefParserTest, HostileStreamFieldsAreBounded) {
    struct Case {
        const char* what;
        int widths[3];
        std::string dict;
        int32_t error;
        int32_t maxNumber;
    };
    // Where no error is expected, the highest number is 5, the cross-reference stream's own
    // object; the data can fill no number above 2. So the huge counts must neither create entries
    // nor keep the loop running when an entry takes no bytes. The -1 of the other cases is never
    // compared.
    const std::vector<Case> cases = {
        {"no bytes per entry and two billion entries", {0, 0, 0}, "", 0, 5},
        {"no bytes per entry in a huge Index", {0, 0, 0}, "/Index [0 2147483647 5 2147483647]", 0, 5},
        {"a field of nine bytes", {1, 9, 1}, "", 1000114, -1},
        {"a negative width", {1, -1, 1}, "", 1000114, -1},
        {"a count past the data", {1, 2, 1}, "/Index [0 2147483647]", 0, 5},
        {"numbers past what an id holds", {1, 2, 1}, "/Index [536870911 3]", 1000114, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdfBuilder pdf;
        const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t xref = pdf.Position();
        // The dictionary is written by hand, because W has to disagree with the data in some
        // cases.
        std::string dict = "/Type /XRef /Size 2147483647 /W [" + std::to_string(c.widths[0]) + " " +
                           std::to_string(c.widths[1]) + " " + std::to_string(c.widths[2]) + "] " + c.dict;
        // Three real entries of widths 1 2 1, whatever W claims.
        std::string data = std::string("\x00\x00\x00\xff", 4) + std::string("\x01\x00", 2) +
                           std::string(1, static_cast<char>(one)) + std::string("\x00", 1) +
                           std::string("\x01\x00\x00\x00", 4);
        // The data is 12 bytes, three entries of four. Its pieces are made with explicit lengths,
        // since a zero byte would otherwise end the literal. The offset of object 1 is stored in a
        // single byte, so that object has to start below 256, as the first one in the file does.
        pdf.Stream(5, dict, data);
        pdf.StartXRef(xref);
        const int32_t error = ReadError(pdf.Bytes());
        EXPECT_EQ(error, c.error);
        if (c.error == 0) {
            // This looks at the data that ReadError left behind in fXRef.
            EXPECT_EQ(fXRef->GetMaxObjectNumber(), c.maxNumber);
        }
    }
    // An entry of a type other than 0, 1 and 2.
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t xref = pdf.Position();
    // The second row, for object 1, has type 3. Unlike data that ends early, an unknown type is an
    // error.
    pdf.XRefStream(3, {{0, 0, 255}, {3, 9, 0}}, {1, 2, 1}, 2, "");
    pdf.StartXRef(xref);
    EXPECT_EQ(ReadError(pdf.Bytes()), 1000114);
}

TEST_F(XRefParserTest, OffsetsBeyond32BitsKeepTheirValues) {
    // Entries may point anywhere: only the sections must lie in the file.
    const int64_t beyond4GiB = (int64_t(1) << 32) + 5;
    // The largest value that the ten digits of a table entry can hold.
    const int64_t tenDigits = 9999999999;
    // The value needs more than four bytes and its bytes all differ, so a lost or swapped byte of
    // the wide field would show.
    const int64_t eightBytes = 0x0123456789ABLL;
    struct Case {
        const char* what;
        std::function<std::string(PdfBuilder&)> sections;  // returns what startxref names
        std::vector<std::pair<uint32_t, int64_t>> offsets;
    };
    const std::vector<Case> cases = {
        {"10-digit table offsets",
         [&](PdfBuilder& pdf) {
             const int64_t xref = pdf.Position();
             // The first offset is the largest unsigned 32-bit value, the next ones lie above it.
             // No objects are written at all, since reading the table does not visit the places it
             // names.
             pdf.Raw("xref\n0 4\n0000000000 65535 f \n4294967295 00000 n \n" + std::to_string(beyond4GiB) +
                     " 00000 n \n" + std::to_string(tenDigits) + " 00000 n \ntrailer\n<< /Size 4 >>\n");
             return std::to_string(xref);
         },
         {{1, 4294967295LL}, {2, beyond4GiB}, {3, tenDigits}}},
        {"eight-byte stream fields",
         [&](PdfBuilder& pdf) {
             const int64_t xref = pdf.Position();
             // The second offset is 2^31, which would turn negative in a signed 32-bit number.
             pdf.XRefStream(5, {{1, static_cast<uint64_t>(eightBytes), 0}, {1, 2147483648ULL, 0}}, {1, 8, 2}, 3,
                            "/Index [1 2]");
             return std::to_string(xref);
         },
         {{1, eightBytes}, {2, 2147483648LL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdfBuilder pdf;
        const std::string start = c.sections(pdf);
        pdf.Raw("startxref\n" + start + "\n%%EOF\n");
        GAXRefOriginal& xref = Read(pdf.Bytes());
        for (const auto& entry : c.offsets) {
            EXPECT_TRUE(xref.IsInUse(Id(entry.first)));
            EXPECT_EQ(xref.GetByteOffset(Id(entry.first)), entry.second) << entry.first;
        }
    }
    // Prev and XRefStm beyond the file end the reading; they are not cut to
    // 32 bits, where they would name a section of the file.
    for (const char* link : {"/Prev", "/XRefStm"}) {
        SCOPED_TRACE(link);
        PdfBuilder pdf;
        const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t xref = pdf.Position();
        // 2^32 + the section's own offset.
        pdf.XRefTable({{0, 65535, 0, false}, {1, 0, one, true}},
                      "/Size 2 " + std::string(link) + " " + std::to_string((int64_t(1) << 32) + xref));
        pdf.StartXRef(xref);
        EXPECT_EQ(ReadError(pdf.Bytes()), 1000108);
    }
}

TEST_F(XRefParserTest, HybridFilesReadTheTableThenItsStream) {
    // Both runs describe the same objects and differ only in which dictionary holds the Prev that
    // leads to the base section.
    for (bool streamHasPrev : {false, true}) {
        SCOPED_TRACE(streamHasPrev ? "the stream's Prev leads on" : "the trailer's Prev leads on");
        PdfBuilder pdf;
        pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t oldTwo = pdf.Object(2, "(old two)");
        const int64_t base = pdf.Position();
        pdf.XRefTable(pdf.Entries(), "/Size 3 /Root 1 0 R");
        pdf.StartXRef(base);
        // The update: object 2 both in the table and in the stream (the
        // table wins), object 4 only in the stream, compressed in object 5.
        const int64_t newTwo = pdf.Object(2, "(new two)");
        const int64_t stream = pdf.Position();
        const std::string prev = streamHasPrev ? "/Prev " + std::to_string(base) : "";
        // Index "2 3" gives the rows to objects 2, 3 and 4. The row for object 2 has the old
        // offset on purpose, so that a stream overriding the table would be noticed. Object 3 is
        // free, and object 4 is the first object in object stream 5.
        pdf.XRefStream(6, {{1, static_cast<uint64_t>(oldTwo), 0}, {0, 0, 0}, {2, 5, 0}},
                       {1, 4, 2}, 7, "/Index [2 3] " + prev);
        const int64_t table = pdf.Position();
        // When the stream has a Prev, the trailer's own points past the end of the file, which
        // ends in an error if followed. That the file still reads shows that the stream's Prev is
        // taken in place of the trailer's.
        pdf.XRefTable({{2, 0, newTwo, true}},
                      "/Size 7 /Root 1 0 R /XRefStm " + std::to_string(stream) +
                          (streamHasPrev ? " /Prev 999999" : " /Prev " + std::to_string(base)));
        pdf.StartXRef(table);

        GAXRefOriginal& data = Read(pdf.Bytes());
        EXPECT_EQ(data.GetByteOffset(Id(2)), newTwo);
        EXPECT_FALSE(data.IsFromXRefStream(Id(2)));
        EXPECT_TRUE(data.IsInObjectStream(Id(4)));
        EXPECT_EQ(data.GetObjectStream(Id(4)).GetNumber(), 5u);
        // Neither the table nor a row of the stream lists object 6; as in the stream that ends
        // early, it is known from having been read.
        EXPECT_TRUE(data.IsInUse(Id(6)));
        // Object 1 is listed in the base section alone, so this shows that the right Prev was
        // followed.
        EXPECT_TRUE(data.IsInUse(Id(1)));
        EXPECT_EQ(Number(data.GetTrailer(), "Size"), 7);
        // The stream's dictionary is the second trailer met.
        EXPECT_TRUE(data.GetSecondTrailer().Has(GName("W")));
        EXPECT_TRUE(data.HasXRefTable());
        // The base and the update make two revisions; the stream belongs to the update and adds no
        // end of its own.
        EXPECT_EQ(data.GetRevisionEnds().Count(), 2);
    }
}

TEST_F(XRefParserTest, ALinearizedFirstSectionEndsNoRevision) {
    // The first-page section at the front names the main section at the end
    // as its Prev, as linearized files do.
    PdfBuilder pdf;
    const int64_t front = pdf.Position();
    // MAIN_OFFS holds nine characters for an offset that is known only once the objects are
    // written. The section closes with its own startxref and end-of-file marker, which could be
    // mistaken for the end of a revision.
    pdf.Raw("xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 3 /Root 1 0 R /Prev MAIN_OFFS >>\nstartxref\n0\n%%EOF\n");
    const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t two = pdf.Object(2, "(two)");
    const int64_t main = pdf.Position();
    pdf.XRefTable({{1, 0, one, true}, {2, 0, two, true}}, "/Size 3");
    // The last startxref of the file leads to the front; the main section just before it is
    // reached only through Prev.
    pdf.StartXRef(front);
    std::string bytes = pdf.Bytes();
    std::string mainText = std::to_string(main);
    mainText.resize(9, ' ');
    bytes.replace(bytes.find("MAIN_OFFS"), 9, mainText);

    GAXRefOriginal& data = Read(bytes);
    // Object 2 is listed in the main section alone, so its offset proves that the placeholder was
    // filled and Prev followed.
    EXPECT_EQ(data.GetByteOffset(Id(2)), two);
    const GTable<int64_t>& ends = data.GetRevisionEnds();
    // The marker near the front is not counted: only the end of the file closes a revision.
    ASSERT_EQ(ends.Count(), 1);
    EXPECT_EQ(ends[0], static_cast<int64_t>(bytes.size()));
}

TEST_F(XRefParserTest, CorpusFilesReadTheEntriesQpdfReports) {
    std::vector<std::string> files;
    for (const std::string& path : doctest::CorpusFiles()) {
        // The search runs over the raw bytes, so a file that merely contains this text somewhere
        // is left out too.
        if (doctest::ReadFile(path).find("/Encrypt") == std::string::npos) files.push_back(path);
    }
    if (files.empty()) GTEST_SKIP() << "no corpus";
    std::vector<std::vector<doctest::QpdfEntry>> all;
    // All files go to qpdf in one call, and the result for files[f] is expected in all[f].
    if (!doctest::QpdfShowXRef(files, fScratch.Path(), all)) GTEST_SKIP() << "no qpdf";
    int32_t compared = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        const std::vector<doctest::QpdfEntry>& expected = all[f];
        // No entries from qpdf means nothing to compare with, so the file is passed over instead
        // of failing.
        if (expected.empty()) continue;
        SCOPED_TRACE(files[f]);
        Open(doctest::ReadFile(files[f]));
        const int32_t error = ErrorOf([&] { GANativeXRefParser(fDoc.GetDocImp(), *fXRef).ReadAll(); });
        // An error here ends the whole test, because the comparisons below would run on half-read
        // data.
        ASSERT_EQ(error, 0);
        // qpdf's offsets count from the header and GetByteOffset from the start of the file, so
        // the header offset is taken off before they are compared.
        const int64_t header = fFile->GetHeaderOffset();
        std::set<std::pair<uint32_t, uint16_t>> theirs;
        for (const doctest::QpdfEntry& entry : expected) {
            // A compressed object always has generation 0, so whatever stands in that field of the
            // entry is not used. The set takes its generation from the id, which puts both sides
            // of the later lookup through the same type.
            const GAObjectId id(entry.number, entry.compressed ? 0 : entry.generation);
            theirs.insert(std::make_pair(entry.number, id.GetGeneration()));
            ASSERT_TRUE(fXRef->IsInUse(id)) << entry.number << "/" << entry.generation;
            EXPECT_EQ(fXRef->IsInObjectStream(id), entry.compressed) << entry.number;
            if (entry.compressed) {
                EXPECT_EQ(fXRef->GetObjectStream(id).GetNumber(), entry.stream) << entry.number;
            } else {
                EXPECT_EQ(fXRef->GetByteOffset(id) - header, entry.offset) << entry.number;
            }
            ++compared;
        }
        // And nothing in use that qpdf does not list.
        GTable<GAObjectId> ours;
        fXRef->GetInUseObjectIDs(ours);
        for (int32_t i = 0; i < ours.Count(); ++i) {
            // The listed ids are checked once more with IsInUse, which reflects the newest state,
            // so an id whose number was freed later is not held against qpdf's list.
            if (!fXRef->IsInUse(ours[i])) continue;
            EXPECT_TRUE(theirs.count(std::make_pair(ours[i].GetNumber(), ours[i].GetGeneration())) != 0)
                << ours[i].GetNumber() << "/" << ours[i].GetGeneration();
        }
    }
    // Files without qpdf entries are skipped silently, so this floor makes a run that compared
    // next to nothing fail.
    EXPECT_GT(compared, 10000);
}

}  // namespace
