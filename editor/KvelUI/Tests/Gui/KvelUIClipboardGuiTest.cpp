// The clipboard shared with X under Wine: MIME maps set by us are what X
// programs read, what X programs set comes back as MIME items, the engine's
// clipboard calls reach the same clipboard, and pointer items that another
// program puts there are refused.
#include "OvGuiTest.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "KvelUIClipboardBlocks.h"
#include "KvelUIClipboardImpWin.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIDragAndDropWin.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIMimeConvertorsWin.h"
#include "KvelUIMimeData.h"
#include "Uni16Conversions.h"
#include "platform/PlatformClipboard.h"

namespace {

using KvelSys::Core::uni16string;
using Bytes = std::vector<uint8_t>;

class GuiClipboardTest : public kveluiguitest::ApplicationTest {};

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const char* path) {
    std::ifstream read(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
}

void WriteFile(const char* path, const Bytes& bytes) {
    std::ofstream write(path, std::ios::binary);
    write.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What an X program reads from the clipboard as the target.
std::string ReadWithXclip(const std::string& target) {
    // Removed first, so that a run that writes nothing cannot pass off an earlier result as its
    // own. The target goes into the command between single quotes and must not contain one.
    const char* out = "/tmp/ov-gui-clip-out.bin";
    std::remove(out);
    const std::string command = "xclip -selection clipboard -t '" + target + "' -o > " + out;
    EXPECT_EQ(ovguitest::RunProgram({"/bin/sh", "-c", command}), 0) << command;
    return ReadFile(out);
}

void SetWithXclip(const std::string& target, const Bytes& bytes) {
    const char* in = "/tmp/ov-gui-clip-in.bin";
    WriteFile(in, bytes);
    const std::string command = "xclip -selection clipboard -t '" + target + "' -i < " + in;
    // A failed ASSERT leaves only this helper, not the test that called it. The failure is still
    // recorded.
    ASSERT_EQ(ovguitest::RunProgram({"/bin/sh", "-c", command}), 0) << command;
}

// Turns each %XX into its byte, so "%2Ftmp" becomes "/tmp". A percent sign without two hex digits
// after it is copied unchanged. The casts are needed because isxdigit is undefined for negative
// values, which bytes past ASCII can be as plain chars.
std::string Unescaped(const std::string& text) {
    std::string plain;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[at + 2]))) {
            plain.push_back(static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16)));
            at += 2;
        } else {
            plain.push_back(text[at]);
        }
    }
    return plain;
}

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The clipboard's text item now (empty without one).
uni16string ClipboardText() {
    // The map is only borrowed from the clipboard and is not deleted here. A missing item and an
    // item with an empty text both come back as an empty string.
    KvelUI::KvelUIMimeDataMap* map = KvelUI::KvelUIClipboard::Instance().GetData();
    KvelUI::KvelUIMimeData* item = map ? map->Get(KvelUI::kMimeTypeUnicodeText) : nullptr;
    if (!item) return uni16string();
    KvelUI::KvelUIStringMimeData data;
    data.SetBytes(item->GetBytes());
    return data.GetText();
}

// The clipboard's text once it is the expected one (or after a while).
uni16string ClipboardTextWhen(const uni16string& expected) {
    uni16string text;
    // The last text read is kept outside the function that is polled, so after a timeout the
    // caller still gets what the clipboard really held, and a failure message can show it.
    kveluiguitest::PumpUntil([&] { return (text = ClipboardText()) == expected; });
    return text;
}

// Sets the clipboard from X until `seen` answers true. Now and then, under
// load, what an X program sets never reaches Wine's clipboard (X then
// offers no targets at all and the clipboard keeps what it held); the
// program then sets it again.
template <class Seen>
bool SetWithXclipUntil(const std::string& target, const Bytes& bytes, Seen seen) {
    // Up to three rounds, each setting the clipboard anew before waiting. The answer is checked by
    // a function of the caller, which runs many times and so must start afresh on each call.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SetWithXclip(target, bytes);
        if (kveluiguitest::PumpUntil(seen, 2000)) return true;
    }
    return false;
}

bool XTextArrives(const std::string& utf8, const uni16string& expected) {
    return SetWithXclipUntil("UTF8_STRING", BytesOf(utf8), [&] { return ClipboardText() == expected; });
}

void SetClipboardText(const uni16string& text) {
    auto* map = new KvelUI::KvelUIMimeDataMap;
    map->Add(new KvelUI::KvelUIStringMimeData(text));
    KvelUI::KvelUIClipboard::Instance().SetData(map);
}

// One test covers both directions with short texts past ASCII and then with a text of 200000
// characters.
TEST_F(GuiClipboardTest, TextTravelsBothWaysBetweenUsAndX) {
    SetClipboardText(u"from us: \u00fcber \u4e2d");
    EXPECT_EQ(ReadWithXclip("UTF8_STRING"), "from us: \u00fcber \u4e2d");

    // The same map while the clipboard is unchanged; read again after.
    KvelUI::KvelUIMimeDataMap* first = KvelUI::KvelUIClipboard::Instance().GetData();
    ASSERT_NE(first, nullptr);
    // Comparing the pointers, not the contents, shows that an unchanged clipboard is not read a
    // second time.
    EXPECT_EQ(KvelUI::KvelUIClipboard::Instance().GetData(), first);
    ASSERT_TRUE(first->Has(KvelUI::kMimeTypeUnicodeText));
    KvelUI::KvelUIStringMimeData own;
    own.SetBytes(first->Get(KvelUI::kMimeTypeUnicodeText)->GetBytes());
    EXPECT_EQ(own.GetText(), u"from us: \u00fcber \u4e2d");

    // Text from X comes without its zero and the block's slack.
    EXPECT_TRUE(XTextArrives("from X \xc3\xa9", u"from X \u00e9"));

    // A long text without a line break, both ways.
    const std::string longLine(200000, 'w');
    // The added "!" makes the text from X differ from the one set next, so neither direction can
    // pass on what the other left behind.
    EXPECT_TRUE(XTextArrives(longLine + "!", AnsiStringToUni16(longLine + "!")));
    SetClipboardText(AnsiStringToUni16(longLine));
    EXPECT_EQ(ReadWithXclip("UTF8_STRING"), longLine);
}

// The blocks are put on the clipboard directly through Win32, past our own writing code, because
// that code would not produce such shapes.
TEST_F(GuiClipboardTest, AUnicodeBlockWithoutItsZeroOrWithSlackReadsUpToItsText) {
    struct Case {
        // The bytes are UTF-16 units with the low byte first, so 'n', 0 is one letter. In the last
        // case five bytes make two whole units, and the odd fifth byte has to be dropped.
        Bytes block;
        uni16string text;
    } cases[] = {
        // Without a terminator: Wine puts the zero into the block's last unit.
        {{'n', 0, 'o', 0, ' ', 0, 'z', 0}, u"no "},
        {{'a', 0, 'b', 0, 0, 0, 'j', 0, 'u', 0, 'n', 0, 'k', 0}, u"ab"},  // slack after the zero
        {{'o', 0, 'd', 0, 'd'}, u"od"},                                   // an odd byte
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL block = KvelUI::GlobalBlockOf(c.block);
        // Once this succeeds the block belongs to the system, so it is not freed here.
        ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
        CloseClipboard();
        EXPECT_EQ(ClipboardTextWhen(c.text), c.text);
    }
}

TEST_F(GuiClipboardTest, AnEmptyClipboardReadsAsAnEmptySet) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // Nothing on the clipboard must give a map with no items and not a null pointer.
    KvelUI::KvelUIMimeDataMap* data = KvelUI::KvelUIClipboard::Instance().GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Count(), 0u);
}

TEST_F(GuiClipboardTest, TheEnginesClipboardIsTheSystemOne) {
    const std::string text = "engine text";
    // Builds UTF-16 by hand: each ASCII letter is followed by a zero byte, and two more zero bytes
    // end the text. The 11 characters of "engine text" make 24 bytes.
    Bytes units;
    for (char c : text) {
        units.push_back(static_cast<uint8_t>(c));
        units.push_back(0);
    }
    units.push_back(0);
    units.push_back(0);
    // The order matters: the clipboard has to be opened and emptied before data is set, and it
    // must be closed again before other programs can read it.
    ASSERT_TRUE(ovplatform::OpenClipboard());
    ASSERT_TRUE(ovplatform::EmptyClipboard());
    ASSERT_TRUE(ovplatform::SetClipboardData(ovplatform::kClipboardUnicodeText, units));
    ASSERT_TRUE(ovplatform::CloseClipboard());
    EXPECT_EQ(ReadWithXclip("UTF8_STRING"), text);
    EXPECT_EQ(ClipboardTextWhen(u"engine text"), u"engine text");

    ASSERT_TRUE(XTextArrives("to the engine", u"to the engine"));
    EXPECT_TRUE(ovplatform::IsClipboardFormatAvailable(ovplatform::kClipboardUnicodeText));
    ASSERT_TRUE(ovplatform::OpenClipboard());
    Bytes seen;
    EXPECT_TRUE(ovplatform::GetClipboardData(ovplatform::kClipboardUnicodeText, seen));
    ASSERT_TRUE(ovplatform::CloseClipboard());
    // Reads up to the first zero unit, so any slack behind the text in the block does not count.
    EXPECT_EQ(uni16string(reinterpret_cast<const char16_t*>(seen.data())), u"to the engine");
}

TEST_F(GuiClipboardTest, FileListsTravelAsUnixFilesBothWays) {
    const char* first = "/tmp/ov gui clip first.pdf";
    const char* second = "/tmp/ov-gui-clip-second.pdf";
    const char* third = "/tmp/ov gui clip third.pdf";
    for (const char* path : {first, second, third}) std::ofstream(path) << "%PDF-1.4\n";
    // What X sets arrives as DOS paths, and leaves us as Unix ones.
    const Bytes fromX = BytesOf("file:///tmp/ov-gui-clip-second.pdf\r\n"
                                "file:///tmp/ov%20gui%20clip%20third.pdf\r\n");
    std::vector<std::string> paths;
    // The result is not used, as the comparison of the paths below reports a failure with the
    // lists it found.
    SetWithXclipUntil("text/uri-list", fromX, [&] {
        // The function is called again and again while waiting, so the paths of the previous round
        // must go first.
        paths.clear();
        KvelUI::KvelUIMimeDataMap* read = KvelUI::KvelUIClipboard::Instance().GetData();
        KvelUI::KvelUIMimeData* item = read ? read->Get(KvelUI::kMimeTypeURIList) : nullptr;
        if (!item) return false;
        KvelUI::KvelUIFileSpecMimeData data;
        data.SetBytes(item->GetBytes());
        for (const KvelSys::FileSpecURL& url : data.GetFiles()) {
            KvelSys::FileSpec file;
            // A URL that does not convert to a file is left out and so shows up as a missing path.
            if (url.ToFileSpec(file, false)) paths.push_back(KvelSys::Core::Uni16ToUtf8String(file.GetFullPath()));
        }
        return paths == std::vector<std::string>{second, third};
    });
    EXPECT_EQ(paths, (std::vector<std::string>{second, third}));

    auto* files = new KvelUI::KvelUIFileSpecMimeData;
    files->AddFile(KvelSys::FileSpec(uni16string(u"/tmp/ov gui clip first.pdf")));
    files->AddFile(KvelSys::FileSpec(uni16string(u"/tmp/ov-gui-clip-second.pdf")));
    auto* map = new KvelUI::KvelUIMimeDataMap;
    map->Add(files);
    KvelUI::KvelUIClipboard::Instance().SetData(map);
    // Wine escapes every byte of the paths it hands to X, slashes too (and
    // bytes past ASCII wrongly; nor does it take in such names from X: the
    // names here are ASCII, other names are the convertor test's).
    const std::string listed = Unescaped(ReadWithXclip("text/uri-list"));
    // The expected text is in plain form, with spaces instead of %20, because the listing was
    // unescaped first. Each entry, the last one too, ends with CR LF.
    EXPECT_EQ(listed, std::string("file://") + first + "\r\nfile://" + second + "\r\n");

    for (const char* path : {first, second, third}) std::remove(path);
}

struct Frame {
    int value = 0;
};

// Pointers travel as tickets and not as addresses. The test first sends a real one through the
// clipboard, then two false ones of different kinds, and only the real one may turn back into the
// object.
TEST_F(GuiClipboardTest, APointerItemFromAnotherProgramIsRefused) {
    Frame frame;
    // The bytes of our own item serve as the pattern from which the false ticket is made below.
    Bytes ticket = KvelUI::KvelUIPointerMimeData<Frame>(&frame).GetBytes();
    ASSERT_EQ(ticket.size(), KvelUI::pointer_tickets::kTicketSize);

    // Our own item through the clipboard comes back as the object.
    auto* map = new KvelUI::KvelUIMimeDataMap;
    map->Add(new KvelUI::KvelUIPointerMimeData<Frame>(&frame));
    KvelUI::KvelUIClipboard::Instance().SetData(map);
    KvelUI::KvelUIMimeDataMap* read = KvelUI::KvelUIClipboard::Instance().GetData();
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->Has(KvelUI::kMimeTypePointer));
    KvelUI::KvelUIPointerMimeData<Frame> back;
    back.SetBytes(read->Get(KvelUI::kMimeTypePointer)->GetBytes());
    EXPECT_EQ(back.GetPointer(), &frame);

    // Another program's: a bare address, and a ticket with this process id
    // and the object's number but without this run's token.
    const uintptr_t address = reinterpret_cast<uintptr_t>(&frame);
    Bytes bare(sizeof address);
    std::memcpy(bare.data(), &address, sizeof address);
    Bytes forged = ticket;
    // Overwrites the 16 bytes from 4 to 19 and leaves the others as in the genuine ticket, so a
    // refusal can only come from these bytes.
    for (size_t i = 4; i < 20; ++i) forged[i] = 0x5A;
    for (const Bytes& foreign : {bare, forged}) {
        Bytes arrived;
        ASSERT_TRUE(SetWithXclipUntil("application/vnd.zrn.pointer", foreign, [&] {
            KvelUI::KvelUIMimeDataMap* now = KvelUI::KvelUIClipboard::Instance().GetData();
            KvelUI::KvelUIMimeData* item = now ? now->Get(KvelUI::kMimeTypePointer) : nullptr;
            arrived = item ? item->GetBytes() : Bytes();
            // Waits until the false bytes have arrived unchanged. The clipboard thus lets them
            // through, and it is the reading of the pointer that must refuse them.
            return arrived == foreign;
        }));
        KvelUI::KvelUIPointerMimeData<Frame> taken;
        taken.SetBytes(arrived);
        EXPECT_EQ(taken.GetPointer(), nullptr);
    }
    // Takes back the object's ticket before frame goes out of scope, so that no ticket outlives
    // what it stands for.
    KvelUI::pointer_tickets::Withdraw(&frame);
}

// ---- Convertors ----

KvelUI::KvelUIGlobalMemoryMimeConvertorWin* ConvertorAt(size_t index) {
    // Installs on each call, so the tests do not depend on which of them runs first. They rely on
    // a fixed order in the list: 0 text, 1 file lists, 2 custom types. An index past the end
    // throws, and a convertor of another class gives null.
    KvelUI::InstallStandardMimeConvertorsWin();
    return dynamic_cast<KvelUI::KvelUIGlobalMemoryMimeConvertorWin*>(
        KvelUI::KvelUIMimeConvertorManagerWin::GetInstance().GetConvertors().at(index).get());
}

Bytes BlockBytes(HGLOBAL block) { return KvelUI::BytesOfGlobalBlock(block); }

TEST(GuiMimeConvertorTest, TextRendersItsUnitsAndAZeroUnit) {
    KvelUI::KvelUIGlobalMemoryMimeConvertorWin* text = ConvertorAt(0);
    KvelUI::KvelUIMimeDataMap map;
    map.Add(new KvelUI::KvelUIStringMimeData(u"abc"));
    const std::vector<FORMATETC> formats = text->GetFormatEtcs(KvelUI::kMimeTypeUnicodeText);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(formats[0].dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(formats[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    // -1 asks for the whole content. The copy with 0 further down differs in just this field and
    // must be refused.
    EXPECT_EQ(formats[0].lindex, -1);
    ASSERT_TRUE(text->CanRender(formats[0], map));
    STGMEDIUM medium{};
    ASSERT_EQ(text->Render(formats[0], map, medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    // Three letters of two bytes each and a closing zero unit make 8 bytes.
    EXPECT_EQ(BlockBytes(medium.hGlobal), (Bytes{0x61, 0, 0x62, 0, 0x63, 0, 0, 0}));
    // Rendering hands the block to the caller, who has to free it through the medium.
    ReleaseStgMedium(&medium);

    FORMATETC other = formats[0];
    other.lindex = 0;
    EXPECT_FALSE(text->CanRender(other, map));
    other = formats[0];
    other.tymed = TYMED_ISTREAM;
    EXPECT_FALSE(text->CanRender(other, map));
    EXPECT_EQ(text->Render(other, map, medium), DV_E_TYMED);

    KvelUI::KvelUIMimeDataMap empty;
    empty.Add(new KvelUI::KvelUIStringMimeData(u""));
    // An empty text passes CanRender, and only Render refuses it. A yes from CanRender is
    // therefore no promise, and callers have to look at the result of Render.
    EXPECT_TRUE(text->CanRender(formats[0], empty));
    EXPECT_EQ(text->Render(formats[0], empty, medium), DV_E_FORMATETC);
    EXPECT_EQ(text->TypeForFormat(CF_HDROP), "");
}

TEST(GuiMimeConvertorTest, FileListsAreEightBitWhenEveryNameConvertsElseSixteen) {
    KvelUI::KvelUIGlobalMemoryMimeConvertorWin* files = ConvertorAt(1);
    auto listOf = [](std::vector<uni16string> paths) {
        auto* data = new KvelUI::KvelUIFileSpecMimeData;
        for (const uni16string& path : paths) data->AddFile(KvelSys::FileSpec(path));
        return data;
    };
    KvelUI::KvelUIMimeDataMap plain;
    // "/tmp" is a directory, and its DOS path ends in a backslash. That makes it 7 characters
    // long, 8 with its zero.
    plain.Add(listOf({u"/tmp/abc", u"/tmp"}));
    Bytes block;
    ASSERT_EQ(files->MakeBytes(CF_HDROP, plain, block), S_OK);
    // Z:\tmp\abc and Z:\tmp\: 20 + 11 + 8 + 1.
    EXPECT_EQ(block.size(), 40u);
    // The block starts with a DROPFILES header of 20 bytes. Its first field is the offset of the
    // names, and the field at byte 16 is the wide flag, 0 for eight-bit names.
    EXPECT_EQ(block[0], 20);
    EXPECT_EQ(block[16], 0);
    // The length is given because the literal contains zeros: 11 bytes for the first path, 8 for
    // the second and one more zero to end the list.
    EXPECT_EQ(std::string(block.begin() + 20, block.end()), std::string("Z:\\tmp\\abc\0Z:\\tmp\\\0\0", 20));

    KvelUI::KvelUIMimeDataMap wide;
    // One name that does not fit the eight-bit code page is enough to turn the whole list to
    // sixteen bits, since the flag in the header holds for all names in it.
    wide.Add(listOf({u"/tmp/abc", u"/tmp/\u4e2d.pdf"}));
    ASSERT_EQ(files->MakeBytes(CF_HDROP, wide, block), S_OK);
    EXPECT_EQ(block[16], 1);

    // Read back (the way X's lists arrive): Unix files again; a name on a
    // drive that maps nowhere is left out.
    Bytes back;
    ASSERT_EQ(files->TakeBytes(KvelUI::kMimeTypeURIList, block, CF_HDROP, back), S_OK);
    // The character U+4E2D becomes its three UTF-8 bytes e4 b8 ad, each escaped, and each file
    // ends with a line feed.
    EXPECT_EQ(std::string(back.begin(), back.end()), "file:///tmp/abc\nfile:///tmp/%e4%b8%ad.pdf\n");
    const Bytes foreign = KvelUI::MakeFileListBlock(std::vector<std::string>{"Q:\\nowhere\\x.pdf", "Z:\\tmp\\y.pdf"});
    ASSERT_EQ(files->TakeBytes(KvelUI::kMimeTypeURIList, foreign, CF_HDROP, back), S_OK);
    EXPECT_EQ(std::string(back.begin(), back.end()), "file:///tmp/y.pdf\n");
    EXPECT_EQ(files->TakeBytes(KvelUI::kMimeTypeURIList, Bytes{}, CF_HDROP, back), DV_E_FORMATETC);

    // A list without files is no drop at all and is refused, not turned into a block with a header
    // and no names.
    KvelUI::KvelUIMimeDataMap none;
    none.Add(new KvelUI::KvelUIFileSpecMimeData);
    EXPECT_EQ(files->MakeBytes(CF_HDROP, none, block), DV_E_FORMATETC);
}

TEST(GuiMimeConvertorTest, TheDataObjectOffersItsMapsFormatsAndRefusesOthers) {
    KvelUI::InstallStandardMimeConvertorsWin();
    auto* map = new KvelUI::KvelUIMimeDataMap;
    map->Add(new KvelUI::KvelUIStringMimeData(u"abc"));
    auto* object = new KvelUI::KvelUIOleDataObject(map);
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC records[2];
    // Starts at a wrong count, so that a call that forgets to write it is noticed.
    ULONG fetched = 9;
    // Two records are asked for and the map offers one format, so the call hands out that one and
    // says S_FALSE for the shortfall.
    EXPECT_EQ(formats->Next(2, records, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(records[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK);  // to the end exactly
    EXPECT_EQ(formats->Skip(1), S_FALSE);
    EXPECT_EQ(formats->Next(1, records, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    formats->Release();

    FORMATETC format = KvelUI::MakeFormatEtcWin(CF_UNICODETEXT);
    EXPECT_EQ(object->QueryGetData(&format), S_OK);
    STGMEDIUM medium{};
    ASSERT_EQ(object->GetData(&format, &medium), S_OK);
    EXPECT_EQ(BlockBytes(medium.hGlobal), (Bytes{0x61, 0, 0x62, 0, 0x63, 0, 0, 0}));
    ReleaseStgMedium(&medium);
    FORMATETC wrong = format;
    // Each wrong request differs from the good one in one respect, so each refusal can be checked
    // for its own error code.
    wrong.lindex = 0;
    EXPECT_EQ(object->QueryGetData(&wrong), DV_E_LINDEX);
    wrong = format;
    wrong.tymed = TYMED_ISTREAM;
    EXPECT_EQ(object->QueryGetData(&wrong), DV_E_TYMED);
    wrong = KvelUI::MakeFormatEtcWin(CF_HDROP);
    EXPECT_EQ(object->QueryGetData(&wrong), DV_E_FORMATETC);
    EXPECT_EQ(object->GetData(&wrong, &medium), DV_E_FORMATETC);
    EXPECT_EQ(object->QueryGetData(nullptr), E_INVALIDARG);
    EXPECT_EQ(object->SetData(&format, &medium, FALSE), E_NOTIMPL);
    // The object starts with one reference, and the enumerator was released above. If anything
    // still held the object, the count would not be 0 here.
    EXPECT_EQ(object->Release(), 0u);
}

TEST_F(GuiClipboardTest, ARegisteredTypeIsTheFormatOfItsNameOnce) {
    auto* custom = dynamic_cast<KvelUI::KvelUICustomMimeConvertorWin*>(ConvertorAt(2));
    ASSERT_NE(custom, nullptr);
    // A new type each time the test runs.
    static int runs = 0;
    const std::string type = "application/x-ov-gui-test-" + std::to_string(++runs);
    EXPECT_FALSE(custom->IsOwnType(type));
    custom->RegisterType(type);
    // Registering the same type twice is deliberate: the list of formats must still hold one
    // entry.
    custom->RegisterType(type);
    const std::vector<CLIPFORMAT> formats = custom->GetClipboardFormats(type);
    ASSERT_EQ(formats.size(), 1u);
    // Windows gives the same number for the same name, so registering the name again here yields
    // the value to compare with.
    EXPECT_EQ(formats[0], static_cast<CLIPFORMAT>(RegisterClipboardFormatA(type.c_str())));
    EXPECT_EQ(custom->TypeForFormat(formats[0]), type);
    // The pointer type was registered when the program started.
    EXPECT_TRUE(custom->IsOwnType(KvelUI::kMimeTypePointer));
}

}  // namespace
