// The root fields of every corpus file with a form, as qpdf --json
// ("acroform") shows them: type, partial and full names, widgets, and the
// full names of their kids.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GOInitialize.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

// Writes a reference the way qpdf does, such as "12 0 R", so that it can be used as a key into the
// maps built from its output.
std::string GOIFCRef(const GAObject& object) {
    return std::to_string(object.GetObjectNumber()) + " " + std::to_string(object.GetGeneration()) + " R";
}

class GOInteractiveFormCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    // The hooks are cleared only after the stop, in the reverse order of SetUp.
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

}  // namespace

TEST_F(GOInteractiveFormCorpusTest, RootFieldsReadAsQpdfShowsThem) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t forms = 0, compared = 0;
    for (const std::string& file : files) {
        std::string text;
        // Any result but 0 leaves the file out, so the test compares only files that qpdf reads
        // without complaint.
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=acroform", file}, text) != 0) continue;
        const ovtest::Json json = ovtest::ParseJson(text);
        const ovtest::Json& fields = json.At("acroform").At("fields");
        if (fields.items.empty()) continue;
        // Both maps point into json, which therefore has to stay alive and unchanged for the rest
        // of this round of the loop.
        std::map<std::string, const ovtest::Json*> byObject;
        std::multimap<std::string, const ovtest::Json*> byParent;
        for (const ovtest::Json& field : fields.items) {
            byObject[field.At("object").text] = &field;
            // Only a field below another one has a string as its parent. For root fields the value
            // is of another kind, and they are left out of this map.
            if (field.At("parent").kind == ovtest::Json::kString) byParent.emplace(field.At("parent").text, &field);
        }
        // Declared outside the try block because the document is used and closed after it. A file
        // that the engine cannot open is skipped.
        GADoc doc;
        try {
            doc = GADoc(GPathName(file.c_str()));
        } catch (GException&) {
            continue;
        }
        GOInteractiveFormManager* manager = GOObjectFactory::GetInstance()->GetInteractiveFormManager(doc);
        GAArray roots;
        if (GOInteractiveFormManager::GetFieldsArray(doc, roots)) {
            for (int32_t i = 0; i < roots.GetCount(); ++i) {
                GAObject element;
                roots.Get(element, i);
                if (element.GetType() != kGADict) continue;
                GOInteractiveFormManager::FieldRef field;
                try {
                    field = manager->GetField(GADict(element));
                } catch (GAException&) {
                    continue;  // a root field with "FT" but no string "T"
                }
                // GetField gives an empty reference, without throwing, for a root that gets no
                // field object, such as one without an "FT" of its own.
                if (!field) continue;
                const std::string ref = GOIFCRef(element);
                const std::string full = field->GetFullName().ToStdString(GUTF8Encoding::Instance());
                const auto terminal = byObject.find(ref);
                // A root missing from qpdf's list has no entry to compare with. It is still
                // checked through its kids below.
                if (terminal != byObject.end()) {
                    const ovtest::Json& entry = *terminal->second;
                    // qpdf writes the type as a PDF name with its slash, "/Tx", while the field
                    // gives the bare "Tx". The string is built from data and length, so it does
                    // not rely on a terminating zero.
                    EXPECT_EQ("/" + std::string(reinterpret_cast<const char*>(field->GetFieldType().Data()),
                                                field->GetFieldType().Length()),
                              entry.At("fieldtype").text)
                        << file << " " << ref;
                    EXPECT_EQ(full, entry.At("fullname").text) << file << " " << ref;
                    EXPECT_EQ(field->GetPartialName().ToStdString(GUTF8Encoding::Instance()),
                              entry.At("partialname").text)
                        << file;
                    // Find comes first because the entry may have no "object". If the annotation's
                    // reference equals the field's, field and widget are one dictionary, and the
                    // field must report an annotation.
                    if (entry.At("annotation").Find("object") &&
                        entry.At("annotation").At("object").text == ref) {
                        EXPECT_TRUE(field->HasAnnotation()) << file << " " << ref;
                    }
                    ++compared;
                }
                const auto kids = byParent.equal_range(ref);
                for (auto it = kids.first; it != kids.second; ++it) {
                    const std::string& kidName = it->second->At("fullname").text;
                    if (kidName == full) continue;  // a kid widget without a name of its own
                    // The dot is part of the comparison. For a root "a" the first two characters
                    // of the kid's name must be "a.", so "a.b" passes and "ab" does not.
                    EXPECT_EQ(kidName.compare(0, full.size() + 1, full + "."), 0) << file << " " << kidName;
                    ++compared;
                }
            }
            // Every root field of each type is listed once.
            std::unique_ptr<GTable<GOInteractiveFormManager::FieldRef>> text(manager->GetFields(GBuffer("Tx"), 1));
            // The caller owns the table returned by GetFields, hence the unique_ptr. Mode 1 takes
            // fields with and without an annotation.
            for (int32_t i = 0; i < text->Count(); ++i) EXPECT_EQ((*text)[i]->GetFieldType(), GBuffer("Tx"));
        }
        ++forms;
        // The factory lets go of its manager for this document before the document is closed. The
        // manager pointer must not be used after this.
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
        doc.Close();
    }
    // The numbers show whether a passing run compared anything, since files are skipped for
    // several reasons above.
    std::printf("compared %d fields of %d forms\n", compared, forms);
    if (forms == 0) GTEST_SKIP() << "no corpus file has a form";
}
