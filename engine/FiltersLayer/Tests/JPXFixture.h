#pragma once
// The fixture of the JPX filter tests: a scratch folder for the tools'
// files, with the engine's temporary folder moved inside it so that the
// filters' temporary files can be watched.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "JPXTestSupport.h"
#include "OvTestSupport.h"

class JPXFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        fHadTemp = old != nullptr;
        if (old) fOldTemp = old;
        setenv("TMPDIR", fScratch.Path().c_str(), 1);
    }

    void TearDown() override {
        if (fHadTemp) {
            setenv("TMPDIR", fOldTemp.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    std::string Path(const std::string& name) const { return fScratch.File(name); }

    // The engine's private temporary folder while the test runs.
    std::string EngineTemporaryFolder() const {
        return fScratch.Path() + "/Palvenne-" + std::to_string(::geteuid());
    }

    // Names in the engine's temporary folder that begin with prefix.
    std::vector<std::string> TemporaryFiles(const std::string& prefix) const {
        std::vector<std::string> names;
        DIR* dir = ::opendir(EngineTemporaryFolder().c_str());
        if (!dir) return names;
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }

    // Compresses the image with the system's encoder: a JP2 file, or a bare
    // codestream for the extension "j2k". Empty when the tool failed.
    jpxtest::ByteString Compress(const jpxtest::JPXImage& image, const std::vector<std::string>& options,
                            const std::string& extension = "jp2") {
        std::vector<std::string> arguments = {"opj_compress"};
        std::string input;
        if (image.components == 1 || image.components == 3) {
            input = Path(image.components == 1 ? "in.pgm" : "in.ppm");
            filtertest::WriteFile(input, jpxtest::ToPNM(image));
        } else {
            input = Path("in.raw");
            filtertest::WriteFile(input, jpxtest::ToPlanarRaw(image));
            arguments.push_back("-F");
            arguments.push_back(std::to_string(image.width) + "," + std::to_string(image.height) + "," +
                                std::to_string(image.components) + "," + std::to_string(image.depth) + ",u");
        }
        const std::string output = Path("out." + extension);
        std::remove(output.c_str());
        arguments.push_back("-i");
        arguments.push_back(input);
        arguments.push_back("-o");
        arguments.push_back(output);
        arguments.insert(arguments.end(), options.begin(), options.end());
        if (filtertest::RunTool(arguments) != 0) return jpxtest::ByteString();
        return filtertest::ReadFile<jpxtest::ByteString>(output);
    }

    // The samples the system's decoder gets from the file's bytes.
    jpxtest::ByteString ToolDecode(const jpxtest::ByteString& file, int components,
                                   const std::string& extension = "jp2") {
        const std::string path = Path("decode_in." + extension);
        filtertest::WriteFile(path, file);
        return jpxtest::DecodeWithTool(fScratch.Path(), path, components);
    }

    ovtest::ScratchDir fScratch;

private:
    bool fHadTemp = false;
    std::string fOldTemp;
};
