/*
 * Walks the text once, gathering literal units and handing them over before each variable, so the
 * client gets the pieces in text order. "Size %[...]W% pt" gives the text "Size ", the variable W
 * with a range group, then the text " pt".
 */
#include "GrContextParser.h"

#include "GUnicodeEncoding.h"
#include "GTable.h"
#include "GrContextParserClient.h"
#include "GrGroupAll.h"
#include "GrGroupOne.h"
#include "GrGroupRange.h"
#include "GrVariable.h"

namespace {

bool GrContextParserIsNameUnit(char16_t unit) {
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') ||
           unit == '_';
}

enum GrContextParserBracket { kGrParserNoBracket, kGrParserAll, kGrParserRange };

}  // namespace

void GrContextParser::Parse(const GString& text, GrContextParserClient& client) {
    GString units = text;
    units.ConvertToUnicode();
    const int32_t n = units.UnitLength();
    GTable<char16_t> pending;
    // An empty run is not reported. The length is given in bytes, two for each unit.
    const auto flush = [&pending, &client] {
        if (pending.IsEmpty()) return;
        GString literal(pending.Data(), pending.Count() * 2, GUnicodeEncoding::Instance());
        pending.RemoveAll();
        client.OnText(literal);
    };
    int32_t i = 0;
    while (i < n) {
        const char16_t unit = units.UnitAt(i);
        if (unit != '%') {
            pending.Append(unit);
            ++i;
            continue;
        }
        // A "%" as the last unit fails the bounds test, goes on as the start of a variable and is
        // dropped for want of a name.
        if (i + 1 < n && units.UnitAt(i + 1) == '%') {
            pending.Append(u'%');
            i += 2;
            continue;
        }
        flush();
        ++i;
        int32_t bracket = kGrParserNoBracket;
        // With several bracket groups in a row the last one decides.
        while (i < n && units.UnitAt(i) == '[') {
            bracket = kGrParserAll;
            ++i;
            while (i < n) {
                const char16_t inside = units.UnitAt(i);
                if (inside == '.') {
                    bracket = kGrParserRange;
                    // Steps over three units at once and may pass the end; the bounds tests that
                    // follow stop there.
                    i += 3;
                } else if (inside == ']') {
                    ++i;
                    break;
                } else {
                    ++i;
                }
            }
        }
        GBuffer name;
        while (i < n && GrContextParserIsNameUnit(units.UnitAt(i))) name.AppendByte(static_cast<uint8_t>(units.UnitAt(i++)));
        // The closing "%" is optional: "%Name rest" gives the variable Name and the text " rest".
        if (i < n && units.UnitAt(i) == '%') ++i;
        if (name.IsEmpty()) continue;
        GrValueGroup* group = nullptr;
        if (bracket == kGrParserAll)
            group = new GrGroupAll();
        else if (bracket == kGrParserRange)
            group = new GrGroupRange();
        else
            group = new GrGroupOne();
        client.OnVariable(GName(name), new GrVariable(GAutoPtr<GrValueGroup>(group)));
    }
    flush();
}
