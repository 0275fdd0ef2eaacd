/*
 * Turns trap tickets into XML presets and back, in memory and on disk. For writing, TXBuild makes
 * an element tree, TrapTicketToXml turns it into text and WriteTrapTicket puts that in place
 * through a temporary file. For reading, ReadTrapTicket loads a regular file of limited size and
 * TrapTicketFromXml parses it and hands each section to its reader. The readers change the passed
 * ticket in place: they turn switches on and append rules, so whatever the text does not mention
 * stays as the caller left it. Both directions share the name tables, so the two must change
 * together.
 */
#include "TrapTicketXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <utility>

#include "Localization.h"
#include "Uni16Conversions.h"
#include "XmlObject.h"
#include "XmlReaders.h"
#include "XmlStreams.h"

namespace TrapTickets {

namespace {

using Xml::Element;

// Names of enumeration values in value order. A reader tests every name
// but the fallback's own and gives the fallback to any other text.
template <class E, size_t N>
struct TXNames {
    // The index is the enumeration's number, so a new value needs its name at that place and a
    // larger N. A name left out would be a null pointer, which Read() must not compare with.
    const char* names[N];
    E fallback;
    // A value outside the table gets the fallback's name: Caps(7) is written as "Perpendicular".
    const char* Name(E value) const {
        const auto i = size_t(value);
        return i < N ? names[i] : names[size_t(fallback)];
    }
    // The match is exact, case included: with kCaps, "Round" gives Round but "round" gives
    // Perpendicular.
    E Read(const std::string& text) const {
        for (size_t i = 0; i < N; ++i)
            if (E(i) != fallback && text == names[i]) return E(i);
        return fallback;
    }
};

const TXNames<TrapTicket::ImageTrapDirection, 3> kImageTrapping{
    {"Automatic", "AlwaysToImage", "AlwaysToLinework"}, TrapTicket::ImageTrapDirection::Automatic};
const TXNames<TrapTicket::ReverseTrapDirection, 3> kReverseDirection{
    {"IntoLightest", "IntoDarkest", "IntoBoth"}, TrapTicket::ReverseTrapDirection::IntoLightest};
const TXNames<TrapTicket::ImageTrapType, 3> kImageTrapColor{{"Original", "Extend", "Flat"},
                                                            TrapTicket::ImageTrapType::Original};
const TXNames<Truncation, 2> kTruncation{{"OnEdge", "OnCenter"}, Truncation::OnCenter};
// The fallback is not the ticket's default. An EndCaps element with unknown text reads as
// Perpendicular, while a new ticket whose text has no such element keeps Tangential.
const TXNames<Caps, 3> kCaps{{"Perpendicular", "Round", "Tangential"}, Caps::Perpendicular};
const TXNames<Corners, 3> kCorners{{"Rounded", "Mitered", "Beveled"}, Corners::Rounded};
const TXNames<TrapTicket::ColorPairHandling, 3> kPairHandling{{"Different", "Same", "Small"},
                                                              TrapTicket::ColorPairHandling::Different};
const TXNames<TrapTicket::PullbackMode, 3> kPullbackMode{{"Allow", "RichBlackOnly", "DontAllow"},
                                                         TrapTicket::PullbackMode::Allow};
const TXNames<TrapTicket::NonCompetingMode, 3> kNonCompeting{{"Rules", "Dark", "None"},
                                                             TrapTicket::NonCompetingMode::None};
const TXNames<TrapTicket::InkSequenceMode, 2> kInkSequence{{"OpaqueOnly", "OpaqueAndSpotInks"},
                                                           TrapTicket::InkSequenceMode::OpaqueOnly};
const TXNames<PullbackFillingMode, 2> kFillingMode{{"Normal", "Sharpen"}, PullbackFillingMode::Sharpen};
// Unknown text forbids the operation, although a new Exception starts as Automatic.
const TXNames<Exception::Decision, 3> kDecision{{"Automatic", "Force", "NotAllowed"},
                                                Exception::Decision::NotAllowed};
const TXNames<Exception::Type, 10> kExceptionType{{"Trapping", "TrapDistance", "TrapColorIntensity", "PullBack",
                                                   "PullBackDistance", "ReverseTrapping", "TruncateTraps",
                                                   "EndCaps", "TrapCorners", "PullBackFillingMode"},
                                                  Exception::Type::Trapping};
const TXNames<Ink::Type, 8> kInkType{{"AnyColor", "ProcessInk", "SpotInk", "OpaqueInk", "Image", "Gradient",
                                      "EmptyBackground", "RegistrationColor"},
                                     Ink::Type::RegistrationColor};
const TXNames<Ink::ProcessInkType, 5> kProcessInk{{"Any", "Cyan", "Magenta", "Yellow", "Black"},
                                                  Ink::ProcessInkType::Any};

// Two values are written with the name of value 1 whatever they hold.
const char* TXTruncationName(Truncation t) { return t == Truncation::OnEdge ? "OnEdge" : "OnCenter"; }
const char* TXFillingName(PullbackFillingMode m) { return m == PullbackFillingMode::Normal ? "Normal" : "Sharpen"; }
// A type outside the table is written as "AnyColor", not as the table's fallback
// RegistrationColor, which is what Name() would give.
const char* TXInkTypeName(Ink::Type t) { return size_t(t) < 8 ? kInkType.names[size_t(t)] : "AnyColor"; }
const char* TXProcessName(Ink::ProcessInkType t) { return size_t(t) < 5 ? kProcessInk.names[size_t(t)] : "Any"; }

// "%g" keeps six significant digits and drops trailing zeros: 0.2 gives "0.2" and 3.52784567 gives
// "3.52785". A value with more digits therefore does not compare equal after a round trip.
std::string TXNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// A number at the start of the text, as a stream reads it; false (the
// field keeps its value) for text that does not begin with a number, and
// for values that are not finite.
bool TXReadNumber(const std::string& text, double& out) {
    std::istringstream in(text);
    // Read into a local first, because a failed extraction stores 0 in its target and would wipe
    // the caller's value. "0.25mm" gives 0.25; an empty text gives false.
    double value = 0;
    if (!(in >> value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string TXUtf8(const uni16string& text) { return KvelSys::Core::Uni16ToUtf8String(text); }

// Text that does not convert as UTF-8 is taken as 8-bit ANSI text instead, so a name is still
// read.
uni16string TXUni16(const std::string& text) {
    uni16string out;
    if (KvelSys::Core::Utf8ToUni16String(text, out)) return out;
    return AnsiStringToUni16(text);
}

// The value of the element's first child when that is text.
std::string TXText(const Element& e) {
    // An element without children gives an empty text, and so does one whose first child is
    // another element, even if text follows it.
    if (e.childCount() == 0) return std::string();
    Xml::Object* first = e.child(0);
    return first && first->isCharData() ? first->toString() : std::string();
}

// The parent owns the new child; the returned pointer is for filling it in and is good while the
// parent keeps it. It is taken before the move, which leaves the unique_ptr empty.
Element* TXAdd(Element& parent, const std::string& name) {
    auto child = std::make_unique<Element>(name);
    Element* raw = child.get();
    parent.appendChild(std::move(child));
    return raw;
}

Element* TXAdd(Element& parent, const std::string& name, const std::string& text) {
    auto child = std::make_unique<Element>(name, text);
    Element* raw = child.get();
    parent.appendChild(std::move(child));
    return raw;
}

// Just process and spot inks have more than a type to store. For the others the name, density and
// purity are dropped, which Ink's equality ignores as well.
void TXWriteInk(Element& e, const Ink& ink) {
    TXAdd(e, "Type", TXInkTypeName(ink.GetType()));
    const bool process = ink.GetType() == Ink::Type::ProcessInk, spot = ink.GetType() == Ink::Type::SpotInk;
    if (!process && !spot) return;
    if (process) TXAdd(e, "ProcessInkType", TXProcessName(ink.GetProcessInkType()));
    if (spot) TXAdd(e, "Name", TXUtf8(ink.GetName()));
    // Zero density and an ink that is not pure are left out, since TXReadInk starts from an Ink
    // that already has these values.
    if (ink.GetMinimalDensity() > 0) TXAdd(e, "MinimalDensity", TXNumber(ink.GetMinimalDensity()));
    if (ink.GetPure()) TXAdd(e, "Pure");
}

void TXWriteException(Element& list, const Exception& x) {
    using T = Exception::Type;
    const size_t type = size_t(x.GetType());
    // Checked before the type is used as an index; an exception of an unknown type is left out of
    // the list.
    if (type >= 10) return;
    // The exception's type is the element's name and its setting is the element's text, as in
    // <TrapDistance>0.3</TrapDistance>.
    const std::string name = kExceptionType.names[type];
    switch (x.GetType()) {
        case T::Trapping:
        case T::PullBack:
        case T::ReverseTrapping: TXAdd(list, name, kDecision.Name(x.GetDecision())); break;
        case T::TrapDistance:
        case T::TrapColorIntensity:
        case T::PullBackDistance: TXAdd(list, name, TXNumber(x.GetValue())); break;
        case T::TruncateTraps: TXAdd(list, name, TXTruncationName(x.GetTruncation())); break;
        case T::EndCaps: TXAdd(list, name, kCaps.Name(x.GetCaps())); break;
        case T::PullBackFillingMode: TXAdd(list, name, TXFillingName(x.GetPullbackFillingMode())); break;
        case T::TrapCorners: {
            Element* e = TXAdd(list, name, kCorners.Name(x.GetCorners()));
            // The limit is stored for mitered corners alone. With another shape it is not written,
            // and reading gives the 4 that SetType() sets.
            if (x.GetCorners() == Corners::Mitered) e->setAttribute("MiterLimit", TXNumber(x.GetValue()));
            break;
        }
    }
}

std::unique_ptr<Element> TXBuild(const TrapTicket& t) {
    auto root = std::make_unique<Element>("TrapTicket");
    root->setAttribute("version", "1.0");
    TXAdd(*root, "TicketName", TXUtf8(t.GetName()));
    Element& p = *TXAdd(*root, "Parameters");
    TXAdd(p, "TrapDistance", TXNumber(t.GetTrapDistance()));
    // The two branches store different parameters. With reverse trapping on, the minimum ink
    // difference, pullback mode and image trap color are not written, so a new ticket read from
    // this text has their defaults, for instance 0.1 for the difference.
    if (t.GetReverseTrapping()) {
        TXAdd(p, "ReverseTrapping");
        TXAdd(p, "ReverseTrapDirection", kReverseDirection.Name(t.GetReverseTrapDirection()));
    } else {
        TXAdd(p, "MinimumInkDifference", TXNumber(t.GetMinimumInkDifference()));
        TXAdd(p, "PullbackMode", kPullbackMode.Name(t.GetPullbackMode()));
        TXAdd(p, "ImageTrapColor", kImageTrapColor.Name(t.GetImageTrapColor()));
    }
    TXAdd(p, "ImageTrapping", kImageTrapping.Name(t.GetImageTrapping()));
    TXAdd(p, "TrapColorIntensity", TXNumber(t.GetTrapColorIntensity()));
    TXAdd(p, "TruncateTraps", TXTruncationName(t.GetTruncateTraps()));
    TXAdd(p, "EndCaps", kCaps.Name(t.GetEndCaps()));
    TXAdd(p, "NonCompetingMode", kNonCompeting.Name(t.GetNonCompetingMode()));
    TXAdd(p, "TrapInksToInkSequence", kInkSequence.Name(t.GetTrapInksToInkSequence()));
    Element* corners = TXAdd(p, "TrapCorners", kCorners.Name(t.GetTrapCorners()));
    if (t.GetTrapCorners() == Corners::Mitered) corners->setAttribute("MiterLimit", TXNumber(t.GetMiterLimit()));
    Element* pairs = TXAdd(p, "ColorPairHandling", kPairHandling.Name(t.GetColorPairHandling()));
    // The size goes with Small alone; for the other two ways of handling pairs it is not written.
    if (t.GetColorPairHandling() == TrapTicket::ColorPairHandling::Small)
        pairs->setAttribute("Size", TXNumber(t.GetSmallPairSize()));
    // A switch is stored by the presence of its element. There is no form for "off", so a switch
    // that is off is simply left out.
    if (t.GetIgnoreTrapLayers()) TXAdd(p, "IgnoreTrapLayers");
    if (t.GetIgnorePatterns()) TXAdd(p, "IgnorePatterns");
    if (t.GetIgnoreBitmaps()) TXAdd(p, "IgnoreBitmaps");
    if (t.GetIgnoreBlends()) TXAdd(p, "IgnoreBlends");
    if (t.GetIgnoreSmallText()) TXAdd(p, "IgnoreSmallText")->setAttribute("Size", TXNumber(t.GetSmallTextSize()));
    if (t.GetCloseSmallGaps()) TXAdd(p, "CloseSmallGaps")->setAttribute("Size", TXNumber(t.GetSmallGapSize()));
    // For the four optional distances one element carries both the switch and the value. A black
    // distance of 0.5 that is switched off is not written, and a new ticket reads back with 0.2.
    if (t.GetBlackDistanceOn()) TXAdd(p, "BlackDistance", TXNumber(t.GetBlackDistance()));
    if (t.GetSpotDistanceOn()) TXAdd(p, "SpotDistance", TXNumber(t.GetSpotDistance()));
    if (t.GetImageDistanceOn()) TXAdd(p, "ImageDistance", TXNumber(t.GetImageDistance()));
    if (t.GetPullbackDistanceOn()) TXAdd(p, "PullbackDistance", TXNumber(t.GetPullbackDistance()));
    if (t.GetDontTrapImageToImage()) TXAdd(p, "DontTrapImageToImage");
    if (t.GetAlsoPullbackLightInks()) TXAdd(p, "AlsoPullbackLightInks");
    if (t.GetAlsoPullbackVariable()) TXAdd(p, "AlsoPullbackVariable");
    if (t.GetBlackTruncationOn()) TXAdd(p, "BlackTruncation", TXTruncationName(t.GetBlackTruncation()));
    if (!t.GetRules().empty()) {
        Element& rules = *TXAdd(*root, "Rules");
        for (const Rule& r : t.GetRules()) {
            Element& rule = *TXAdd(rules, "Rule");
            TXWriteInk(*TXAdd(rule, "FromInk"), r.GetFromInk());
            TXWriteInk(*TXAdd(rule, "ToInk"), r.GetToInk());
            // Written even when the rule has no exceptions. A new Rule starts with one automatic
            // trapping exception, and it is this element, though empty, that makes the reader
            // clear it.
            Element& list = *TXAdd(rule, "Exceptions");
            for (const Exception& x : r.GetExceptions()) TXWriteException(list, x);
        }
    }
    return root;
}

// Reading.

void TXReadParameters(const Element& parameters, TrapTicket& t) {
    // Elements are taken in document order, so a repeated one replaces the earlier value, and
    // unknown names are passed over. Each setter that changes something calls the ticket's
    // callback, which can therefore see a half-read ticket.
    for (int32_t i = 0; i < parameters.childCount(); ++i) {
        const Element* e = parameters.childElement(i);
        if (!e) continue;
        const std::string& n = e->name();
        const std::string text = TXText(*e);
        double number = 0;
        // Tried on every element, although few hold a number. When it fails the old value stays:
        // <BlackDistance>x</BlackDistance> turns the switch on and keeps the distance.
        const bool isNumber = TXReadNumber(text, number);
        // Flags, the four distances among them.
        if (n == "ReverseTrapping") t.SetReverseTrapping(true);
        else if (n == "IgnoreTrapLayers") t.SetIgnoreTrapLayers(true);
        else if (n == "IgnorePatterns") t.SetIgnorePatterns(true);
        else if (n == "IgnoreBitmaps") t.SetIgnoreBitmaps(true);
        else if (n == "IgnoreBlends") t.SetIgnoreBlends(true);
        else if (n == "IgnoreSmallText") t.SetIgnoreSmallText(true);
        else if (n == "CloseSmallGaps") t.SetCloseSmallGaps(true);
        else if (n == "BlackDistance") t.SetBlackDistanceOn(true);
        else if (n == "SpotDistance") t.SetSpotDistanceOn(true);
        else if (n == "ImageDistance") t.SetImageDistanceOn(true);
        else if (n == "PullbackDistance") t.SetPullbackDistanceOn(true);
        else if (n == "BlackTruncation") t.SetBlackTruncationOn(true);
        else if (n == "DontTrapImageToImage") t.SetDontTrapImageToImage(true);
        else if (n == "AlsoPullbackLightInks") t.SetAlsoPullbackLightInks(true);
        else if (n == "AlsoPullbackVariable") t.SetAlsoPullbackVariable(true);
        // Values.
        if (isNumber) {
            // Starts a chain of its own because one element may need both:
            // <BlackDistance>0.3</BlackDistance> has turned the switch on above and sets 0.3 here.
            if (n == "TrapDistance") t.SetTrapDistance(number);
            else if (n == "MinimumInkDifference") t.SetMinimumInkDifference(number);
            else if (n == "TrapColorIntensity") t.SetTrapColorIntensity(number);
            else if (n == "BlackDistance") t.SetBlackDistance(number);
            else if (n == "SpotDistance") t.SetSpotDistance(number);
            else if (n == "ImageDistance") t.SetImageDistance(number);
            else if (n == "PullbackDistance") t.SetPullbackDistance(number);
        }
        // Again a separate chain, since BlackTruncation has already matched as a switch. Text that
        // is not a known name gives the table's fallback rather than keeping the old value.
        if (n == "ImageTrapping") t.SetImageTrapping(kImageTrapping.Read(text));
        else if (n == "ReverseTrapDirection") t.SetReverseTrapDirection(kReverseDirection.Read(text));
        else if (n == "ImageTrapColor") t.SetImageTrapColor(kImageTrapColor.Read(text));
        else if (n == "TruncateTraps") t.SetTruncateTraps(kTruncation.Read(text));
        else if (n == "EndCaps") t.SetEndCaps(kCaps.Read(text));
        else if (n == "NonCompetingMode") t.SetNonCompetingMode(kNonCompeting.Read(text));
        else if (n == "TrapCorners") t.SetTrapCorners(kCorners.Read(text));
        else if (n == "PullbackMode") t.SetPullbackMode(kPullbackMode.Read(text));
        else if (n == "ColorPairHandling") t.SetColorPairHandling(kPairHandling.Read(text));
        else if (n == "BlackTruncation") t.SetBlackTruncation(kTruncation.Read(text));
        else if (n == "TrapInksToInkSequence") t.SetTrapInksToInkSequence(kInkSequence.Read(text));
        // Attributes, judged on the ticket as it now is.
        auto attribute = [e](const char* name, double& out) { return TXReadNumber(e->getAttribute(name), out); };
        // This has to follow the step that stores the corner shape: a MiterLimit on corners that
        // read as Rounded is ignored. A limit that is not a number leaves the old one.
        if (n == "TrapCorners" && t.GetTrapCorners() == Corners::Mitered) {
            if (attribute("MiterLimit", number)) t.SetMiterLimit(number);
        } else if (n == "ColorPairHandling" && t.GetColorPairHandling() == TrapTicket::ColorPairHandling::Small) {
            if (attribute("Size", number)) t.SetSmallPairSize(number);
        } else if (n == "IgnoreSmallText") {
            if (attribute("Size", number)) t.SetSmallTextSize(number);
        } else if (n == "CloseSmallGaps") {
            if (attribute("Size", number)) t.SetSmallGapSize(number);
        }
    }
}

// The children may come in any order, because whatever depends on both type and name is settled
// after the loop.
Ink TXReadInk(const Element& e) {
    Ink ink;
    uni16string name;
    // Tells a missing ProcessInkType from one that reads as Any; if the element is there, the name
    // is not consulted.
    bool processPresent = false;
    for (int32_t i = 0; i < e.childCount(); ++i) {
        const Element* c = e.childElement(i);
        if (!c) continue;
        const std::string& n = c->name();
        const std::string text = TXText(*c);
        double number = 0;
        if (n == "Pure") ink.SetPure(true);
        else if (n == "Type") ink.SetType(kInkType.Read(text));
        else if (n == "Name") name = TXUni16(text);
        else if (n == "ProcessInkType") {
            ink.SetProcessInkType(kProcessInk.Read(text));
            processPresent = true;
        } else if (n == "MinimalDensity" && TXReadNumber(text, number)) {
            ink.SetMinimalDensity(number);
        }
    }
    // A process ink given by name alone is matched with the localized names of the four process
    // inks, so the result depends on the language in use. "*" and names that match none give Any.
    if (ink.GetType() == Ink::Type::ProcessInk && !name.empty() && !processPresent) {
        Ink::ProcessInkType chosen = Ink::ProcessInkType::Any;
        if (name != AnyInkName()) {
            // The order must follow ProcessInkType, where 0 is Any: a match with "MAGENTA" at k =
            // 1 gives value 2, Magenta.
            const char* keys[4] = {"CYAN", "MAGENTA", "YELLOW", "BLACK"};
            for (int k = 0; k < 4; ++k)
                if (name == KvelSys::Localization::GetLocalizedString(keys[k], "TrapTicket", "")) {
                    chosen = Ink::ProcessInkType(k + 1);
                    break;
                }
        }
        ink.SetProcessInkType(chosen);
    }
    // Inks of other types keep the "*" they were made with. A spot ink without a Name element gets
    // an empty name.
    if (ink.GetType() == Ink::Type::SpotInk) ink.SetName(name);
    return ink;
}

std::vector<Exception> TXReadExceptions(const Element& e) {
    std::vector<Exception> list;
    for (int32_t i = 0; i < e.childCount(); ++i) {
        const Element* c = e.childElement(i);
        if (!c) continue;
        // Searched here rather than with kExceptionType.Read(), which would turn an unknown name
        // into Trapping. Here type ends at 10 and the element is skipped.
        size_t type = 0;
        while (type < 10 && c->name() != kExceptionType.names[type]) ++type;
        if (type == 10) continue;
        using T = Exception::Type;
        Exception x;
        // Must come before the value is read, because it sets the type's default: a TrapDistance
        // whose text is not a number ends up as 0.2.
        x.SetType(T(type));
        const std::string text = TXText(*c);
        double number = 0;
        switch (T(type)) {
            case T::Trapping:
            case T::PullBack:
            case T::ReverseTrapping: x.SetDecision(kDecision.Read(text)); break;
            case T::TrapDistance:
            case T::TrapColorIntensity:
            case T::PullBackDistance:
                if (TXReadNumber(text, number)) x.SetValue(number);
                break;
            case T::TruncateTraps: x.SetTruncation(kTruncation.Read(text)); break;
            case T::EndCaps: x.SetCaps(kCaps.Read(text)); break;
            case T::PullBackFillingMode: x.SetPullbackFillingMode(kFillingMode.Read(text)); break;
            case T::TrapCorners:
                x.SetCorners(kCorners.Read(text));
                // Mitered corners without a usable limit keep the 4 from SetType().
                if (x.GetCorners() == Corners::Mitered && TXReadNumber(c->getAttribute("MiterLimit"), number))
                    x.SetValue(number);
                break;
        }
        // Document order and repeated types are kept, and both count when rules are compared.
        list.push_back(x);
    }
    return list;
}

void TXReadRules(const Element& rules, TrapTicket& t) {
    for (int32_t i = 0; i < rules.childCount(); ++i) {
        const Element* r = rules.childElement(i);
        if (!r || r->name() != "Rule") continue;
        Rule rule;
        for (int32_t j = 0; j < r->childCount(); ++j) {
            const Element* c = r->childElement(j);
            if (!c) continue;
            if (c->name() == "FromInk") {
                rule.SetFromInk(TXReadInk(*c));
            } else if (c->name() == "ToInk") {
                rule.SetToInk(TXReadInk(*c));
            } else if (c->name() == "Exceptions") {
                const std::vector<Exception> list = TXReadExceptions(*c);
                // Replaces the one exception a new Rule has. A rule without an Exceptions element
                // keeps it, while an empty element leaves none.
                rule.SetExceptions(list.begin(), list.end());
            }
        }
        // Appends to the rules the ticket already has and calls its callback once per rule.
        t.AddRule(rule);
    }
}

// Gives an empty string when the file has no path in either form; both callers take that as
// failure.
std::string TXPath(const KvelSys::FileSpec& file) {
    const char16_t* path = file.GetFullPath();
    if (!path || !*path) return std::string();
    const char* utf8 = file.GetFullPathUtf8();
    return utf8 ? std::string(utf8) : std::string();
}

}  // namespace

void InitializeXml() {
    // The document model keeps no global state that needs a start.
}

std::string TrapTicketToXml(const TrapTicket& ticket) {
    std::unique_ptr<Element> root = TXBuild(ticket);
    Xml::StringOutStream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // The setting belongs to the Xml code and not to this stream, so the earlier value is kept and
    // put back after writing.
    const bool shortEmpty = Xml::setShortEmptyElements(true);
    root->write(out);
    Xml::setShortEmptyElements(shortEmpty);
    out << "\n";
    return out.str();
}

// Each return of false comes before the first change, so text that is refused leaves the ticket as
// it was. True means that the text was parsed, not that every element was understood.
bool TrapTicketFromXml(const std::string& text, TrapTicket& ticket) {
    // ReadTrapTicket has its own limit on the file size; this one covers text that comes from
    // elsewhere, before any parsing.
    if (int64_t(text.size()) > kMaxPresetBytes) return false;
    // Entities are declared only in a document type: refusing every
    // declaration leaves nothing to expand and no external subset to open.
    if (text.find("<!DOCTYPE") != std::string::npos) return false;
    Xml::StringInStream in(text);
    Xml::DocumentReader reader;
    if (!reader.parse(in)) return false;
    Xml::Document* document = reader.document();
    // A document type that still shows up in the parsed tree is refused as well.
    if (!document || !document->root() || document->documentDtd()) return false;
    const Element& root = *document->root();
    // Text with another version, or none, counts as read but changes nothing in the ticket.
    if (root.getAttribute("version") != "1.0") return true;
    // Sections are handled in the order they appear, and a second Rules section adds to the first.
    for (int32_t i = 0; i < root.childCount(); ++i) {
        const Element* e = root.childElement(i);
        if (!e) continue;
        if (e->name() == "TicketName")
            ticket.SetName(TXUni16(TXText(*e)));
        else if (e->name() == "Parameters")
            TXReadParameters(*e, ticket);
        else if (e->name() == "Rules")
            TXReadRules(*e, ticket);
    }
    return true;
}

// The old preset stays in place until the new text is complete on disk, so a failure on the way
// leaves it as it was.
bool WriteTrapTicket(const KvelSys::FileSpec& file, const TrapTicket& ticket) {
    const std::string path = TXPath(file);
    if (path.empty()) return false;
    const std::string text = TrapTicketToXml(ticket);
    // Placed in the preset's own folder, because rename() cannot move a file to another file
    // system.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < text.size()) {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // Tested before the general error: an interrupted call is repeated, while any other
        // failure ends the loop with written too small.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += size_t(n);
    }
    // Synced before the rename, so that after a crash the preset's name does not lead to data that
    // had not reached the disk.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    // The order matters: close() comes first and so runs in every case, and rename() is reached
    // just when everything before it went well. Any failure removes the temporary file.
    if (::close(fd) != 0 || !ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadTrapTicket(const KvelSys::FileSpec& file, TrapTicket& ticket) {
    const std::string path = TXPath(file);
    if (path.empty()) return false;
    // Non-blocking, so that a FIFO put in place of a preset cannot stall the
    // open; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    std::string text;
    // The size may be looked at once fstat() has filled info, and it is limited before the buffer
    // is made, so a huge file costs no memory.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxPresetBytes;
    if (ok) {
        text.resize(size_t(info.st_size));
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, &text[got], text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // The end of the file comes here too: if the file became shorter after fstat(), got
            // stays below the size and the read fails. Bytes added since then are not read.
            if (n <= 0) break;
            got += size_t(n);
        }
        ok = got == text.size();
    }
    ::close(fd);
    // Parsing starts after the whole file has been read, so a read error leaves the ticket
    // unchanged.
    return ok && TrapTicketFromXml(text, ticket);
}

}  // namespace TrapTickets
