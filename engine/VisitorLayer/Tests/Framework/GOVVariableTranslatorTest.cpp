// Text variables: tokens and their options, translation against a document
// and a page, the older stored form and the storage form.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GDate.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOVMessageTables.h"
#include "GOVVariableTranslator.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Text goes in and comes out as UTF-8, so the expectations below can be plain literals.
GString GOVVTTText(const std::string& text) { return GString(text, GUTF8Encoding::Instance()); }
std::string GOVVTTStd(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// Translate rewrites its string in place, so the helper works on a copy and returns it. It uses a
// translator of its own, not the installed one, and by default no document.
std::string GOVVTTTranslate(const std::string& text, int32_t page, int32_t count, GODocument* document = nullptr) {
    GString s = GOVVTTText(text);
    GOVVariableTranslator().Translate(document, page, count, s);
    return GOVVTTStd(s);
}

class GOVVariableTranslatorTest : public govtest::GOVTestWithMessages {};

}  // namespace

// The number printed is page plus offset, and padding is the least number of digits: page 3 with
// offset 2 and padding 6 gives 000005. The sign is not counted as a digit, so 1 - 6 with padding 3
// gives -005. Page Count ignores an offset (12 stays 12), and the sum may pass the 32-bit range: 5
// + 2147483647 gives 2147483652. Unknown names and tokens without a closing "%" stay as written.
TEST_F(GOVVariableTranslatorTest, PageNumbersArePrintedAsPrintfPrintsThemWithPrecision) {
    const struct {
        const char* text;
        int32_t page, count;
        const char* result;
    } rows[] = {
        {"%Page Number;padding=6;offset=2%", 3, 9, "000005"},
        // Zero with precision 0 is no digit at all.
        {"%Page Number;offset=-1%", 1, 9, ""},
        {"%Page Number;padding=1;offset=-1%", 1, 9, "0"},
        {"%Page Number;padding=3;offset=-6%", 1, 9, "-005"},
        {"%page number%", 7, 9, "7"},
        // Keys are exact: PADDING is no padding.
        {"%Page Number;PADDING=4%", 7, 9, "7"},
        {"%Page Number;;padding=2;;%", 7, 9, "07"},
        // Read as atol reads: blanks, sign, digits up to the first other character.
        {"%Page Number;padding= +3x%", 7, 9, "007"},
        {"%Page Number;padding=abc%", 7, 9, "7"},
        // A later option replaces an earlier one.
        {"%Page Number;padding=2;padding=4%", 7, 9, "0007"},
        {"%Page Count;padding=3%", 1, 12, "012"},
        {"%Page Count;offset=5%", 1, 12, "12"},
        {"x%Page Number%y%Page Number;padding=2%z", 3, 9, "x3y03z"},
        {"%Padded Page Number% %Padded Page Count%", 3, 9, "%Padded Page Number% %Padded Page Count%"},
        {"%Unknown% and %Page Number;padding=3", 3, 9, "%Unknown% and %Page Number;padding=3"},
        {"%Page Number;offset=2147483647%", 5, 9, "2147483652"},
    };
    for (const auto& row : rows) EXPECT_EQ(GOVVTTTranslate(row.text, row.page, row.count), row.result) << row.text;
}

// A stored padding of two thousand million does not make a text that long.
TEST_F(GOVVariableTranslatorTest, APaddingIsCapped) {
    const std::string padded = GOVVTTTranslate("%Page Number;padding=2000000000%", 1, 1);
    // The cap applies to the whole number, digits included: kMaxPadding - 1 zeros and then the 1.
    EXPECT_EQ(padded, std::string(GOVVariableTranslator::kMaxPadding - 1, '0') + "1");
    // Twenty nines do not fit in 64 bits. The result must still be the cap, not a small or
    // negative padding from a wrapped value.
    EXPECT_EQ(GOVVTTTranslate("%Page Count;padding=99999999999999999999%", 1, 1).size(),
              static_cast<size_t>(GOVVariableTranslator::kMaxPadding));
}

TEST_F(GOVVariableTranslatorTest, WithoutDocumentTheDocumentsVariablesAreEmpty) {
    // The brackets and bars show that each token was replaced by nothing, not left in place or
    // swallowed with its neighbours.
    EXPECT_EQ(GOVVTTTranslate("[%Full Document Path%|%Document Title%|%Current Document Name%]", 1, 1), "[||]");
    // The user's name and company come from the language-neutral table.
    EXPECT_EQ(GOVVTTTranslate("[%User Name%|%User Company%]", 1, 1), "[|]");
    // These two numbers are the entries that the user's name and company are read from. The check
    // above needs them absent, so they are added only now.
    const GStringTableItem items[] = {{2000004, "Ann Smith"}, {2000005, "Print & Co"}};
    // The last argument is the number of items and has to match the array.
    GStringTable::AddStrings(GBuffer("Neutral"), "WinAnsiEncoding", items, 2);
    EXPECT_EQ(GOVVTTTranslate("[%user name%|%User Company%]", 1, 1), "[Ann Smith|Print & Co]");
}

TEST_F(GOVVariableTranslatorTest, TimesAndDatesAreTheClocksInTheEnginesFormats) {
    const std::regex time("\\d\\d:\\d\\d:\\d\\d");
    // The clock moves between calls, so only the shape of the time can be checked, not its value.
    EXPECT_TRUE(std::regex_match(GOVVTTTranslate("%Time%", 1, 1), time));
    EXPECT_TRUE(std::regex_match(GOVVTTTranslate("%UTC Time%", 1, 1), time));
    // The date as GDate writes it, read before and after (midnight may pass).
    for (bool utc : {false, true}) {
        GString before, after;
        GDate(true).FormatDate(before, utc, GString());
        const std::string date = GOVVTTTranslate(utc ? "%UTC Date%" : "%Date%", 1, 1);
        GDate(true).FormatDate(after, utc, GString());
        EXPECT_TRUE(date == GOVVTTStd(before) || date == GOVVTTStd(after)) << date;
        // Equality alone would also hold if every string were empty; the pattern demands a month
        // name, a day of one or two digits and a year.
        EXPECT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]+ \\d{1,2}, \\d{4}"))) << date;
    }
}

TEST_F(GOVVariableTranslatorTest, TokensAreFoundPlainOrWithOptionsAndParsed) {
    GString token;
    const GString name = GOVVTTText("%Page Number%");
    // The result is the token's position and token receives its text as found, in the caller's
    // letter case and with its options. The name matches without regard to case.
    EXPECT_EQ(GOVVariableTranslator::FindVariable(GOVVTTText("ab %PAGE NUMBER;padding=2% %Page Number%"), name, 0,
                                                  token),
              3);
    EXPECT_EQ(GOVVTTStd(token), "%PAGE NUMBER;padding=2%");
    // Searching from 4 passes over the first token's opening "%". That token is 23 characters long
    // from position 3, and a blank follows at 26, so the next one is at 27, counted from the start
    // of the text and not from the search position.
    EXPECT_EQ(GOVVariableTranslator::FindVariable(GOVVTTText("ab %PAGE NUMBER;padding=2% %Page Number%"), name, 4,
                                                  token),
              27);
    EXPECT_EQ(GOVVTTStd(token), "%Page Number%");
    // An open form without its closing "%" is no token.
    EXPECT_EQ(GOVVariableTranslator::FindVariable(GOVVTTText("%Page Number;x"), name, 0, token), -1);
    EXPECT_EQ(GOVVariableTranslator::FindVariable(GOVVTTText("x"), GOVVTTText("%%"), 0, token), -1);

    GString parsed;
    GOVVariableTranslator::Options options;
    // Parsing splits the token into its name, in the spelling of the current list, and its
    // options. A part without "=" is kept under the empty key.
    GOVVariableTranslator::ParseVariable(GOVVTTText("%page count;padding=3;odd;offset=-2%"), parsed, options);
    EXPECT_EQ(GOVVTTStd(parsed), "%Page Count%");
    EXPECT_EQ(options.Count(), 3);  // padding, offset and the empty key of "odd"
    EXPECT_EQ(GOVVariableTranslator::GetIntOption(GBuffer("padding"), options), 3);
    EXPECT_EQ(GOVVariableTranslator::GetIntOption(GBuffer("offset"), options), -2);
    // A missing option reads as 0, so callers cannot tell it from one that was set to 0.
    EXPECT_EQ(GOVVariableTranslator::GetIntOption(GBuffer("none"), options), 0);
    // parsed and options still hold the results of the good token, so these rows also prove that a
    // malformed token clears both.
    for (const char* bad : {"%", "Page%", "%Page", "%a%b%", "%;;%"}) {
        GOVVariableTranslator::ParseVariable(GOVVTTText(bad), parsed, options);
        EXPECT_TRUE(parsed.IsEmpty()) << bad;
        EXPECT_EQ(options.Count(), 0) << bad;
    }

    GOVVariableTranslator::Options one;
    one.Set(GBuffer("padding"), GOVVTTText("3"));
    // Building is the reverse of parsing. With no options the plain name comes back, without a
    // stray semicolon.
    GOVVariableTranslator::BuildVariable(name, one, token);
    EXPECT_EQ(GOVVTTStd(token), "%Page Number;padding=3%");
    GOVVariableTranslator::BuildVariable(name, GOVVariableTranslator::Options(), token);
    EXPECT_EQ(GOVVTTStd(token), "%Page Number%");
}

// Long names and short codes run in parallel, so one index gives both forms of a variable (9 is
// "%Padded Page Number%" and "%#l"). The current list is shorter and has its own order, so its
// indexes must not be used with the other two: its entry 9 is "%Page Count%".
TEST_F(GOVVariableTranslatorTest, TheListsAndTheCurrentNames) {
    GTable<GString> longNames, codes, current, names;
    GOVVariableTranslator::GetLongNames(longNames);
    GOVVariableTranslator::GetShortCodes(codes);
    GOVVariableTranslator::GetCurrentNames(current);
    ASSERT_EQ(longNames.Count(), 13);
    ASSERT_EQ(codes.Count(), 13);
    EXPECT_EQ(GOVVTTStd(longNames[9]), "%Padded Page Number%");
    EXPECT_EQ(GOVVTTStd(codes[9]), "%#l");
    ASSERT_EQ(current.Count(), 11);
    EXPECT_EQ(GOVVTTStd(current[9]), "%Page Count%");
    GOVVariableTranslator translator;
    // The leftover entry shows that GetVariableNames empties the table first; otherwise the count
    // would be 12.
    names.Append(GOVVTTText("left over"));
    translator.GetVariableNames(names);
    ASSERT_EQ(names.Count(), 11);
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(GOVVTTStd(names[i]), GOVVTTStd(current[i]));
    GString name = GOVVTTText("%document TITLE%");
    // The name is matched without regard to case and replaced by the list's spelling; a name that
    // is not in the list stays as it is.
    GOVVariableTranslator::NormalizeName(name);
    EXPECT_EQ(GOVVTTStd(name), "%Document Title%");
    name = GOVVTTText("%padded page number%");  // not in the current list
    GOVVariableTranslator::NormalizeName(name);
    EXPECT_EQ(GOVVTTStd(name), "%padded page number%");
}

// The older form has one page offset for the whole text, returned beside it, and only the paddings
// "none" and 6, written as separate Padded names. Two page numbers with offsets 1 and 2 therefore
// cannot be held, nor can padding 5, an unknown option, an offset on the page count or an option
// on the date.
TEST_F(GOVVariableTranslatorTest, TheOlderStoredFormRefusesWhatItCannotHold) {
    const struct {
        const char* text;
        bool converts;
        const char* result;
        int32_t offset;
    } rows[] = {
        {"%Page Number;offset=1% %Page Number;offset=2%", false, nullptr, 0},
        {"%Page Number;offset=3% of %Page Count;padding=6%", true, "%Page Number% of %Padded Page Count%", 3},
        {"%Page Number;offset=3% %Page Number;padding=6;offset=3%", true, "%Page Number% %Padded Page Number%", 3},
        {"%page number;padding=6%", true, "%Padded Page Number%", 0},
        {"%Page Number;padding=5%", false, nullptr, 0},
        {"%Page Number;colour=red%", false, nullptr, 0},
        {"%Page Count;padding=5%", false, nullptr, 0},
        {"%Page Count;padding=6;offset=1%", false, nullptr, 0},
        {"%Date;x=1%", false, nullptr, 0},
        {"%Date% %Time%", true, "%Date% %Time%", 0},
    };
    for (const auto& row : rows) {
        GString text = GOVVTTText(row.text);
        // No row expects -99, so a conversion that succeeds without writing the offset fails even
        // where 0 is expected.
        int32_t offset = -99;
        EXPECT_EQ(GOVVariableTranslator::ToLegacy(text, offset), row.converts) << row.text;
        // A refused text must come back unchanged, not half converted, so that the caller can
        // still use it.
        EXPECT_EQ(GOVVTTStd(text), row.converts ? row.result : row.text) << row.text;
        if (row.converts) {
            EXPECT_EQ(offset, row.offset) << row.text;
        }
    }
}

// Decoding puts the separate offset back into page numbers only: "%#p / %#L" with 2 gives offset=2
// to the number and none to the count. An offset of 0 adds no option.
TEST_F(GOVVariableTranslatorTest, TheStorageFormReadsShortCodesAndTheOlderForm) {
    const struct {
        const char* stored;
        int32_t offset;
        const char* text;
    } rows[] = {
        {"%Padded Page Number%", 0, "%Page Number;padding=6%"},
        {"%#p / %#L", 2, "%Page Number;offset=2% / %Page Count;padding=6%"},
        {"%#l %padded page number%", 0, "%Page Number;padding=6% %Page Number;padding=6%"},
        {"%#l", -4, "%Page Number;padding=6;offset=-4%"},
        {"%#F %#f %#i", 0, "%Full Document Path% %Current Document Name% %Document Title%"},
    };
    for (const auto& row : rows) {
        GString text = GOVVTTText(row.stored);
        GOVVariableTranslator::DecodeFromStorage(text, row.offset);
        EXPECT_EQ(GOVVTTStd(text), row.text) << row.stored;
    }
    // Stored and read back, the options survive; the two codes of a pair
    // stay two variables.
    GString text = GOVVTTText("%Page Number;padding=6;offset=2% %#F %#f");
    int32_t offset = 0;
    // The offset leaves the text here and is returned in the second argument. It must be stored
    // along with the text, since decoding needs both to restore "offset=2".
    ASSERT_TRUE(GOVVariableTranslator::EncodeForStorage(text, offset));
    EXPECT_EQ(GOVVTTStd(text), "%Padded Page Number% %Full Document Path% %Current Document Name%");
    EXPECT_EQ(offset, 2);
    GOVVariableTranslator::DecodeFromStorage(text, offset);
    EXPECT_EQ(GOVVTTStd(text), "%Page Number;padding=6;offset=2% %Full Document Path% %Current Document Name%");
    GString refused = GOVVTTText("%Page Number;padding=3%");
    EXPECT_FALSE(GOVVariableTranslator::EncodeForStorage(refused, offset));
    EXPECT_EQ(GOVVTTStd(refused), "%Page Number;padding=3%");
}

namespace {

int gGOVVTTDeleted = 0;

// Counts deletions. The translator is deleted through a base pointer, so the count also depends on
// the base destructor being virtual.
class GOVVTTCounting : public GOVVariableTranslator {
public:
    ~GOVVTTCounting() override { ++gGOVVTTDeleted; }
};

}  // namespace

TEST_F(GOVVariableTranslatorTest, TheInstalledTranslatorIsReplacedAndDeleted) {
    GOVVariableTranslator* plain = GOVVariableTranslator::Instance();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GOVVariableTranslator::Instance(), plain);
    gGOVVTTDeleted = 0;
    // Allocated with new because SetInstance takes ownership; the test must not delete it itself.
    GOVVTTCounting* counting = new GOVVTTCounting();
    // From here on plain must not be used, as the installed translator is deleted when another
    // takes its place.
    GOVVariableTranslator::SetInstance(counting);
    EXPECT_EQ(GOVVariableTranslator::Instance(), counting);
    GOVVariableTranslator::SetInstance(counting);  // the same: kept
    EXPECT_EQ(gGOVVTTDeleted, 0);
    // Null removes and deletes the installed translator, yet Instance still returns one
    // afterwards, so callers need no null check and later tests find a translator.
    GOVVariableTranslator::SetInstance(nullptr);
    EXPECT_EQ(gGOVVTTDeleted, 1);
    EXPECT_NE(GOVVariableTranslator::Instance(), nullptr);
}

// Against a real document: its name, path, title (as pdfinfo reads it) and
// page count; a document whose name holds "%Time%" gets the time in its
// name, since the name is replaced first and then searched for later names.
TEST_F(GOVVariableTranslatorTest, ADocumentsPagesNameAndTitle) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    ovtest::ScratchDir scratch;
    const std::string source = corpus + "/calrgb.pdf";
    std::string info;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", source}, info), 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, std::regex("Title: *([^\\n]*)\\n")));
    // The match refers into info and is overwritten by the next search, so the title is copied out
    // first.
    const std::string title = m[1];
    ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages: *(\\d+)")));
    const std::string pages = m[1];
    // The token is part of the real file name, so the document's own name brings a variable into
    // the translated text.
    const std::string copy = scratch.File("at %Time%.pdf");
    ASSERT_EQ(ovtest::RunTool({"cp", source, copy}), 0);

    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    {
        // The inner block makes sure that the page and the document are gone before GOTerminate
        // shuts the object model down.
        GODocument document{GPathName(GOVVTTText(copy))};
        EXPECT_EQ(GOVVTTTranslate("%Document Title%", 1, 1, &document), title);
        const std::regex named("at \\d\\d:\\d\\d:\\d\\d\\.pdf");
        EXPECT_TRUE(std::regex_match(GOVVTTTranslate("%Current Document Name%", 1, 1, &document), named));
        const std::string path = GOVVTTTranslate("%Full Document Path%", 1, 1, &document);
        // The folder keeps its closing slash and is compared exactly; only the file name after it
        // is expected to have its token replaced by a time.
        const std::string folder = copy.substr(0, copy.rfind('/') + 1);
        EXPECT_EQ(path.substr(0, folder.size()), folder);
        EXPECT_TRUE(std::regex_match(path.substr(folder.size()), named)) << path;
        // Pages are counted from 0 here but printed from 1, so page 2 appears as "3".
        GSharedObject<GOPage> page = document.GetPage(2);
        ASSERT_NE(page.Get(), nullptr);
        GString text = GOVVTTText("%Page Number% / %Page Count%");
        GOVVariableTranslator().TranslateForPage(page.Get(), text);
        EXPECT_EQ(GOVVTTStd(text), "3 / " + pages);
    }
    // No page, and no page being walked: page 1 of 1.
    GString text = GOVVTTText("%Page Number% / %Page Count%");
    GOVVariableTranslator().TranslateForPage(nullptr, text);
    EXPECT_EQ(GOVVTTStd(text), "1 / 1");
    text = GOVVTTText("%Page Number% / %Page Count%");
    GOVVariableTranslator().TranslateForCurrentPage(text);
    EXPECT_EQ(GOVVTTStd(text), "1 / 1");
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
