#pragma once
// What the tests of saving and of document actions share: the started
// engine with a private temporary folder, corpus files and files of many
// pages made by qpdf, documents opened with flags, and qpdf's answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"

namespace document_files_test {

// The engine started, with TMPDIR in the scratch folder; stopped again
// with the scratch folder gone.
class EngineFiles {
public:
    // False without a corpus or when the engine does not start.
    bool Start() {
        if (ovtest::CorpusDir().empty()) return false;
        RegisterFileLayer();
        if (!GOInitialize()) return false;
        fStarted = true;
        mkdir(fScratch.File("tmp").c_str(), 0700);
        fTmp.reset(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
        return true;
    }
    ~EngineFiles() {
        KvelDoc::SetContentReader(KvelDoc::ContentReader());
        if (fStarted) GOTerminate();
    }

    const ovtest::ScratchDir& Scratch() const { return fScratch; }
    std::string Corpus(const std::string& name) const { return ovtest::CorpusDir() + "/" + name; }
    // A file of `count` pages, each the first page of a corpus file.
    std::string Pages(int count, const std::string& name, const std::string& from = "160F-2019.pdf") const {
        std::vector<std::string> args = {"qpdf", "--empty", "--pages"};
        for (int i = 0; i < count; ++i) args.insert(args.end(), {Corpus(from), "1"});
        args.insert(args.end(), {"--", fScratch.File(name)});
        EXPECT_EQ(ovtest::RunTool(args), 0);
        return fScratch.File(name);
    }
    static std::unique_ptr<KvelDoc::Document> Open(const std::string& path,
                                                   uint32_t flags = KvelDoc::Document::kApplySecurity,
                                                   const KvelSys::Core::uni16string& password = {}) {
        KvelDoc::OpenOptions options;
        options.flags = flags;
        options.password = password;
        return std::unique_ptr<KvelDoc::Document>(new KvelDoc::Document(KvelSys::FileSpec(path), options));
    }

private:
    ovtest::ScratchDir fScratch;
    std::unique_ptr<ovtest::ScopedEnv> fTmp;
    bool fStarted = false;
};

// The texts of the document's errors, for failure messages.
inline std::string ErrorsOf(KvelDoc::Document& document) {
    std::string texts;
    KvelDoc::ErrorAggregator& errors = document.GetErrorAggregator();
    for (uint32_t index = 0; index < errors.GetCount(); ++index)
        texts += std::string(errors.GetError(index)->what()) + "; ";
    return texts;
}

inline int QpdfPageCount(const std::string& path, const std::string& password = std::string()) {
    std::string out;
    std::vector<std::string> args = {"qpdf", "--show-npages"};
    if (!password.empty()) args.push_back("--password=" + password);
    args.push_back(path);
    if (ovtest::RunToolCapture(args, out) != 0) return -1;
    return std::atoi(out.c_str());
}

// 0 clean, 3 warnings, 2 errors.
inline int QpdfCheck(const std::string& path) { return ovtest::RunTool({"qpdf", "--check", path}); }

// What a save decides of a file: qpdf's normal form, decrypted, without the
// times of the save (each save stamps its own) and with a fixed identifier
// (each save makes the second one new), beside its encryption.
inline std::string SavedState(const std::string& path, const std::string& scratch, const std::string& password) {
    const std::string out = scratch + "/state.pdf";
    std::vector<std::string> args = {"qpdf", "--qdf", "--object-streams=disable", "--static-id", "--decrypt"};
    if (!password.empty()) args.push_back("--password=" + password);
    args.insert(args.end(), {path, out});
    const int status = ovtest::RunTool(args);
    if (status != 0 && status != 3) return "unreadable";
    std::istringstream lines(ovtest::ReadFileBytes(out));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // The digits of the dates, kept in place so that offsets stay.
        if (line.find("Date") != std::string::npos)
            for (char& c : line)
                if (c >= '0' && c <= '9') c = '0';
        kept += line + "\n";
    }
    std::string encryption;
    std::vector<std::string> show = {"qpdf", "--show-encryption"};
    if (!password.empty()) show.push_back("--password=" + password);
    show.push_back(path);
    ovtest::RunToolCapture(show, encryption);
    return encryption + kept;
}

}  // namespace document_files_test
