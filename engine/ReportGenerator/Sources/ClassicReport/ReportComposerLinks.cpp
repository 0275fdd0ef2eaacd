// The link records of the classic report's rows: each becomes an annotation
// in the 20 x 14 box left of its column, where DrawRow puts its marker.
// Object links open the checked document at the reported rectangle; the
// application's own actions are annotations of a private subtype, hidden
// from viewers that do not know it; web links open an address.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GException.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GPlatformEncoding.h"
#include "GRectBase.h"
#include "GUTF8Encoding.h"
#include "ReportComposer.h"

namespace {

// The first number of a record is one of these kinds, and it decides how many numbers follow and
// how many further cells belong to the record. They are compared as unsigned, so AddLinkAnnotation
// scans the number with %u.
constexpr uint32_t kRCLinkObject = 2147483600u;
constexpr uint32_t kRCLinkPlugin = 2147483601u;
constexpr uint32_t kRCLinkData = 2147483604u;
constexpr uint32_t kRCLinkWeb = 2147483605u;
constexpr uint32_t kRCLinkHelp = 2147483606u;

GAName RCLName(const GADoc& doc, const char* name) { return GAName(doc, GBuffer(name), kGADirect); }

// For names that arrive as report text: the PDF name is made from the text's UTF-8 bytes. The
// overload above takes the literals of this code as they are.
GAName RCLName(const GADoc& doc, const GString& name) {
    return GAName(doc, name.Converted(GUTF8Encoding::Instance()), kGADirect);
}

GANumber RCLNumber(const GADoc& doc, double value) { return GANumber(doc, value, kGADirect); }

// The numbers go in as listed, so a caller passing a rectangle must keep the PDF order of left,
// bottom, right, top.
GAArray RCLNumbers(const GADoc& doc, std::initializer_list<double> values) {
    GAArray array(doc, kGADirect);
    for (double v : values) array.Append(RCLNumber(doc, v));
    return array;
}

// Addresses are stored as byte strings of their ASCII form.
GAString RCLAddress(const GADoc& doc, const GString& address) {
    return GAString(doc, address.Converted(GASCIIEncoding::Instance()), kGADirect);
}

}  // namespace

// A path that cannot be expressed relative to the folder comes back whole, so the link still names
// its file.
GString ReportComposer::PathRelativeTo(const GPathName& path, const GPathName& folder) {
    try {
        return path.MakeRelative(folder).GetString();
    } catch (const GException&) {
        return path.GetString();
    }
}

// The loop reads the first cell of a record, and AddLinkAnnotation takes the record's remaining
// cells from the same reader. The two must agree on the number of cells, or the next pass would
// take a leftover cell for a record.
void ReportComposer::ReadLinkRecords(GBin2TextStream& reader, double y, GOPage& page, Markers& markers) {
    GString record;
    while (ReadCell(reader, record)) AddLinkAnnotation(reader, record, y, page, markers);
}

// Works in a fixed order: scan the numbers, check them, note the marker's column, read the further
// cells, then build the dictionary. Nothing is added to the page until the cells are complete. `y`
// is the row's position, from which the box is measured.
void ReportComposer::AddLinkAnnotation(GBin2TextStream& reader, const GString& record, double y, GOPage& page,
                                       Markers& markers) {
    const std::string text = record.ToStdString(GASCIIEncoding::Instance());
    unsigned kind = 0;
    if (std::sscanf(text.c_str(), "%u", &kind) != 1) return;
    int32_t column = 0;
    // Meaning by kind: an object link fills n[0] with the page and n[1] to n[4] with the
    // rectangle; plug-in and data actions fill the first two.
    int32_t n[6] = {0, 0, 0, 0, 0, 0};
    int32_t* marker = nullptr;
    int32_t cellsNeeded = 0;
    bool complete = false;
    switch (kind) {
        case kRCLinkObject:
            // Seven conversions are kind, column, page and four coordinates. For example
            // "2147483600 2 3 100 200 100 250" gives column 2, page 3, left 100, bottom 200, right
            // 100 and top 250.
            complete = std::sscanf(text.c_str(), "%u %d %d %d %d %d %d", &kind, &column, &n[0], &n[1], &n[2], &n[3],
                                   &n[4]) == 7;
            marker = &markers.objectLink;
            break;
        case kRCLinkPlugin:
        case kRCLinkData:
            complete = std::sscanf(text.c_str(), "%u %d %d %d", &kind, &column, &n[0], &n[1]) == 4;
            marker = kind == kRCLinkPlugin ? &markers.pluginAction : &markers.dataAction;
            cellsNeeded = 1;
            break;
        case kRCLinkWeb:
        case kRCLinkHelp:
            // These records carry no numbers beyond the column. A web link is followed by one
            // cell, its address; a help action by three: action name, subtype name and address.
            complete = std::sscanf(text.c_str(), "%u %d", &kind, &column) == 2;
            marker = kind == kRCLinkWeb ? &markers.webLink : &markers.helpAction;
            cellsNeeded = kind == kRCLinkWeb ? 1 : 3;
            break;
        default:
            return;
    }
    // A record the writer does not make, or one beside no column of the
    // section, is passed over whole.
    if (!complete || column < 1 || column > static_cast<int32_t>(fColumns.size())) return;
    *marker = column - 1;
    GString cells[3];
    // If the reader runs out before the record's cells are complete, no annotation is made.
    for (int32_t i = 0; i < cellsNeeded; ++i) {
        if (!ReadCell(reader, cells[i])) return;
    }

    const GADoc& doc = fDocument->GetGADoc();
    // Records count columns from 1 and fColumns from 0. With a column x of 100, x is 160 here.
    const double x = 60.0 + fColumns[column - 1].x;
    // Web and help links take the box one step further left, so they do not cover an object,
    // plug-in or data link of the same column. With x at 160 and y at 500, they span 120 to 140
    // and the others 140 to 160, both from 498 to 512 in height.
    const bool leftBox = kind == kRCLinkWeb || kind == kRCLinkHelp;
    const GRectBase<double> rect = leftBox ? GRectBase<double>(x - 40.0, y - 2.0, x - 20.0, y + 12.0)
                                           : GRectBase<double>(x - 20.0, y - 2.0, x, y + 12.0);
    const GAArray rectArray = RCLNumbers(doc, {rect.left, rect.bottom, rect.right, rect.top});
    GADict dict(doc, kGAIndirect);
    if (kind == kRCLinkObject) {
        // Copies, because a degenerate rectangle is widened before it becomes the destination. In
        // the example above left and right are both 100, so right becomes 105, while bottom 200
        // and top 250 stay.
        int32_t left = n[1], bottom = n[2], right = n[3], top = n[4];
        // A point is shown as a small square.
        if (left == right) right = left + 5;
        if (bottom == top) top = bottom + 5;
        dict.Put(GName("Subtype"), RCLName(doc, "Link"));
        dict.Put(GName("Type"), RCLName(doc, "Annot"));
        dict.Put(GName("Rect"), rectArray);
        // A border width of zero keeps viewers from drawing a frame around the marker.
        dict.Put(GName("Border"), RCLNumbers(doc, {0, 0, 0}));
        dict.Put(GName("H"), RCLName(doc, "I"));
        GADict action(doc, kGADirect);
        action.Put(GName("Type"), RCLName(doc, "Action"));
        action.Put(GName("S"), RCLName(doc, "GoToR"));
        GAArray destination(doc, kGADirect);
        // Pages in a remote go-to destination count from 0 and in the record from 1, so page 3 is
        // written as 2.
        destination.Append(RCLNumber(doc, static_cast<double>(n[0]) - 1.0));
        destination.Append(RCLName(doc, "FitR"));
        for (int32_t v : {left, bottom, right, top}) destination.Append(RCLNumber(doc, v));
        action.Put(GName("D"), destination);
        // Relative to the report's folder, so the link holds when report and document are moved
        // together.
        const GString file = PathRelativeTo(fDocumentPath, fReportFolder);
        action.Put(GName("F"), GAString(doc, file.Converted(GPlatformEncoding::Default()), kGADirect));
        // Asks the viewer for a second window, so the report stays open beside the checked
        // document.
        action.Put(GName("NewWindow"), GABool(doc, true, kGADirect));
        dict.Put(GName("A"), action);
    } else if (kind == kRCLinkWeb) {
        dict.Put(GName("Subtype"), RCLName(doc, "Link"));
        dict.Put(GName("Type"), RCLName(doc, "Annot"));
        GADict action(doc, kGAIndirect);
        action.Put(GName("S"), RCLName(doc, "URI"));
        action.Put(GName("URI"), RCLAddress(doc, cells[0]));
        dict.Put(GName("A"), action);
        // A viewer that honours BS ignores Border, so the zero width is stated in both.
        GADict border(doc, kGADirect);
        border.Put(GName("S"), RCLName(doc, "S"));
        border.Put(GName("Type"), RCLName(doc, "Border"));
        border.Put(GName("W"), RCLNumber(doc, 0));
        dict.Put(GName("BS"), border);
        dict.Put(GName("Border"), RCLNumbers(doc, {0, 0, 0}));
        dict.Put(GName("Rect"), rectArray);
        dict.Put(GName("H"), RCLName(doc, "I"));
    } else {
        // The name cell is the last one of the record's cells but the
        // address of a help action.
        const GString& name = kind == kRCLinkHelp ? cells[1] : cells[0];
        dict.Put(GName("Subtype"), RCLName(doc, name));
        dict.Put(GName("Type"), RCLName(doc, "Annot"));
        dict.Put(GName("Rect"), rectArray);
        dict.Put(GName("Border"), RCLNumbers(doc, {0, 0, 0}));
        GADict action(doc, kGADirect);
        action.Put(GName("Type"), RCLName(doc, "Action"));
        action.Put(GName("S"), RCLName(doc, name));
        if (kind == kRCLinkPlugin) {
            action.Put(GName("ZQRN:ActionID"), RCLNumber(doc, n[0]));
            // A second number of -1 means that there is no sub-action, and the key is left out.
            if (n[1] != -1) action.Put(GName("ZQRN:ActionSub"), RCLNumber(doc, n[1]));
        } else if (kind == kRCLinkData) {
            action.Put(GName("ZQRN:Data1"), RCLNumber(doc, n[0]));
            action.Put(GName("ZQRN:Data2"), RCLNumber(doc, n[1]));
        } else {
            // For a help action the identifier is a name taken from the first cell, where a
            // plug-in action stores a number under the same key.
            action.Put(GName("ZQRN:ActionID"), RCLName(doc, cells[0]));
            action.Put(GName("URI"), RCLAddress(doc, cells[2]));
        }
        dict.Put(GName("A"), action);
        // Hidden: viewers that do not know the subtype would show a box.
        if (kind != kRCLinkData) dict.Put(GName("F"), RCLNumber(doc, 1));
    }
    // The dictionary must be complete by now, because the factory makes the annotation from it.
    // SetRect is given the same box that Rect already holds.
    GOAnnotation* annotation = GOObjectFactory::GetInstance()->CreateAnnotation(dict);
    annotation->SetRect(rect);
    page.AddAnnotation(annotation);
}
