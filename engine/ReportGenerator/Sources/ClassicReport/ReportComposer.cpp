/*
 * Turns tab-separated section files into PDF pages, drawing each row as soon as it is read.
 * ComposePages walks the files, and ComposeSection reads the language, title, column layout and
 * headings in that fixed order before it loops over the rows. fColumns carries the headings and
 * the current row's values from the reading code to DrawHeaderRow and DrawRow, while fOverflow
 * keeps the page indices right from one section to the next. A page is closed by FinishPage, when
 * the next row no longer fits or the section ends. Save works only after ComposePages has run to
 * its end.
 */
#include "ReportComposer.h"

#include <sstream>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GAUndoSuspender.h"
#include "GANumber.h"
#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GBufferedInStreamDecorator.h"
#include "GDate.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GMatrixBase.h"
#include "GName.h"
#include "GOBookmark.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GPlatformEncoding.h"
#include "GProgressStep.h"
#include "GRectBase.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "GrBase14FontResource.h"
#include "GrPDFReportAltFontHolder.h"
#include "ReportFontManager.h"

namespace {

constexpr double kRCPageWidth = 595.0;
constexpr double kRCPageHeight = 792.0;
constexpr double kRCLeft = 60.0;
constexpr double kRCRuleRight = 535.0;
constexpr double kRCPageNumberX = 475.0;
constexpr double kRCRowStep = 15.0;
constexpr double kRCHeadingStep = 20.0;
constexpr double kRCTitleSize = 18.0;
constexpr double kRCHeadingSize = 10.5;
constexpr double kRCFooterSize = 7.5;
// 10.5 * cos 45 degrees: the rotated headings.
constexpr double kRCRotatedHeading = 7.424621202458749;

constexpr int32_t kRCGeneralException = 2450;

// The font names and the footer texts.
constexpr int32_t kRCBodyFontName = 1000;
constexpr int32_t kRCHeadingFontName = 1001;
constexpr int32_t kRCSymbolFontName = 1002;
constexpr int32_t kRCTitleFontName = 1003;
constexpr int32_t kRCPageText = 4513;
constexpr int32_t kRCReportForText = 4517;
constexpr int32_t kRCCreatedText = 4518;

// The glyphs of ZapfDingbats that mark links.
constexpr char kRCObjectMarker = 56;
constexpr char kRCActionMarker = 78;

GString RCText(int32_t id) { return GStringTable::GetString(id); }

GString RCCurrentLanguage() {
    GString language;
    GStringTable::GetCurrentLanguage(language);
    return language;
}

// Decides where the constructor takes its fonts from and which text size DrawRow uses.
bool RCIsCJKLanguage() {
    const GString language = RCCurrentLanguage();
    return language == GString("jaJA") || language == GString("zhCN");
}

// Puts the string language back when the composition ends.
class RCLanguageScope {
public:
    RCLanguageScope() : fLanguage(RCCurrentLanguage()) {}
    // Runs during stack unwinding too, so a section that throws does not leave its own language
    // set.
    ~RCLanguageScope() { GStringTable::SetLanguage(fLanguage); }
    RCLanguageScope(const RCLanguageScope&) = delete;
    RCLanguageScope& operator=(const RCLanguageScope&) = delete;

private:
    GString fLanguage;
};

// Returns a bare new object; the callers put it straight into a shared pointer member.
GOFontResource* RCStandardFont(const GADoc& doc, int32_t nameId, const GEncoding* encoding) {
    const GADict dict = GOFontResource::CreateStandardFontDict(RCText(nameId), encoding, doc);
    if (!dict.IsValid()) throw GSimpleException(kRCGeneralException);
    return new GrBase14FontResource(dict);
}

// The words of a line as ASCII text.
std::vector<std::string> RCWords(const GString& line) {
    // Splits at any run of white space, so "3  0 120" gives the three words 3, 0 and 120.
    std::istringstream in(line.ToStdString(GASCIIEncoding::Instance()));
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Accepts a word only if all of it is a number: "12a" fails because just two characters are used.
// The range check matters where long is wider than 32 bits, and stol's own exceptions become
// false. On failure `out` keeps its value.
bool RCParseInt(const std::string& word, int32_t& out) {
    try {
        size_t used = 0;
        const long value = std::stol(word, &used, 10);
        if (used != word.size() || value < INT32_MIN || value > INT32_MAX) return false;
        out = static_cast<int32_t>(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The language "jaJA" sets wider texts: columns of some sections move right
// by position of the section in the list.
void RCWidenForJapanese(int32_t position, std::vector<int32_t>& offsets) {
    // A column that the layout does not have is ignored, so a short layout cannot cause a write
    // past the vector.
    auto widen = [&offsets](size_t column, int32_t by) {
        if (column < offsets.size()) offsets[column] += by;
    };
    // Positions count from 0. At position 2, offsets of 0 100 200 300 400 become 0 130 240 340
    // 420.
    if (position == 1) {
        widen(1, 20);
    } else if (position == 2) {
        widen(1, 30);
        widen(2, 40);
        widen(3, 40);
        widen(4, 20);
    } else if (position == 4) {
        widen(1, 10);
        widen(2, 10);
    }
}

// Drops whatever is left of the current line, so surplus cells do not run into the next row.
void RCSkipLine(GBin2TextStream& reader) {
    GString rest;
    reader.ReadLine(rest);
}

}  // namespace

ReportComposer::ReportComposer(const GPathName& outputPath)
    : fDocument(new GODocument(true)), fOutputPath(outputPath), fReportFolder(outputPath.GetParent()) {
    // The fonts and their manager are created inside this document, so it has to exist before
    // them.
    const GADoc& doc = fDocument->GetGADoc();
    fFontManager.reset(new ReportFontManager(doc));
    if (RCIsCJKLanguage()) {
        // One font fills all three text roles here, unlike the separate standard fonts of the
        // other branch.
        GOFontResource* font = fFontManager->GetFont(ReportFontNameForLanguage(RCCurrentLanguage()), true);
        fBodyFont = font;
        fTitleFont = font;
        fHeadingFont = font;
    } else {
        fBodyFont = RCStandardFont(doc, kRCBodyFontName, GWinAnsiEncoding::Instance());
        fTitleFont = RCStandardFont(doc, kRCTitleFontName, GWinAnsiEncoding::Instance());
        fHeadingFont = RCStandardFont(doc, kRCHeadingFontName, GWinAnsiEncoding::Instance());
    }
    // No encoding is passed, because the marker codes select glyphs of the symbol font itself and
    // not letters.
    fSymbolFont = RCStandardFont(doc, kRCSymbolFontName, nullptr);
}

ReportComposer::~ReportComposer() {
    // The fonts go first, then their manager. The document they were made in is the first member
    // declared, so it is destroyed last.
    fBodyFont = nullptr;
    fTitleFont = nullptr;
    fHeadingFont = nullptr;
    fSymbolFont = nullptr;
    fFontManager.reset();
}

// False can come back with `out` already filled, when the cell was read but not followed by
// exactly one tab. Callers therefore clear or ignore the text on failure.
bool ReportComposer::ReadCell(GBin2TextStream& reader, GString& out) {
    if (!reader.ReadQuotedString(out)) return false;
    return reader.SkipChars(GString("\t")) == 1;
}

bool ReportComposer::Save() {
    if (!fComposed) return false;
    fDocument->Save(GADocSaveParams(0, fOutputPath, 0, 0));
    return true;
}

// The bytes FE FF "003abc" give a count of 3 and the text "abc". Without any digit the count is 0
// and the result is empty.
GString ReportComposer::DecodeCell(const GString& cell) {
    if (cell.Encoding() != GUnicodeEncoding::Instance()) return cell;
    const GBuffer& bytes = cell.Bytes();
    const int32_t length = bytes.Length();
    const uint8_t* data = bytes.Data();
    if (length < 2 || data[0] != 0xFE || data[1] != 0xFF) return cell;
    int32_t count = 0;
    int32_t at = 2;
    // Reads at most three digits after the two marker bytes and stops early at another character,
    // where the text then begins.
    for (; at < 5 && at < length; ++at) {
        if (data[at] < '0' || data[at] > '9') break;
        count = count * 10 + (data[at] - '0');
    }
    // `at` never passes `length`, so the clipped count cannot be negative.
    if (count > length - at) count = length - at;
    return GString(data + at, count, GPlatformEncoding::Default());
}

bool ReportComposer::ComposePages(const GPathName& documentPath, const GTable<GPathName>& sectionFiles,
                                  const GString& releaseStage, const GString& applicationText,
                                  const GString& extraFooter) {
    const RCLanguageScope language;
    // A report in the making has nothing to undo.
    const GAUndoSuspender noUndo(fDocument->GetGADoc());
    // Reset first, so that Save refuses if this composition throws after an earlier one completed.
    fComposed = false;
    fDocumentPath = documentPath;
    // The extra footer line needs 12 points more, which also moves the title and the table down.
    fFooterHeight = extraFooter.IsEmpty() ? 72.0 : 84.0;
    fDocument->SetPageMode(1);
    fOverflow = 0;
    const int32_t count = sectionFiles.Count();
    for (int32_t i = 0; i < count; ++i) {
        GProgressStep step(1.0 / count);
        ComposeSection(i, sectionFiles[i], documentPath, releaseStage, applicationText, extraFooter);
        fDocument->PurgePages();
    }
    GBuffer now;
    GDate(true).ToPDFString(now);
    fDocument->SetInfoText(GName("Creator"), applicationText);
    fDocument->SetInfoText(GName("Producer"), applicationText);
    fDocument->SetInfoText(GName("CreationDate"), GString(now, GASCIIEncoding::Instance()));
    fComposed = true;
    return true;
}

GSharedObject<GOPage> ReportComposer::NewPage(int32_t index) {
    fDocument->InsertNewPage(index, GRectBase<double>(0, 0, kRCPageWidth, kRCPageHeight));
    return fDocument->GetPage(index);
}

// The order matters: the footer must be among the drawn objects before WriteContent puts them into
// the page, and the caches may go only after that. `number` is the printed page number, counted
// from 1.
void ReportComposer::FinishPage(GOPage& page, int32_t number, const GPathName& documentPath,
                                const GString& applicationText, const GString& extraFooter) {
    DrawFooter(*page.GetContent(), documentPath, number, applicationText, extraFooter);
    page.WriteContent(true);
    // A finished page is not drawn on again: its objects go, so that what
    // the composition holds does not grow with the pages.
    page.ReleaseCaches();
}

void ReportComposer::ComposeSection(int32_t position, const GPathName& file, const GPathName& documentPath,
                                    const GString& releaseStage, const GString& applicationText,
                                    const GString& extraFooter) {
    GBin2TextStream reader(new GBufferedInStreamDecorator(new GFileInStream(file), 1024), nullptr);
    GString language;
    // The first line names the language. It has to be set before anything is drawn, because the
    // footer texts and the row size follow the current language.
    reader.ReadLine(language);
    GStringTable::SetLanguage(language);

    // Each earlier section has one first page, and fOverflow counts the further ones. If the first
    // two sections took 3 and 1 pages, the third starts at index 2 + 2 = 4.
    const int32_t first = position + fOverflow;
    GSharedObject<GOPage> page = NewPage(first);
    DrawReleaseStage(releaseStage, *page->GetContent());

    GString title;
    // A file that ends after its language line still gets a page with release stage and footer,
    // but no table and no outline item.
    if (reader.ReadLine(title)) {
        DrawText(*page->GetContent(), title, fTitleFont.Get(), kRCTitleSize, 0, 0, kRCTitleSize, kRCLeft,
                 kRCPageHeight - fFooterHeight);
        const GADoc& doc = fDocument->GetGADoc();
        GOBookmark* mark = GOObjectFactory::GetInstance()->CreateBookmark(doc, title);
        fDocument->GetOutlines(true)->AppendChild(mark);
        GADict action(doc, kGADirect);
        action.Put(GName("S"), GAName(doc, GBuffer("GoTo"), kGADirect));
        // The destination is the top left corner of this page; its last entry carries no zoom
        // factor, so the viewer keeps the current one.
        GAArray destination(doc, kGADirect);
        destination.Append(page->GetDict());
        destination.Append(GAName(doc, GBuffer("XYZ"), kGADirect));
        destination.Append(GANumber(doc, 0, kGADirect));
        destination.Append(GANumber(doc, kRCPageHeight, kGADirect));
        destination.Append(GAObject());
        action.Put(GName("D"), destination);
        mark->SetAction(action);

        // With the usual footer height of 72 the title sits at 720 and the headings at 672.
        const double top = kRCPageHeight - fFooterHeight - 48.0;
        double y = top;
        GString layout;
        reader.ReadLine(layout);
        const std::vector<std::string> words = RCWords(layout);
        int32_t columns = 0;
        std::vector<int32_t> offsets;
        // The line holds the column count and then the offsets: "3 0 120 260" gives three columns.
        // Offsets beyond the count are ignored, and a word that is no number ends the list, so the
        // table has as many columns as offsets were read.
        if (!words.empty() && RCParseInt(words[0], columns)) {
            for (size_t w = 1; w < words.size() && static_cast<int32_t>(offsets.size()) < columns; ++w) {
                int32_t x = 0;
                if (!RCParseInt(words[w], x)) break;
                offsets.push_back(x);
            }
        }
        if (language == GString("jaJA")) RCWidenForJapanese(position, offsets);
        // Starts from empty columns, with no heading or value of another section.
        fColumns.assign(offsets.size(), Column());
        for (size_t c = 0; c < offsets.size(); ++c) fColumns[c].x = offsets[c];

        for (Column& column : fColumns) {
            if (!ReadCell(reader, column.heading)) {
                // A failed read may have left text here. This heading and the ones after it stay
                // empty, and DrawHeaderRow passes over them.
                column.heading.Clear();
                break;
            }
        }
        RCSkipLine(reader);
        DrawHeaderRow(y, *page->GetContent());

        for (;;) {
            GString cell;
            if (!reader.ReadQuotedString(cell)) {
                // A line without cells is a gap of one row; the end of the
                // data ends the section.
                GString rest;
                if (!reader.ReadLine(rest)) break;
                // The page is not checked here: a gap may move y below the footer limit, and the
                // next row with a cell then opens the new page. Gaps at the end of a section thus
                // add no empty page.
                y -= kRCRowStep;
                continue;
            }
            // With a footer height of 72 the first row stands at 652 and the last that fits at 82,
            // which makes 39 rows on a page without gaps; the next would be at 67.
            if (y < fFooterHeight) {
                const int32_t index = page->GetIndex();
                FinishPage(*page, index + 1, documentPath, applicationText, extraFooter);
                // Shifts the first page index of every later section by one.
                ++fOverflow;
                page = NewPage(index + 1);
                y = top;
                DrawHeaderRow(y, *page->GetContent());
            }
            // A row may have fewer cells than there are columns; without this the previous row's
            // text would be drawn again.
            for (Column& column : fColumns) column.value.Clear();
            // The first cell was already consumed to tell a row from a gap, so it is stored here
            // and the loop starts at column 1. If no single tab follows it, nothing is drawn, but
            // the line still takes up a row.
            if (reader.SkipChars(GString("\t")) == 1) {
                if (!fColumns.empty()) fColumns[0].value = DecodeCell(cell);
                for (size_t c = 1; c < fColumns.size(); ++c) {
                    GString value;
                    if (!ReadCell(reader, value)) break;
                    fColumns[c].value = DecodeCell(value);
                }
                Markers markers;
                // Must come after the values, which precede the link records in the line, and
                // before DrawRow, which needs the markers filled in here.
                ReadLinkRecords(reader, y, *page, markers);
                DrawRow(markers, y, *page->GetContent());
            }
            RCSkipLine(reader);
            y -= kRCRowStep;
        }
    }
    // Closes the section's last page; those before it were finished at their page breaks.
    FinishPage(*page, page->GetIndex() + 1, documentPath, applicationText, extraFooter);
    ClearColumns();
}

void ReportComposer::ClearColumns() { fColumns.clear(); }

// The font size stays 1 and the matrix does the scaling, so 18, 0, 0, 18 sets upright text at 18
// points and a rotation needs no other code.
void ReportComposer::DrawText(GOContent& content, const GString& text, GOFontResource* font, double a, double b,
                              double c, double d, double x, double y) {
    GOText* object = new GOText(text, font);
    content.Append(object);
    object->SetFontSize(1.0);
    object->SetCharSpacing(0.0);
    object->SetWordSpacing(0.0);
    object->SetTextMatrix(GMatrixBase<double>(a, b, c, d, x, y));
}

void ReportComposer::DrawReleaseStage(const GString& text, GOContent& content) {
    if (text.IsEmpty()) return;
    // Counts 16-bit units, two bytes each; the test below keeps the division from meeting a zero.
    const int32_t units = text.Converted(GUnicodeEncoding::Instance()).Length() / 2;
    if (units == 0) return;
    // Every unit gets an equal share of 648 points, so a text of 4 units is set at 162 and a
    // longer one smaller.
    const double size = 648.0 / units;
    GOText* object = new GOText(text, fBodyFont.Get());
    content.Append(object);
    object->SetFontSize(1.0);
    object->SetCharSpacing(0.0);
    object->SetWordSpacing(0.0);
    // This matrix turns the text a quarter clockwise, so it runs down the page from the height of
    // the title.
    object->SetTextMatrix(GMatrixBase<double>(0, -size, size, 0, kRCPageNumberX, kRCPageHeight - fFooterHeight));
    object->SetFillColor(
        GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(0.4, 0.0, 0.6)));
}

void ReportComposer::DrawFooter(GOContent& content, const GPathName& documentPath, int32_t pageNumber,
                                const GString& applicationText, const GString& extraFooter) {
    GOFontResource* font = fHeadingFont.Get();
    // The lines are 12 points apart and end at the same height either way: 48 and 36 without the
    // extra text, 60, 48 and 36 with it. The page number shares the last line.
    double y = fFooterHeight - 24.0;
    GString line = RCText(kRCReportForText);
    line.Append(GString(" "));
    line.Append(documentPath.GetLeafName());
    DrawText(content, line, font, kRCFooterSize, 0, 0, kRCFooterSize, kRCLeft, y);

    const GDate now(true);
    GString when;
    GString time;
    now.FormatDate(when, false, GString());
    now.FormatTime(time, false, GString());
    when.Append(GString(" "));
    when.Append(time);
    line = RCText(kRCCreatedText);
    line.Substitute(when, applicationText);
    y -= 12.0;
    DrawText(content, line, font, kRCFooterSize, 0, 0, kRCFooterSize, kRCLeft, y);

    if (!extraFooter.IsEmpty()) {
        y -= 12.0;
        DrawText(content, extraFooter, font, kRCFooterSize, 0, 0, kRCFooterSize, kRCLeft, y);
    }
    GString number = RCText(kRCPageText);
    number.Append(GString(" "));
    number.Append(GString(pageNumber));
    DrawText(content, number, font, kRCFooterSize, 0, 0, kRCFooterSize, kRCPageNumberX, y);
}

// `y` comes in as the baseline of the headings and goes out as that of the first row, 20 points
// lower, for instance from 672 to 652.
void ReportComposer::DrawHeaderRow(double& y, GOContent& content) {
    for (const Column& column : fColumns) {
        if (column.heading.IsEmpty()) continue;
        const double x = kRCLeft + column.x;
        const GString bang("!");
        // A heading that starts with "!" is drawn rotated, without that character. Both texts are
        // compared in the same Unicode form, so the test does not depend on the byte order.
        const GBuffer first = column.heading.Converted(GUnicodeEncoding::Instance());
        const GBuffer mark = bang.Converted(GUnicodeEncoding::Instance());
        if (first.Length() >= 2 && first.Data()[0] == mark.Data()[0] && first.Data()[1] == mark.Data()[1]) {
            const GString rest(first.Data() + 2, first.Length() - 2, GUnicodeEncoding::Instance());
            // Equal sine and cosine parts make the heading rise to the right at 45 degrees from
            // the column's left edge.
            DrawText(content, rest, fHeadingFont.Get(), kRCRotatedHeading, kRCRotatedHeading, -kRCRotatedHeading,
                     kRCRotatedHeading, x, y);
        } else {
            DrawText(content, column.heading, fHeadingFont.Get(), kRCHeadingSize, 0, 0, kRCHeadingSize, x, y);
        }
    }
    // The rule is drawn and the step taken even when all headings are empty, so the rows start at
    // the same height in every section.
    GOPath* rule = new GOPath();
    content.Append(rule);
    GOSubPath* line = new GOSubPath();
    line->MoveTo(GOSubPath::Point(kRCLeft, y - 5.0));
    line->LineTo(GOSubPath::Point(kRCRuleRight, y - 5.0));
    rule->AppendSubPath(line);
    rule->SetFillRule(0);
    rule->SetStroked(true);
    y -= kRCHeadingStep;
}

// Markers are drawn whether or not their column has a value in this row. An unused marker is -1
// and matches no column, since `column` counts from 0.
void ReportComposer::DrawRow(const Markers& markers, double y, GOContent& content) {
    const double size = RCIsCJKLanguage() ? 9.0 : 10.5;
    for (size_t c = 0; c < fColumns.size(); ++c) {
        const int32_t column = static_cast<int32_t>(c);
        const double x = kRCLeft + fColumns[c].x;
        if (column == markers.objectLink || column == markers.pluginAction || column == markers.dataAction) {
            // A column with both an object link and an action gets only the object glyph.
            const char code = column == markers.objectLink ? kRCObjectMarker : kRCActionMarker;
            GOText* glyph = new GOText(GBuffer(&code, 1), fSymbolFont.Get());
            content.Append(glyph);
            glyph->SetFontSize(1.0);
            glyph->SetCharSpacing(0.0);
            glyph->SetWordSpacing(0.0);
            // Symbol glyphs stand 20 points left of the column and the question mark 40, so both
            // can appear side by side; for a column at offset 0 that is x = 40 and x = 20.
            glyph->SetTextMatrix(GMatrixBase<double>(size, 0, 0, size, x - 20.0, y));
        }
        if (column == markers.webLink || column == markers.helpAction) {
            DrawText(content, GString("?"), fHeadingFont.Get(), size, 0, 0, kRCHeadingSize, x - 40.0, y);
        }
        if (!fColumns[c].value.IsEmpty()) {
            DrawText(content, fColumns[c].value, fBodyFont.Get(), size, 0, 0, size, x, y);
        }
    }
}
