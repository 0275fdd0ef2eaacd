/*
 * Gives each test a running object layer and turns object texts into real documents. Open has
 * BuildPdf lay out a complete file, writes it to the scratch directory and loads it as fDoc;
 * Object and Make then look objects up there by number. MakeFrom does all of this for a single
 * body. Everything handed out depends on the layer SetUp starts, so TearDown lets go of functions
 * and documents before it stops that layer.
 */
#include "GOFunctionTestSupport.h"

#include <fstream>
#include <sstream>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOFunctionType4.h"
#include "GPathName.h"
#include "GTable.h"

namespace gofntest {

// Length counts the data alone; the line break before endstream is not part of it.
std::string StreamBody(const std::string& dictEntries, const std::string& data) {
    return "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

std::string BuildPdf(const std::map<int, std::string>& objects) {
    std::map<int, std::string> all = objects;
    // emplace leaves an existing entry alone, so a catalog given as object 1000 wins over the bare
    // one.
    all.emplace(1000, "<< /Type /Catalog >>");
    std::string bytes = "%PDF-1.4\n";
    std::map<int, size_t> offsets;
    for (const auto& object : all) {
        // Taken before the object is appended, so it is the position of the object's first byte,
        // as the cross-reference table requires.
        offsets[object.first] = bytes.size();
        bytes += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    }
    // The map is sorted, so the last key is the highest number. With the catalog at 1000 this is
    // at least 1001.
    const int size = all.rbegin()->first + 1;
    const size_t xref = bytes.size();
    bytes += "xref\n0 " + std::to_string(size) + "\n";
    char line[32];
    // The table is one unbroken section from 0, so unused numbers need entries too, marked free.
    for (int number = 0; number < size; ++number) {
        const auto it = offsets.find(number);
        if (it == offsets.end()) {
            bytes += number == 0 ? "0000000000 65535 f \n" : "0000000000 00000 f \n";
        } else {
            // Each entry must be exactly 20 bytes, line end included, because readers find entries
            // by multiplication; hence the padded offset and the space before the line break.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", it->second);
            bytes += line;
        }
    }
    bytes += "trailer\n<< /Size " + std::to_string(size) + " /Root 1000 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    return bytes;
}

std::vector<double> Eval(const GFunction& function, const std::vector<double>& in) {
    GTable<double> input;
    for (double v : in) input.Append(v);
    GTable<double> output;
    function.Evaluate(input, output);
    return std::vector<double>(output.Data(), output.Data() + output.Count());
}

void FunctionTest::SetUp() {
    RegisterFileLayer();
    ASSERT_TRUE(InitializeObjectLayer());
    GOObjectFactory::SetInstance(new GOObjectFactory());
    GOFunctionType4::InitOperatorTable();
}

void FunctionTest::TearDown() {
    // Goes first, so that the cached functions release their objects while the documents are open
    // and the layer still runs.
    GOObjectFactory::SetInstance(nullptr);
    fDoc = GADoc();
    for (GADoc& doc : fDocs) doc.Close();
    fDocs.clear();
    GOFunctionType4::ClearOperatorTable();
    TerminateObjectLayer();
    // Puts default hooks back, so that hooks set by one test do not reach the next.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

GADoc FunctionTest::Open(const std::map<int, std::string>& objects) {
    // A new name each time, because documents opened earlier in the test still use their files.
    const std::string path = fScratch.File("functions" + std::to_string(++fFiles) + ".pdf");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is opened as a document.
    std::ofstream(path, std::ios::binary) << BuildPdf(objects);
    fDoc = GADoc(GPathName(path.c_str()));
    fDocs.push_back(fDoc);
    return fDoc;
}

int32_t FunctionTest::CachedFunctionCount() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->GetFunctionCache().Count() : 0;
}

GAObject FunctionTest::Object(int number) const {
    GAObject object;
    fDoc.GetObject(object, number);
    return object;
}

// Calls the creator directly and not the factory, so it also works in tests that have removed the
// factory.
GSharedObject<GOFunction> FunctionTest::Make(int number) const {
    return GSharedObject<GOFunction>(GOFunctionCreator::CreateFunction(Object(number)));
}

GSharedObject<GOFunction> FunctionTest::MakeFrom(const std::string& body) {
    Open({{1, body}});
    return Make(1);
}

}  // namespace gofntest
