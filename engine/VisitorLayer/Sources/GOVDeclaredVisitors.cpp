/*
 * Holds the prototype list that GOVDeclaredRegister feeds to the registry, together with the text
 * form of a page range for GOVInformPages. The registry takes the entries over in list order.
 */
#include "GOVDeclaredVisitors.h"

#include "GOVCheckModernCompression.h"
#include "GOVCheckPDFVersion.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVInformColorRetouch.h"
#include "GOVInformColors.h"
#include "GOVInformFilterFormatCompr.h"
#include "GOVInformFonts.h"
#include "GOVInformImages.h"
#include "GOVInformOPI.h"
#include "GOVInformOutputIntent.h"
#include "GOVInformPageBoxes.h"
#include "GOVInformPages.h"
#include "GOVSelectByPDFVersion.h"
#include "GOVSelectByTrappedFlag.h"
#include "GString.h"
#include "GUTF8Encoding.h"

// The full set is answered first, as "(all)". Any other set is formatted with a comma and a hyphen
// as separators and then converted to UTF-8, since the result is a std::string.
std::string GOVInformPages::DescribeArguments() const {
    if (fPageRange.IsAll()) return "(all)";
    GString text;
    fPageRange.Format(text, 0, GString(","), GString("-"));
    return "(" + text.ToStdString(GUTF8Encoding::Instance()) + ")";
}

// Each call allocates a new set, which the caller must register or delete.
std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePrototypes() {
    GRangeSet everyPage;
    everyPage.SetAll();
    return {
        new GOVSelectByPDFVersion(7, 3),
        new GOVCheckPDFVersion(7, 3),
        new GOVCheckModernCompression(0),
        new GOVSelectByTrappedFlag(1, 0),
        new GOVCheckTrappedFlag(1, 0),
        new GOVInformPages(everyPage),
        new GOVInformFilterFormatCompr(),
        new GOVInformFonts(),
        new GOVInformColors(),
        new GOVInformImages(),
        new GOVInformOPI(),
        new GOVInformPageBoxes(),
        new GOVInformOutputIntent(),
        new GOVInformColorRetouch(),
    };
}
