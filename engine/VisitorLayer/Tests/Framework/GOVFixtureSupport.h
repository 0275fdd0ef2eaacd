#pragma once
// Small PDF files written object by object for the tests of the document
// checks and fixes, and reading them back through qpdf's JSON.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <functional>
#include <memory>

#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GMemoryInStream.h"
#include "GOVDefaultSelect.h"
#include "GODocument.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace govfixture {

// A PDF file of the given object bodies (object i+1 is bodies[i]); object 1
// is the catalog.
inline std::string PdfOfObjects(const std::vector<std::string>& bodies) { return ovtest::PdfOfBodies(bodies); }

inline std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The pages every fixture has: objects 2 (pages) and 3 (one empty page).
constexpr const char* kPagesObject = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
constexpr const char* kPageObject = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>";

// A JSON value as short text: strings and numbers as they are, arrays as
// "[a b ]", dictionaries as "{key:value }".
inline std::string JsonText(const ovtest::Json& json) {
    switch (json.kind) {
        case ovtest::Json::kString:
        case ovtest::Json::kNumber:
            return json.text;
        case ovtest::Json::kArray: {
            std::string out = "[";
            for (const auto& item : json.items) out += JsonText(item) + " ";
            return out + "]";
        }
        case ovtest::Json::kObject: {
            std::string out = "{";
            for (const auto& member : json.members) out += member.first + ":" + JsonText(member.second) + " ";
            return out + "}";
        }
        default:
            return "null";
    }
}

// qpdf's JSON of the file (version 2, the objects under "qpdf").
inline ovtest::Json QpdfJson(const std::string& file) {
    std::string text;
    ovtest::RunToolCapture({"qpdf", "--json=2", file}, text);
    return ovtest::ParseJson(text);
}

// The value of an object ("obj:N 0 R" names of qpdf's JSON), references
// followed: the object's "value", or its stream's "dict".
inline const ovtest::Json* QpdfObject(const ovtest::Json& json, const std::string& reference) {
    const ovtest::Json* object = json.At("qpdf").items.at(1).Find("obj:" + reference);
    if (!object) return nullptr;
    if (const ovtest::Json* value = object->Find("value")) return value;
    if (const ovtest::Json* stream = object->Find("stream")) return stream->Find("dict");
    return nullptr;
}

// Follows a reference text ("5 0 R") or answers the value itself.
inline const ovtest::Json* QpdfResolve(const ovtest::Json& json, const ovtest::Json* value) {
    if (value && value->kind == ovtest::Json::kString && value->text.size() > 2 &&
        value->text.compare(value->text.size() - 2, 2, " R") == 0)
        return QpdfObject(json, value->text);
    return value;
}

// The catalog of qpdf's JSON.
inline const ovtest::Json* QpdfCatalog(const ovtest::Json& json) {
    const ovtest::Json* trailer = json.At("qpdf").items.at(1).Find("trailer");
    if (!trailer) return nullptr;
    return QpdfResolve(json, trailer->At("value").Find("/Root"));
}

// A new stream in the document holding the file's bytes (an ICC profile for
// an output intent).
inline GAStream StreamOfFile(const GADoc& doc, const std::string& path) {
    const std::string bytes = ovtest::ReadFileBytes(path);
    GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
    GMemoryInStream in(data);
    const GTable<GAFilter> none;
    return GAStream(doc, GADict(doc, kGADirect), in, none, 0);
}

// A document test whose documents are fixture files in a scratch folder.
class FixtureTest : public govdoctest::DocumentTest {
protected:
    std::unique_ptr<GODocument> Open(const std::string& name, const std::vector<std::string>& bodies) {
        const std::string path = fScratch.File(name);
        WriteFile(path, PdfOfObjects(bodies));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    std::string Save(GODocument& document, const std::string& name) {
        const std::string path = fScratch.File(name);
        document.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        return path;
    }
    ovtest::ScratchDir fScratch;
};

// Selects what the predicate picks, of every kind.
class PickSelect : public GOVDefaultSelect {
public:
    explicit PickSelect(std::function<bool(GOObject*)> pick) : fPick(pick) {}
    GOVisitorBase* Clone() const override { return new PickSelect(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectObject(GOObject* object) override { return fPick(object); }

private:
    std::function<bool(GOObject*)> fPick;
};

}  // namespace govfixture
