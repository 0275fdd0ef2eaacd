// Data of the version-2 history: inline text and base64, references into
// the private data, their struct items in the XMP, fresh ids and the
// clean-up of private data that nothing references any more.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "GException.h"
#include "GOXMPToolkit.h"
#include "VP2Base64.h"
#include "VP2DataItem.h"
#include "VP2Exception.h"
#include "VP2PrivateDataReaderWriter.h"

namespace vp2dataitemtest {

using VP2::DataItem;

constexpr char kNS[] = "http://ns.example.test/VarnetPDF/2.0/";

// Private data in memory; its Delete can fail as an engine error would.
class MemoryStore : public VP2::PrivateDataReaderWriter {
public:
    void Read(const std::string& id, std::string& bytes) override {
        const auto it = fData.find(id);
        bytes = it == fData.end() ? std::string() : it->second;
    }
    void Write(const std::string& id, const std::string& bytes) override { fData[id] = bytes; }
    void Delete(const std::string& id) override {
        if (fFailDelete) throw GException(40015);
        fData.erase(id);
    }
    void Enumerate(std::set<std::string>& ids) override {
        ids.clear();
        for (const auto& entry : fData) ids.insert(entry.first);
    }

    std::map<std::string, std::string> fData;
    bool fFailDelete = false;
};

class VP2DataItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GOXMPToolkit::Initialize());
        std::string registered;
        int32_t error = 0;
        GOXMPToolkit::RegisterNamespace(kNS, "VP2", registered, error);
        fXMP = GOXMPToolkit::NewEmpty();
    }
    void TearDown() override {
        if (fXMP) GOXMPToolkit::Free(fXMP);
        GOXMPToolkit::Terminate();
    }

    // The packet holding one "data" bag of the given struct items' fields.
    void Parse(const std::string& items) {
        GOXMPToolkit::Free(fXMP);
        const std::string packet =
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
            "<rdf:Description rdf:about=\"\" xmlns:VP2=\"" +
            std::string(kNS) + "\"><VP2:data><rdf:Bag>" + items +
            "</rdf:Bag></VP2:data></rdf:Description></rdf:RDF></x:xmpmeta>";
        int32_t error = 0;
        fXMP = GOXMPToolkit::Parse(packet, error);
        ASSERT_NE(fXMP, nullptr) << error;
    }
    static std::string Item(const std::string& fields) { return "<rdf:li rdf:parseType=\"Resource\">" + fields + "</rdf:li>"; }

    std::string Field(const std::string& path) {
        std::string value;
        uint32_t options = 0;
        int32_t error = 0;
        return GOXMPToolkit::GetProperty(fXMP, kNS, path, value, options, error) ? value : "<absent>";
    }
    void Append() {
        int32_t error = 0;
        ASSERT_TRUE(GOXMPToolkit::AppendArrayItem(fXMP, kNS, "data", GOXMPToolkit::kUnordered, std::string(), error,
                                                  0x100))
            << error;
    }
    VP2::DataMap ReadAll(int32_t count, VP2::PrivateDataReaderWriter* store = nullptr) {
        VP2::DataMap data;
        for (int32_t i = 1; i <= count; ++i) {
            VP2::ReadDataStruct(fXMP, kNS, "VP2", "VP2:data[" + std::to_string(i) + "]", store, data);
        }
        return data;
    }

    void* fXMP = nullptr;
};

std::string AllBytes(size_t length) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>((i * 7 + 3) & 0xff));
    return bytes;
}

TEST_F(VP2DataItemTest, Base64FollowsTheStandardsVectors) {
    // RFC 4648, section 10.
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VP2::EncodeBase64(c.bytes), c.text);
        std::string bytes = "left over";
        EXPECT_TRUE(VP2::DecodeBase64(c.text, bytes));
        EXPECT_EQ(bytes, c.bytes);
    }
    std::string bytes;
    EXPECT_TRUE(VP2::DecodeBase64("Zm9v\n YmFy", bytes));
    EXPECT_EQ(bytes, "foobar");
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "=Zm9"}) {
        bytes = "left over";
        EXPECT_FALSE(VP2::DecodeBase64(bad, bytes)) << bad;
        EXPECT_EQ(bytes, "");
    }
}

TEST_F(VP2DataItemTest, InlineEntriesRoundTripThroughTheirStructs) {
    // Binary bytes with the three tails of base64 (one, two and no bytes
    // over a multiple of three), and text, which is written unchanged.
    const std::string texts[] = {AllBytes(256), AllBytes(257), AllBytes(258), std::string("\0\xff", 2)};
    int32_t index = 0;
    for (const std::string& bytes : texts) {
        Append();
        const std::string path = "VP2:data[" + std::to_string(++index) + "]";
        VP2::WriteDataStruct(fXMP, kNS, "VP2", path, "b" + std::to_string(index), DataItem(bytes, DataItem::kBase64, nullptr));
        EXPECT_EQ(Field(path + "/VP2:base64"), VP2::EncodeBase64(bytes));
        EXPECT_EQ(Field(path + "/VP2:text"), "<absent>");
    }
    Append();
    VP2::WriteDataStruct(fXMP, kNS, "VP2", "VP2:data[5]", "t", DataItem("plain <text> & more", DataItem::kText, nullptr));
    EXPECT_EQ(Field("VP2:data[5]/VP2:text"), "plain <text> & more");
    EXPECT_EQ(Field("VP2:data[5]/VP2:tag"), "t");

    const VP2::DataMap data = ReadAll(5);
    ASSERT_EQ(data.size(), 5u);
    for (int32_t i = 1; i <= 4; ++i) {
        const DataItem& item = data.at("b" + std::to_string(i));
        EXPECT_EQ(item.GetKind(), DataItem::kBase64);
        std::string bytes;
        item.GetBytes(bytes);
        EXPECT_EQ(bytes, texts[i - 1]);
    }
    EXPECT_EQ(data.at("t").GetKind(), DataItem::kText);
    EXPECT_EQ(data.at("t").GetValue(), "plain <text> & more");
}

TEST_F(VP2DataItemTest, WritingAStructKeepsOnlyTheFieldOfItsKind) {
    Parse(Item("<VP2:tag>p</VP2:tag><VP2:text>old</VP2:text>"));
    MemoryStore store;
    store.fData["17"] = "referenced bytes";
    DataItem reference;
    reference.SetReference("17", &store);
    VP2::WriteDataStruct(fXMP, kNS, "VP2", "VP2:data[1]", "p", reference);
    EXPECT_EQ(Field("VP2:data[1]/VP2:ref"), "17");
    EXPECT_EQ(Field("VP2:data[1]/VP2:text"), "<absent>");
    EXPECT_EQ(Field("VP2:data[1]/VP2:base64"), "<absent>");
    const VP2::DataMap data = ReadAll(1, &store);
    EXPECT_EQ(data.at("p").GetKind(), DataItem::kReference);
    std::string bytes;
    data.at("p").GetBytes(bytes);
    EXPECT_EQ(bytes, "referenced bytes");
}

TEST_F(VP2DataItemTest, AReferenceWithoutAStoreRefusesWithType6) {
    Parse(Item("<VP2:tag>profile</VP2:tag><VP2:ref>4711</VP2:ref>"));
    const VP2::DataMap data = ReadAll(1);
    const DataItem& item = data.at("profile");
    EXPECT_EQ(item.GetKind(), DataItem::kReference);
    EXPECT_EQ(item.GetValue(), "4711");
    std::string bytes;
    try {
        item.GetBytes(bytes);
        FAIL() << "read without a store";
    } catch (const VP2::SimpleException& e) {
        EXPECT_EQ(e.GetType(), 6);
    }
    // Making a reference without a store fails before the item changes.
    DataItem inline_("kept", DataItem::kText, nullptr);
    EXPECT_THROW(inline_.SetBytes("big", DataItem::kReference, nullptr), VP2::SimpleException);
    EXPECT_EQ(inline_.GetKind(), DataItem::kText);
    EXPECT_EQ(inline_.GetValue(), "kept");
}

TEST_F(VP2DataItemTest, MalformedStructsRaiseTheirType) {
    const struct {
        std::string item;
        int32_t type;
        const char* name;
    } cases[] = {
        {Item("<VP2:tag>a</VP2:tag><VP2:text>x</VP2:text><VP2:ref>1</VP2:ref>"), 10, "VP2:data[1]"},
        {Item("<VP2:tag>a</VP2:tag><VP2:base64>Zg==</VP2:base64><VP2:ref>1</VP2:ref>"), 10, "VP2:data[1]"},
        {Item("<VP2:tag>a</VP2:tag><VP2:text>x</VP2:text><VP2:base64>Zg==</VP2:base64>"), 10, "VP2:data[1]"},
        {Item("<VP2:tag>a</VP2:tag>"), 10, "VP2:data[1]"},
        {Item("<VP2:text>x</VP2:text>"), 9, "VP2:data[1]/VP2:tag"},
        {"<rdf:li>not a struct</rdf:li>", 10, "VP2:data[1]"},
        {Item("<VP2:tag>a</VP2:tag><VP2:text><rdf:Bag><rdf:li>x</rdf:li></rdf:Bag></VP2:text>"), 10,
         "VP2:data[1]/VP2:text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Parse(c.item);
        try {
            ReadAll(1);
            ADD_FAILURE() << "read";
        } catch (const VP2::PropertyException& e) {
            EXPECT_EQ(e.GetType(), c.type);
            EXPECT_EQ(e.GetName(), c.name);
        }
    }
}

TEST_F(VP2DataItemTest, Base64ThatDoesNotDecodeIsAnErrorOfTheToolkit) {
    Parse(Item("<VP2:tag>a</VP2:tag><VP2:base64>Zm9</VP2:base64>"));
    try {
        ReadAll(1);
        FAIL() << "read";
    } catch (const VP2::XMPException& e) {
        EXPECT_EQ(e.GetType(), 15);
        EXPECT_EQ(e.GetError().id, GOXMPToolkit::kBadValue);
    }
}

TEST_F(VP2DataItemTest, TheFirstStructOfATagStays) {
    Parse(Item("<VP2:tag>a</VP2:tag><VP2:text>first</VP2:text>") + Item("<VP2:tag>b</VP2:tag><VP2:text>b</VP2:text>") +
          Item("<VP2:tag>a</VP2:tag><VP2:base64>c2Vjb25k</VP2:base64>"));
    const VP2::DataMap data = ReadAll(3);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at("a").GetKind(), DataItem::kText);
    EXPECT_EQ(data.at("a").GetValue(), "first");
}

TEST_F(VP2DataItemTest, AFreshIdIsNeverAStoredOne) {
    MemoryStore store;
    std::mt19937 probe(12345);
    const uint32_t first = static_cast<uint32_t>(probe());
    store.fData[std::to_string(first)] = "x";
    store.fData[std::to_string(first + 1)] = "y";
    std::mt19937 generator(12345);
    EXPECT_EQ(VP2::FreshPrivateDataId(store, generator), std::to_string(first + 2));

    // Ids made one after the other, each written before the next is made.
    for (int i = 0; i < 20; ++i) {
        const DataItem item("bytes " + std::to_string(i), DataItem::kReference, &store);
        EXPECT_EQ(item.GetKind(), DataItem::kReference);
        std::string bytes;
        item.GetBytes(bytes);
        EXPECT_EQ(bytes, "bytes " + std::to_string(i));
    }
    EXPECT_EQ(store.fData.size(), 22u);
}

TEST_F(VP2DataItemTest, CleanUpDeletesWhatNothingReferences) {
    MemoryStore store;
    store.fData = {{"1", "session"}, {"2", "removed certificate"}, {"3", "certificate"}};
    VP2::DataMap session, certificate;
    session["profile"].SetReference("1", &store);
    certificate["report"].SetReference("3", &store);
    certificate["note"].SetBytes("2", DataItem::kText, nullptr);  // inline: no reference to id 2
    std::set<std::string> referenced;
    VP2::CollectReferences(session, referenced);
    VP2::CollectReferences(certificate, referenced);
    EXPECT_EQ(referenced, (std::set<std::string>{"1", "3"}));
    VP2::CleanUpPrivateData(referenced, store);
    EXPECT_EQ(store.fData.size(), 2u);
    EXPECT_EQ(store.fData.count("2"), 0u);

    // A history without private data: nothing to do, nothing raised.
    EXPECT_NO_THROW(VP2::CleanUpPrivateData(referenced, VP2::DefaultDataReaderWriter::Instance()));
    // A real store's engine errors pass on.
    store.fData["4"] = "orphan";
    store.fFailDelete = true;
    EXPECT_THROW(VP2::CleanUpPrivateData(referenced, store), GException);
}

TEST_F(VP2DataItemTest, TheDefaultStoreRefusesEveryOperation) {
    VP2::DefaultDataReaderWriter& store = VP2::DefaultDataReaderWriter::Instance();
    std::string bytes;
    std::set<std::string> ids;
    for (int op = 0; op < 4; ++op) {
        try {
            if (op == 0) store.Read("1", bytes);
            if (op == 1) store.Write("1", bytes);
            if (op == 2) store.Delete("1");
            if (op == 3) store.Enumerate(ids);
            ADD_FAILURE() << op;
        } catch (const VP2::SimpleException& e) {
            EXPECT_EQ(e.GetType(), 6);
            EXPECT_STREQ(e.what(), "The Root object was not configured to read and/or write referenced private data.");
        }
    }
}

}  // namespace vp2dataitemtest
