// Trap presets: the written form, reading it back, the reading fallbacks
// and hostile files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "OvTestSupport.h"
#include "TrapTicketXml.h"
#include "XmlReaders.h"
#include "XmlStreams.h"

namespace {

using namespace TrapTickets;

// Checks presets as strings and as files: the elements written, the trip there and back, what
// reading makes of odd values, and what it refuses. Parse and Children inspect the written XML
// through the document model, Parse giving null for text the reader rejects, while Read wraps a
// fragment in a minimal ticket and passes it to the code under test. RandomTicket keeps to values
// the format can hold, and LossyValues covers those it cannot. Tests that touch the disk work in a
// ScratchDir of their own.
std::unique_ptr<Xml::Document> Parse(const std::string& text) {
    Xml::StringInStream in(text);
    Xml::DocumentReader reader;
    if (!reader.parse(in)) return nullptr;
    return reader.takeDocument();
}

// The names of an element's child elements with their texts.
std::vector<std::string> Children(const Xml::Element& e) {
    // An element with leading text becomes "name=text"; one that is empty or starts with another
    // element gives its name alone, so a default ticket lists "TicketName=Default" and then plain
    // "Parameters".
    std::vector<std::string> out;
    for (int32_t i = 0; i < e.childCount(); ++i)
        if (const Xml::Element* c = e.childElement(i)) {
            std::string text = c->childCount() && c->child(0)->isCharData() ? c->child(0)->toString() : "";
            out.push_back(c->name() + (text.empty() ? "" : "=" + text));
        }
    return out;
}


// Reads into the caller's ticket without resetting it, so what the ticket held before can show
// through. The rules text lands beside Parameters, not inside it, and must bring its own Rules
// element.
bool Read(const std::string& parameters, TrapTicket& t, const std::string& rules = "") {
    return TrapTicketFromXml("<TrapTicket version=\"1.0\"><Parameters>" + parameters + "</Parameters>" + rules +
                                 "</TrapTicket>",
                             t);
}

TEST(TrapTicketXml, ANewTicketIsWrittenWithExactlyTheDefaultElements) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("Default.xml");
    ASSERT_TRUE(WriteTrapTicket(KvelSys::FileSpec(path), TrapTicket()));
    // An independent parser checks the file as well, so a mistake shared by the project's own
    // writer and reader would still show.
    ASSERT_EQ(ovtest::RunTool({"xmllint", "--noout", path}), 0);
    std::unique_ptr<Xml::Document> doc = Parse(ovtest::ReadFileBytes(path));
    ASSERT_NE(doc, nullptr);
    const Xml::Element& root = *doc->root();
    EXPECT_EQ(root.name(), "TrapTicket");
    EXPECT_EQ(root.getAttribute("version"), "1.0");
    EXPECT_EQ(Children(root), (std::vector<std::string>{"TicketName=Default", "Parameters"}));
    // The comparison is exact in both names and order. Switched-off flags and distances such as
    // BlackDistance must be absent, because their mere presence turns them on when read.
    EXPECT_EQ(Children(*root.childElement("Parameters", 0)),
              (std::vector<std::string>{"TrapDistance=0.2", "MinimumInkDifference=0.1", "PullbackMode=Allow",
                                        "ImageTrapColor=Original", "ImageTrapping=Automatic", "TrapColorIntensity=1",
                                        "TruncateTraps=OnCenter", "EndCaps=Tangential", "NonCompetingMode=Rules",
                                        "TrapInksToInkSequence=OpaqueOnly", "TrapCorners=Rounded",
                                        "ColorPairHandling=Different"}));
    TrapTicket back;
    // Starts away from the default, so equality below proves that reading stored 0.2 and did not
    // just leave the field as it was.
    back.SetTrapDistance(3);
    ASSERT_TRUE(ReadTrapTicket(KvelSys::FileSpec(path), back));
    EXPECT_TRUE(back == TrapTicket());
}

TEST(TrapTicketXml, ReverseTicketsWriteTheirOwnElements) {
    TrapTicket t;
    t.SetReverseTrapping(true);
    // A reverse ticket does not write this value, so 0.3 is lost on the way and the ticket read
    // back shows the default 0.1.
    t.SetMinimumInkDifference(0.3);
    t.SetReverseTrapDirection(TrapTicket::ReverseTrapDirection::IntoBoth);
    std::unique_ptr<Xml::Document> doc = Parse(TrapTicketToXml(t));
    ASSERT_NE(doc, nullptr);
    const std::vector<std::string> p = Children(*doc->root()->childElement("Parameters", 0));
    // Index 0 is TrapDistance; the two reverse elements follow it, where an ordinary ticket has
    // MinimumInkDifference and PullbackMode.
    EXPECT_EQ(p[1], "ReverseTrapping");
    EXPECT_EQ(p[2], "ReverseTrapDirection=IntoBoth");
    for (const std::string& e : p) {
        EXPECT_EQ(e.find("MinimumInkDifference"), std::string::npos);
        EXPECT_EQ(e.find("PullbackMode"), std::string::npos);
    }
    TrapTicket back;
    ASSERT_TRUE(TrapTicketFromXml(TrapTicketToXml(t), back));
    EXPECT_EQ(back.GetMinimumInkDifference(), 0.1);
    EXPECT_TRUE(back.GetReverseTrapping());
    EXPECT_EQ(back.GetReverseTrapDirection(), TrapTicket::ReverseTrapDirection::IntoBoth);
}

// Seeded tickets whose values survive the written form: switched-off
// values stay at their defaults, numbers have at most six digits.
TrapTicket RandomTicket(std::mt19937& r) {
    // Gives 0 to n - 1. The plain remainder is used because the standard fixes the output of
    // mt19937 but not that of its distributions, so a seed yields the same picks with any library.
    auto pick = [&](int n) { return int(r() % uint32_t(n)); };
    // Steps of 0.001 from 0 to 199.999, so six significant digits at most, which the written form
    // keeps in full.
    auto number = [&] { return double(pick(200000)) / 1000.0; };
    auto flag = [&] { return pick(2) == 1; };
    TrapTicket t;
    // The accented letter takes the name beyond ASCII, so the text encoding is tested along with
    // the values.
    t.SetName(u"Ticket \u00e9" + uni16string(1, char16_t(u'A' + pick(26))));
    t.SetTrapDistance(number());
    // Has to come before the branch below, which sets only the fields that are written for the
    // chosen direction; the others would read back as defaults and break equality.
    t.SetReverseTrapping(flag());
    if (t.GetReverseTrapping()) {
        // The casts here and below count on enumerators numbered from 0. A newly added enumerator
        // is not drawn until the number passed to pick grows with it.
        t.SetReverseTrapDirection(TrapTicket::ReverseTrapDirection(pick(3)));
    } else {
        t.SetMinimumInkDifference(number());
        t.SetPullbackMode(TrapTicket::PullbackMode(pick(3)));
        t.SetImageTrapColor(TrapTicket::ImageTrapType(pick(3)));
    }
    t.SetImageTrapping(TrapTicket::ImageTrapDirection(pick(3)));
    t.SetTrapColorIntensity(number());
    t.SetTruncateTraps(Truncation(pick(2)));
    t.SetEndCaps(Caps(pick(3)));
    t.SetNonCompetingMode(TrapTicket::NonCompetingMode(pick(3)));
    t.SetTrapInksToInkSequence(TrapTicket::InkSequenceMode(pick(2)));
    t.SetTrapCorners(Corners(pick(3)));
    // The limit is written only for mitered corners, so any other choice must leave it at its
    // default. The pair size below follows the same rule for Small.
    if (t.GetTrapCorners() == Corners::Mitered) t.SetMiterLimit(number());
    t.SetColorPairHandling(TrapTicket::ColorPairHandling(pick(3)));
    if (t.GetColorPairHandling() == TrapTicket::ColorPairHandling::Small) t.SetSmallPairSize(number());
    t.SetIgnoreTrapLayers(flag());
    t.SetIgnorePatterns(flag());
    t.SetIgnoreBitmaps(flag());
    t.SetIgnoreBlends(flag());
    // The size is set only together with its switch, since a size whose switch is off never
    // reaches the file. The blocks below do the same for the gap, the distances and the black
    // truncation.
    if (flag()) {
        t.SetIgnoreSmallText(true);
        t.SetSmallTextSize(number());
    }
    if (flag()) {
        t.SetCloseSmallGaps(true);
        t.SetSmallGapSize(number());
    }
    if (flag()) {
        t.SetBlackDistanceOn(true);
        t.SetBlackDistance(number());
    }
    if (flag()) {
        t.SetSpotDistanceOn(true);
        t.SetSpotDistance(number());
    }
    if (flag()) {
        t.SetImageDistanceOn(true);
        t.SetImageDistance(number());
    }
    if (flag()) {
        t.SetPullbackDistanceOn(true);
        t.SetPullbackDistance(number());
    }
    t.SetDontTrapImageToImage(flag());
    t.SetAlsoPullbackLightInks(flag());
    t.SetAlsoPullbackVariable(flag());
    if (flag()) {
        t.SetBlackTruncationOn(true);
        t.SetBlackTruncation(Truncation(pick(2)));
    }
    auto ink = [&] {
        // The type is drawn first because it decides which other fields reach the file: the
        // process ink type, the name, or the density and pure flag.
        Ink i;
        i.SetType(Ink::Type(pick(8)));
        if (i.GetType() == Ink::Type::ProcessInk) i.SetProcessInkType(Ink::ProcessInkType(pick(5)));
        // The markup characters must be escaped on writing and restored on reading, and the
        // Chinese character needs more than one byte in UTF-8.
        if (i.GetType() == Ink::Type::SpotInk) i.SetName(u"Spot <&> \u4e2d" + uni16string(1, char16_t(u'0' + pick(10))));
        if (i.GetType() == Ink::Type::ProcessInk || i.GetType() == Ink::Type::SpotInk) {
            // Steps of one millionth below 1, so at most six digits, as in 0.999999.
            if (flag()) i.SetMinimalDensity(double(pick(1000000)) / 1e6);
            i.SetPure(flag());
        }
        return i;
    };
    for (int n = pick(4); n > 0; --n) {
        Rule rule;
        rule.SetFromInk(ink());
        rule.SetToInk(ink());
        std::vector<Exception> list;
        // Draws zero to four exceptions. Zero matters: an emptied list must read back empty
        // although a new rule starts with one exception.
        for (int k = pick(5); k > 0; --k) {
            Exception x;
            // The type goes first because choosing TrapCorners resets the value to 4.0. The fields
            // after it are set whatever the type is; those the type does not use count neither in
            // the file nor in equality.
            x.SetType(Exception::Type(pick(10)));
            x.SetDecision(Exception::Decision(pick(3)));
            x.SetValue(number());
            x.SetTruncation(Truncation(pick(2)));
            x.SetCaps(Caps(pick(3)));
            x.SetCorners(Corners(pick(3)));
            x.SetPullbackFillingMode(PullbackFillingMode(pick(2)));
            // Corners other than mitered keep no miter limit in the file.
            if (x.GetType() == Exception::Type::TrapCorners && x.GetCorners() != Corners::Mitered) x.SetValue(4.0);
            list.push_back(x);
        }
        rule.SetExceptions(list.begin(), list.end());
        t.AddRule(rule);
    }
    return t;
}

TEST(TrapTicketXml, SeededTicketsReadBackEqual) {
    // A fixed seed gives the same thousand tickets on every run, and a failure prints the XML of
    // the ticket that caused it.
    std::mt19937 random(383);
    for (int n = 0; n < 1000; ++n) {
        const TrapTicket t = RandomTicket(random);
        const std::string text = TrapTicketToXml(t);
        TrapTicket back;
        ASSERT_TRUE(TrapTicketFromXml(text, back)) << text;
        ASSERT_TRUE(back == t) << text;
        // Equality ignores the name, so it needs a check of its own.
        EXPECT_EQ(back.GetName(), t.GetName());
    }
}

TEST(TrapTicketXml, LossyValues) {
    struct Case {
        const char* what;
        void (*change)(TrapTicket&);
    };
    // Apart from the last case, each sets a value whose switch or mode is left at a default that
    // keeps it out of the file. The last one loses digits instead.
    const Case cases[] = {
        {"black distance off", [](TrapTicket& t) { t.SetBlackDistance(0.3); }},
        {"pair size unless small", [](TrapTicket& t) { t.SetSmallPairSize(2); }},
        {"miter limit unless mitered", [](TrapTicket& t) { t.SetMiterLimit(5); }},
        {"small text size", [](TrapTicket& t) { t.SetSmallTextSize(5); }},
        {"small gap size", [](TrapTicket& t) { t.SetSmallGapSize(5); }},
        {"black truncation off", [](TrapTicket& t) { t.SetBlackTruncation(Truncation::OnEdge); }},
        {"seven digits", [](TrapTicket& t) { t.SetTrapDistance(0.123456789); }},
    };
    for (const Case& k : cases) {
        TrapTicket t;
        k.change(t);
        TrapTicket back;
        ASSERT_TRUE(TrapTicketFromXml(TrapTicketToXml(t), back));
        // Expects the loss: if the format began to keep one of these values, this check would fail
        // and RandomTicket could be widened to cover it.
        EXPECT_FALSE(back == t) << k.what;
    }
    TrapTicket t;
    t.SetTrapDistance(0.123456789);
    TrapTicket back;
    ASSERT_TRUE(TrapTicketFromXml(TrapTicketToXml(t), back));
    // Six significant digits of 0.123456789 round to 0.123457, and reading that text gives the
    // same double as the literal.
    EXPECT_EQ(back.GetTrapDistance(), 0.123457);
    // An opaque ink keeps its type alone.
    Rule rule;
    Ink opaque;
    opaque.SetType(Ink::Type::OpaqueInk);
    opaque.SetMinimalDensity(0.5);
    rule.SetFromInk(opaque);
    TrapTicket withRule;
    withRule.AddRule(rule);
    const std::string text = TrapTicketToXml(withRule);
    EXPECT_EQ(text.find("MinimalDensity"), std::string::npos);
    TrapTicket ruled;
    ASSERT_TRUE(TrapTicketFromXml(text, ruled));
    // The density was never written, so the ink read back has 0.0 and not 0.5.
    EXPECT_EQ(ruled.GetRules().front().GetFromInk().GetMinimalDensity(), 0.0);
}

TEST(TrapTicketXml, ReadingFallbacks) {
    struct Case {
        std::string parameters;
        bool (*check)(const TrapTicket&);
    };
    // An unknown word does not always mean the default: "rules" in lower case gives None although
    // a new ticket has Rules, and "round" gives Perpendicular although it has Tangential. An
    // attribute counts only with its own word, so MiterLimit 9 is taken for Mitered but leaves 4.0
    // for Beveled. An empty BlackDistance still switches the distance on and keeps 0.2, and of
    // repeated elements the last wins.
    const Case cases[] = {
        {"<TruncateTraps>OnEdgeX</TruncateTraps>", [](const TrapTicket& t) { return t.GetTruncateTraps() == Truncation::OnCenter; }},
        {"<TruncateTraps>OnEdge</TruncateTraps>", [](const TrapTicket& t) { return t.GetTruncateTraps() == Truncation::OnEdge; }},
        {"<NonCompetingMode>rules</NonCompetingMode>",
         [](const TrapTicket& t) { return t.GetNonCompetingMode() == TrapTicket::NonCompetingMode::None; }},
        {"<EndCaps>round</EndCaps>", [](const TrapTicket& t) { return t.GetEndCaps() == Caps::Perpendicular; }},
        {"<TrapCorners>Beveled</TrapCorners>", [](const TrapTicket& t) { return t.GetTrapCorners() == Corners::Beveled; }},
        {"<TrapCorners MiterLimit=\"9\">Beveled</TrapCorners>", [](const TrapTicket& t) { return t.GetMiterLimit() == 4.0; }},
        {"<TrapCorners MiterLimit=\"9\">Mitered</TrapCorners>", [](const TrapTicket& t) { return t.GetMiterLimit() == 9.0; }},
        {"<ColorPairHandling Size=\"3\">Small</ColorPairHandling>", [](const TrapTicket& t) { return t.GetSmallPairSize() == 3.0; }},
        {"<ColorPairHandling Size=\"3\">Same</ColorPairHandling>", [](const TrapTicket& t) { return t.GetSmallPairSize() == 1.0; }},
        {"<IgnoreSmallText Size=\"2.5\"/>", [](const TrapTicket& t) { return t.GetIgnoreSmallText() && t.GetSmallTextSize() == 2.5; }},
        {"<BlackDistance>0.4</BlackDistance>", [](const TrapTicket& t) { return t.GetBlackDistanceOn() && t.GetBlackDistance() == 0.4; }},
        {"<BlackDistance/>", [](const TrapTicket& t) { return t.GetBlackDistanceOn() && t.GetBlackDistance() == 0.2; }},
        // Numbers: leading blanks skipped, trailing text ignored; text that
        // is no number, or a value that is not finite, keeps the field.
        {"<TrapDistance> 0.5mm</TrapDistance>", [](const TrapTicket& t) { return t.GetTrapDistance() == 0.5; }},
        {"<TrapDistance>wide</TrapDistance>", [](const TrapTicket& t) { return t.GetTrapDistance() == 0.2; }},
        {"<TrapDistance>1e999</TrapDistance>", [](const TrapTicket& t) { return t.GetTrapDistance() == 0.2; }},
        {"<TrapDistance>nan</TrapDistance>", [](const TrapTicket& t) { return t.GetTrapDistance() == 0.2; }},
        {"<TrapDistance>1</TrapDistance><TrapDistance>2</TrapDistance>", [](const TrapTicket& t) { return t.GetTrapDistance() == 2.0; }},
        {"<Unknown>3</Unknown>", [](const TrapTicket& t) { return t == TrapTicket(); }},
    };
    for (const Case& k : cases) {
        // A new ticket for each case, so a field that reading leaves alone shows its default.
        TrapTicket t;
        // Odd values do not make reading fail; the answer stays true as long as the XML itself is
        // acceptable.
        ASSERT_TRUE(Read(k.parameters, t)) << k.parameters;
        EXPECT_TRUE(k.check(t)) << k.parameters;
    }
    // A flag already set stays set; rules are appended.
    TrapTicket t;
    t.SetIgnoreBlends(true);
    t.AddRule(Rule());
    // Three Rule elements and one unknown element, which is skipped. With the rule already in the
    // ticket, that makes four.
    const std::string rules =
        "<Rules><Rule><FromInk><Type>ProcessInk</Type><Name>*</Name></FromInk>"
        "<ToInk><Type>SpotInk</Type></ToInk></Rule>"
        "<Rule><FromInk><Type>processink</Type></FromInk><Exceptions/></Rule>"
        "<Rule><Exceptions><Trapping>Maybe</Trapping><TrapCorners MiterLimit=\"7\">Mitered</TrapCorners>"
        "<TrapDistance>x</TrapDistance><Bogus/></Exceptions></Rule>"
        "<NotARule/></Rules>";
    ASSERT_TRUE(Read("", t, rules));
    EXPECT_TRUE(t.GetIgnoreBlends());
    ASSERT_EQ(t.GetRules().size(), 4u);
    // Steps over the rule added before reading, since the ones read come after it.
    auto it = std::next(t.GetRules().begin());
    EXPECT_EQ(it->GetFromInk().GetType(), Ink::Type::ProcessInk);
    // The name "*" on a process ink stands for any process ink.
    EXPECT_EQ(it->GetFromInk().GetProcessInkType(), Ink::ProcessInkType::Any);
    EXPECT_EQ(it->GetToInk().GetType(), Ink::Type::SpotInk);
    // A spot ink without a Name element ends up with an empty name, not with the "*" of a new Ink.
    EXPECT_TRUE(it->GetToInk().GetName().empty());
    // Without an Exceptions element the rule keeps the one exception it is born with, whereas the
    // empty element in the next rule clears the list.
    EXPECT_EQ(it->GetExceptions().size(), 1u);
    ++it;
    // Type words match by case, so "processink" is unknown and falls back to RegistrationColor.
    EXPECT_EQ(it->GetFromInk().GetType(), Ink::Type::RegistrationColor);
    EXPECT_TRUE(it->GetExceptions().empty());
    ++it;
    // Four child elements give three exceptions, because the unknown Bogus is dropped.
    ASSERT_EQ(it->GetExceptions().size(), 3u);
    auto x = it->GetExceptions().begin();
    // An unknown decision such as "Maybe" becomes NotAllowed, not the Automatic of a new
    // exception.
    EXPECT_EQ(x->GetDecision(), Exception::Decision::NotAllowed);
    ++x;
    EXPECT_EQ(x->GetValue(), 7.0);
    ++x;
    // "x" is no number, so the exception stays in the list with the value 0.2.
    EXPECT_EQ(x->GetValue(), 0.2);
}

TEST(TrapTicketXml, VersionsAndHostileFiles) {
    TrapTicket t;
    // 0.7 is neither the default nor a value in the texts below, so both a reset and a stray read
    // would show against the copy.
    t.SetTrapDistance(0.7);
    const TrapTicket before = t;
    // A wrong or missing version reads nothing.
    for (const char* version : {" version=\"1.1\"", ""}) {
        const std::string text = std::string("<TrapTicket") + version +
                                 "><TicketName>X</TicketName><Parameters><TrapDistance>3</TrapDistance>"
                                 "</Parameters></TrapTicket>";
        // True although nothing was read: a caller cannot tell from the answer that the version
        // did not match.
        EXPECT_TRUE(TrapTicketFromXml(text, t));
        EXPECT_TRUE(t == before);
        EXPECT_EQ(t.GetName(), uni16string(u"Default"));
    }
    ovtest::ScratchDir dir;
    // Holds a valid number, so if the external entity below were followed, the distance would turn
    // from 0.7 into 0.9.
    const std::string secret = dir.File("secret.txt");
    {
        std::ofstream(secret) << "0.9";
    }
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE TrapTicket [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    // Defines b to j, each as ten references to the one before. With ten characters in a,
    // expanding j would give 10 to the power of 10 characters from a text far below the size
    // limit, so the document type has to be what gets it refused.
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY " + std::string(1, char('a' + i)) + " \"";
        for (int k = 0; k < 10; ++k) bomb += "&" + std::string(1, char('a' + i - 1)) + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<TrapTicket version=\"1.0\"><TicketName>&j;</TicketName></TrapTicket>\n";
    const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE TrapTicket [<!ENTITY s SYSTEM \"" + secret +
                                 "\">]>\n<TrapTicket version=\"1.0\"><Parameters><TrapDistance>&s;</TrapDistance>"
                                 "</Parameters></TrapTicket>\n";
    const std::string good = TrapTicketToXml(TrapTicket());
    // Half a preset ends before its root element is closed, so it is not well-formed.
    const std::string truncated = good.substr(0, good.size() / 2);
    // Well-formed and without a document type, but grown by seven bytes at a time until it just
    // passes kMaxPresetBytes, so size is the only ground for refusal.
    std::string manyRules = "<TrapTicket version=\"1.0\"><Rules>";
    while (manyRules.size() <= size_t(kMaxPresetBytes)) manyRules += "<Rule/>";
    manyRules += "</Rules></TrapTicket>";
    // Each text is tried as a string and as a file, since both ways in have to refuse it and leave
    // the ticket untouched.
    for (const std::string* text : std::vector<const std::string*>{&bomb, &external, &truncated, &manyRules}) {
        EXPECT_FALSE(TrapTicketFromXml(*text, t));
        EXPECT_TRUE(t == before);
        const std::string path = dir.File("hostile.xml");
        {
            // The unnamed stream closes at the end of the statement, so the bytes are in the file
            // before it is read. Opening it also empties what the previous round left there.
            std::ofstream(path, std::ios::binary) << *text;
        }
        EXPECT_FALSE(ReadTrapTicket(KvelSys::FileSpec(path), t));
        EXPECT_TRUE(t == before);
    }
    // A 50 MB file is refused by its size before it is read.
    const std::string huge = dir.File("huge.xml");
    {
        std::ofstream(huge) << "<TrapTicket version=\"1.0\">";
    }
    // Extends the file to its full size without writing the data, so the test stays quick.
    ASSERT_EQ(::truncate(huge.c_str(), 50 * 1024 * 1024), 0);
    EXPECT_FALSE(ReadTrapTicket(KvelSys::FileSpec(huge), t));
    EXPECT_FALSE(ReadTrapTicket(KvelSys::FileSpec(dir.File("missing.xml")), t));
    // A pipe in place of a preset is refused at once.
    const std::string pipe = dir.File("pipe.xml");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would wait
    // forever and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(ReadTrapTicket(KvelSys::FileSpec(pipe), t));
    EXPECT_FALSE(ReadTrapTicket(KvelSys::FileSpec(dir.Path()), t));
    EXPECT_TRUE(t == before);
}

TEST(TrapTicketXml, WritesReplaceThroughAFileBeside) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("Preset.xml");
    TrapTicket first, second;
    // The differing distance tells which of the two writes the file holds.
    second.SetTrapDistance(0.5);
    ASSERT_TRUE(WriteTrapTicket(KvelSys::FileSpec(path), first));
    ASSERT_TRUE(WriteTrapTicket(KvelSys::FileSpec(path), second));
    TrapTicket back;
    ASSERT_TRUE(ReadTrapTicket(KvelSys::FileSpec(path), back));
    EXPECT_EQ(back.GetTrapDistance(), 0.5);
    // A write that cannot replace the target keeps it and leaves nothing.
    const std::string folder = dir.File("taken");
    // A file cannot be renamed over a directory, so this target makes the write fail.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    {
        std::ofstream(folder + "/inside") << "x";
    }
    EXPECT_FALSE(WriteTrapTicket(KvelSys::FileSpec(folder), second));
    // The parent folder does not exist, so there is nowhere to put the new file either.
    EXPECT_FALSE(WriteTrapTicket(KvelSys::FileSpec(dir.File("no/such/folder.xml")), second));
    int entries = 0;
    DIR* d = ::opendir(dir.Path().c_str());
    while (dirent* e = ::readdir(d)) entries += e->d_name[0] != '.';
    ::closedir(d);
    // The two are Preset.xml and the folder; names starting with a dot, such as the directory's
    // own . and .., are not counted.
    EXPECT_EQ(entries, 2);
    ASSERT_TRUE(ReadTrapTicket(KvelSys::FileSpec(path), back));
    EXPECT_EQ(back.GetTrapDistance(), 0.5);
    // A default FileSpec names no path, so the write is refused.
    EXPECT_FALSE(WriteTrapTicket(KvelSys::FileSpec(), first));
}

}  // namespace
