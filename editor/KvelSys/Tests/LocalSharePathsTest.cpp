// Network paths of this machine's own shares become local paths; the
// AppleDouble companion is written in its format and read without trusting
// its tables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "AppleDoubleFile.h"
#include "FileSpec.h"
#include "LocalSharePaths.h"
#include "NetworkURLs.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

namespace {

class SharePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir(dir.File("shared").c_str(), 0755), 0);
        // A minimal configuration with one share, "data", whose path is the scratch folder. The
        // global section is there as well and must not be taken for a share.
        std::ofstream(dir.File("smb.conf")) << "[global]\n   workgroup = W\n[data]\n   path = " << dir.File("shared")
                                            << "\n";
        KvelSys::SetShareConfigurationPath(dir.File("smb.conf"));
    }
    // The configuration path is a setting of the whole process. Without this, later tests would
    // look for a file in a folder that has been removed.
    void TearDown() override { KvelSys::SetShareConfigurationPath("/etc/samba/smb.conf"); }

    // Resolves into a buffer of its own; the code, and the text when 0.
    int32_t ResolveText(const std::u16string& path, std::string& text, uint32_t* systemError = nullptr) {
        // A null buffer asks the function to allocate one, which is given back with
        // ReleaseLocalSharePath after the text has been copied.
        char16_t* buffer = nullptr;
        uint32_t size = 0, error = 0;
        const int32_t code = KvelSys::ResolveLocalSharePathW(path.c_str(), &buffer, &size, &error);
        if (systemError) *systemError = error;
        text.clear();
        if (code == 0) {
            // The size counts 16-bit units and includes the ending zero.
            EXPECT_EQ(size, std::char_traits<char16_t>::length(buffer) + 1);
            text = KvelSys::Core::Uni16ToUtf8String(KvelSys::Core::uni16string(buffer));
            KvelSys::ReleaseLocalSharePath(buffer);
        }
        return code;
    }

    ovtest::ScratchDir dir;
    // Each byte of the host name is widened to one unit, which is right for ASCII names only.
    std::u16string host = [] {
        const std::string name = KvelSys::GetHostName();
        return std::u16string(name.begin(), name.end());
    }();
};

}  // namespace

TEST_F(SharePathTest, OwnSharesResolve) {
    const std::string local = dir.File("shared");
    struct Case {
        std::u16string path;
        int32_t code;
        std::string text;
    };
    // Code 0 covers shares of this host, with the share name matched in any case, and also PIPE
    // and mailslot, which become device paths. Code 1 means the path is not one of this host's
    // shares: another host, a local path or a device. Code 4 is an incomplete path, such as a host
    // without a share or a share with nothing after it, and code 3 is empty text.
    const std::vector<Case> cases = {
        {u"\\\\" + host + u"\\data\\a.pdf", 0, local + "/a.pdf"},
        {u"\\\\" + host + u"\\DATA\\sub\\b.pdf", 0, local + "/sub/b.pdf"},
        {u"\\\\?\\unc\\" + host + u"\\data\\a.pdf", 0, local + "/a.pdf"},
        {u"\\\\OTHERPC.invalid\\data\\a.pdf", 1, ""},
        {u"\\\\" + host + u"\\PIPE\\x", 0, "\\\\.\\PIPE\\x"},
        {u"\\\\" + host + u"\\mailslot\\m", 0, "\\\\.\\mailslot\\m"},
        {u"/local/file.pdf", 1, ""},
        {u"\\\\.\\PIPE\\x", 1, ""},
        {u"\\\\?\\C:\\x", 1, ""},
        {u"\\\\?x", 4, ""},
        {u"\\\\" + host, 4, ""},
        {u"\\\\" + host + u"\\data", 4, ""},
        {u"", 3, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(ResolveText(c.path, text), c.code) << KvelSys::Core::Uni16ToUtf8String(c.path.c_str());
        EXPECT_EQ(text, c.text);
    }
    std::string text;
    uint32_t error = 0;
    // The host is right but has no such share, which is told apart from a foreign path by its own
    // code and by the system error passed out.
    EXPECT_EQ(ResolveText(u"\\\\" + host + u"\\nosuch\\a", text, &error), 6);
    EXPECT_EQ(error, 2310u);
}

TEST_F(SharePathTest, CallerBuffersAndEightBitText) {
    const std::u16string path = u"\\\\" + host + u"\\data\\a.pdf";
    // One more than the text for the ending zero. Counting bytes gives the number of 16-bit units
    // only while the scratch path is ASCII.
    const uint32_t needed = static_cast<uint32_t>(dir.File("shared/a.pdf").size() + 1);
    // Filled with a marker, so that a partial write into a buffer that is too small would show.
    std::u16string buffer(needed, u'#');
    char16_t* own = &buffer[0];
    uint32_t size = needed - 1, error = 0;
    // One unit short: the call fails, leaves the buffer untouched and puts the needed size into
    // the variable. The same call can then simply be repeated with a buffer of that size, as is
    // done below.
    EXPECT_EQ(KvelSys::ResolveLocalSharePathW(path.c_str(), &own, &size, &error), 8);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(buffer, std::u16string(needed, u'#'));
    EXPECT_EQ(KvelSys::ResolveLocalSharePathW(path.c_str(), &own, &size, &error), 0);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(KvelSys::Core::uni16string(own)), dir.File("shared/a.pdf"));
    // Here the address of the buffer pointer is null, which is refused, unlike a null pointer at a
    // valid address, which asks for allocation.
    EXPECT_EQ(KvelSys::ResolveLocalSharePathW(path.c_str(), nullptr, &size, &error), 2);

    const std::string narrow = "\\\\" + KvelSys::GetHostName() + "\\data\\a.pdf";
    char* result = nullptr;
    EXPECT_EQ(KvelSys::ResolveLocalSharePath(narrow.c_str(), &result, &size, &error), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(result), dir.File("shared/a.pdf"));
    KvelSys::ReleaseLocalSharePath(result);
}

TEST(AppleDoubleTest, WritesFinderInfo) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("doc.txt")) << "text";
    KvelSys::FileSpec file(std::string(dir.File("doc.txt")));
    KvelSys::AppleDoubleFile companion(file);
    // No companion exists on disk yet, so the object starts with a single empty entry, id 2.
    ASSERT_EQ(companion.GetEntries().size(), 1u);
    EXPECT_EQ(companion.GetEntries()[0].id, 2u);
    EXPECT_EQ(companion.GetEntries()[0].length, 0u);
    // The codes are stored with the high byte first, so 0x54455854 appears in the file as the
    // letters TEXT.
    companion.SetFinderInfo(0x54455854 /* TEXT */, 0x74747874 /* ttxt */);
    companion.Write();
    std::ifstream in(dir.File("._doc.txt"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The head is 8 + 16 + 2 = 26 bytes and the two descriptors take 12 each, so data starts at
    // 50, or 0x32. The empty entry has the same offset as the one after it. The second entry is
    // 0x20 = 32 bytes long: 8 for the two codes and 24 zeros. Lengths are given because the pieces
    // contain zero bytes.
    const std::string expected = std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8) + std::string(16, '\0') +
                                 std::string("\x00\x02", 2) +
                                 std::string("\x00\x00\x00\x02\x00\x00\x00\x32\x00\x00\x00\x00", 12) +
                                 std::string("\x00\x00\x00\x09\x00\x00\x00\x32\x00\x00\x00\x20", 12) + "TEXTttxt" +
                                 std::string(24, '\0');
    EXPECT_EQ(bytes, expected);
    // Read back: the same two entries.
    KvelSys::AppleDoubleFile again(file);
    ASSERT_EQ(again.GetEntries().size(), 2u);
    EXPECT_EQ(again.GetEntries()[1].id, 9u);
    ASSERT_TRUE(again.GetEntries()[1].data);
    EXPECT_EQ(std::string(again.GetEntries()[1].data->begin(), again.GetEntries()[1].data->begin() + 8), "TEXTttxt");
}

TEST(AppleDoubleTest, HostileCompanionIsNotTrusted) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("doc.txt")) << "text";
    // 65535 entries claimed, one descriptor present: a length of 4 GiB at
    // offset 0, then nothing.
    std::ofstream(dir.File("._doc.txt"), std::ios::binary)
        << std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8) << std::string(16, '\0') << std::string("\xFF\xFF", 2)
        << std::string("\x00\x00\x00\x09\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 12)
        << std::string("\x00\x00\x00\x02\xFF\xFF\xFF\xF0\x00\x00\x00\x20", 8);
    // The file is only 46 bytes long, and its second descriptor breaks off after 8 of 12 bytes.
    // Reading by the claimed count or length would run past the end.
    KvelSys::AppleDoubleFile companion(KvelSys::FileSpec(std::string(dir.File("doc.txt"))));
    // Neither claimed descriptor is taken over. The result is the same single empty entry as for a
    // document without a companion.
    ASSERT_EQ(companion.GetEntries().size(), 1u);
    EXPECT_EQ(companion.GetEntries()[0].id, 2u);
    EXPECT_FALSE(companion.GetEntries()[0].data);
}
