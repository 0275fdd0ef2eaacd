#pragma once
// The engine's font-information files: one manager per file, each with its
// own folder list, held by the catalogue in the order they were added (the
// library's start-up adds the fall-back, the default and the job file, so
// number 0 is the library's and number 2 the user's). A manager only names
// its file and its folders: nothing is read from or written to the file yet.
// The catalogue belongs to the engine's start-up thread and takes no lock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GFFontInfoManager {
public:
    explicit GFFontInfoManager(const std::string& file);

    const std::string& GetFile() const { return fFile; }
    // The folder that holds the file.
    std::string GetOwnFolder() const;
    // Lists the folder unless it is the manager's own folder or listed
    // already; true when it was listed.
    bool AddFolder(const std::string& folder);
    void RemoveAllFolders() { fFolders.clear(); }
    const std::vector<std::string>& GetFolders() const { return fFolders; }

private:
    std::string fFile;
    std::vector<std::string> fFolders;
};

class GFFontCatalogue {
public:
    static GFFontCatalogue& Instance();

    // Takes the manager over and appends it.
    void AddManager(std::unique_ptr<GFFontInfoManager> manager);
    // The manager of the number, or null.
    GFFontInfoManager* GetManager(int32_t number) const;
    int32_t GetManagerCount() const { return static_cast<int32_t>(fManagers.size()); }
    // Destroys every manager (the library's shut-down).
    void ReleaseInfoManagers() { fManagers.clear(); }

private:
    GFFontCatalogue() = default;
    std::vector<std::unique_ptr<GFFontInfoManager>> fManagers;
};
