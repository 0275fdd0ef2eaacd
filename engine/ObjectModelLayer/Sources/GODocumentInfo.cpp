// The Info-side list and trapping texts of the document.
#include <string>

#include "GODocument.h"
#include "GUTF8Encoding.h"

namespace {

std::string DocumentInfoUTF8(const GString& text) { return GBufferToStdString(text.Converted(GUTF8Encoding::Instance())); }

GString DocumentInfoText(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

}  // namespace

// Splits at commas and semicolons outside quotes; a doubled quote stands for one quote. `"a,
// ""b""";c` gives `a, "b"` and `c`. Spaces are kept.
void GODocument::SplitInfoList(const GString& text, GTable<GString>& out) {
    out.RemoveAll();
    // Quotes, commas and semicolons are single bytes in UTF-8, so the walk
    // can go byte by byte.
    const std::string bytes = DocumentInfoUTF8(text);
    std::string item;
    bool quoted = false;
    // Set when the previous byte was a quote that toggled `quoted`, so that a second quote right
    // after it is read as a literal one.
    bool justToggled = false;
    for (char c : bytes) {
        if (c == '"') {
            if (justToggled) {
                item.push_back('"');
                quoted = !quoted;  // undo the toggle of the first quote
                justToggled = false;
            } else {
                quoted = !quoted;
                justToggled = true;
            }
            continue;
        }
        justToggled = false;
        if (!quoted && (c == ',' || c == ';')) {
            out.Append(DocumentInfoText(item));
            item.clear();
            continue;
        }
        item.push_back(c);
    }
    // The last item has no separator after it, so even an empty text gives one empty item.
    out.Append(DocumentInfoText(item));
}

// Writes the quoting SplitInfoList reads: an item with a comma or quote is wrapped and its quotes
// doubled, so `a "b"` becomes `"a ""b"""`.
void GODocument::JoinInfoList(const GTable<GString>& items, GString& out) {
    std::string joined;
    for (int32_t i = 0; i < items.Count(); ++i) {
        if (i > 0) joined.push_back(',');
        const std::string item = DocumentInfoUTF8(items[i]);
        if (item.find(',') == std::string::npos && item.find('"') == std::string::npos) {
            joined += item;
            continue;
        }
        joined.push_back('"');
        for (char c : item) {
            if (c == '"') joined.push_back('"');
            joined.push_back(c);
        }
        joined.push_back('"');
    }
    out = DocumentInfoText(joined);
}

// The match is exact: `true` or an empty text gives 1.
int32_t GODocument::TrappedValueOf(const GString& text) {
    const std::string value = DocumentInfoUTF8(text);
    if (value == "True") return 2;
    if (value == "False") return 3;
    return 1;
}
