// The main of every GUI test program (Winelib): GoogleTest with a picture
// of the desktop at each failing test, and the exit status left where the
// runner reads it (the Wine desktop that starts the program does not pass
// it on).
#include "OvGuiTest.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace ovguitest {

namespace {

std::string gProgramName = "guitests";

void WriteFileText(const char* variable, const std::string& text) {
    const char* path = std::getenv(variable);
    if (!path || !*path) return;
    FILE* file = std::fopen(path, "w");
    if (!file) return;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

std::string Sanitised(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        result += plain ? c : '_';
    }
    return result;
}

// One picture per failing test, at its first failure, while its windows
// are still up.
class ScreenshotOnFailure : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& info) override {
        fTaken = false;
        fTest = std::string(info.test_suite_name()) + "." + info.name();
    }
    // GoogleTest holds its own lock here: the test's name comes from
    // OnTestStart.
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed() || fTaken) return;
        fTaken = true;
        SaveScreenshot(fTest);
    }

private:
    bool fTaken = false;
    std::string fTest;
};

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SaveScreenshot(const std::string& label) {
    const char* folder = std::getenv("OV_GUI_SCREENSHOTS");
    const char* display = std::getenv("DISPLAY");
    if (!folder || !*folder || !display || !*display) return false;
    const std::string file = std::string(folder) + "/" + gProgramName + "-" + Sanitised(label) + ".png";
    return RunProgram({"import", "-window", "root", "-display", display, file}) == 0;
}

}  // namespace ovguitest

int main(int argc, char** argv) {
    ovguitest::WriteFileText("OV_GUI_PID", std::to_string(getpid()) + "\n");
    if (argc > 0 && argv[0]) {
        std::string name = argv[0];
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos) name.erase(0, slash + 1);
        const size_t dot = name.find('.');
        if (dot != std::string::npos) name.erase(dot);
        if (!name.empty()) ovguitest::gProgramName = name;
    }
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ovguitest::ScreenshotOnFailure);
    const int status = RUN_ALL_TESTS();
    std::fflush(nullptr);
    ovguitest::WriteFileText("OV_GUI_STATUS", std::to_string(status) + "\n");
    return status;
}
