#pragma once
// Helpers of the function tests: the object layer started with the file
// layer and an object factory, small PDF files written from object texts and
// opened as documents, and evaluation with plain vectors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAObject.h"
#include "GFunction.h"
#include "GOFunction.h"
#include "GOFunctionCreator.h"
#include "GOObjectFactory.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

namespace gofntest {

// The body of a stream object: the dictionary entries (Length is added) and
// the data as stored.
std::string StreamBody(const std::string& dictEntries, const std::string& data);

// The bytes of a PDF file holding the objects (number → body) and a catalog
// as object 1000 (a bare one unless the objects give it).
std::string BuildPdf(const std::map<int, std::string>& objects);

// Outputs of the function for the inputs.
std::vector<double> Eval(const GFunction& function, const std::vector<double>& in);

// The object layer with the file layer, an object factory and the
// calculator's operator table.
class FunctionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes and opens a document of the objects, which becomes fDoc; every
    // document stays open until the test ends.
    GADoc Open(const std::map<int, std::string>& objects);
    GAObject Object(int number) const;
    GSharedObject<GOFunction> Make(int number) const;
    // A document of the one object (number 1) and its function.
    GSharedObject<GOFunction> MakeFrom(const std::string& body);

    // The functions the installed factory holds.
    static int32_t CachedFunctionCount();

    ovtest::ScratchDir fScratch;
    GADoc fDoc;
    std::vector<GADoc> fDocs;
    int fFiles = 0;
};

}  // namespace gofntest
