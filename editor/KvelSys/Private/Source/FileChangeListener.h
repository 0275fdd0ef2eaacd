#pragma once
// Watches one file and calls back when it has been changed and its writer
// has finished with it: a thread of its own polls the file's modification
// time once a second. The callback runs on that thread, with the watch
// state's lock held, and gets a copy of the file's FileSpec; work for
// the user interface must be handed over to the UI thread.
//
// The destructor asks the thread to stop and returns without waiting for it
// to end (when a callback is running on another thread it waits for that
// callback to return); no callback follows the destructor. A callback may
// destroy its own listener.
#include <functional>
#include <memory>

#include "FileSpec.h"

namespace KvelSys {

class FileChangeListener {
public:
    using Callback = std::function<void(FileSpec)>;

    // Only changes after this moment are reported.
    FileChangeListener(const FileSpec& file, Callback callback);
    virtual ~FileChangeListener();
    FileChangeListener(const FileChangeListener&) = delete;
    FileChangeListener& operator=(const FileChangeListener&) = delete;

private:
    struct Holder;
    std::unique_ptr<Holder> fHolder;
};

// False for a missing file, or one that another process still holds open
// for writing; otherwise whether it opens for reading and writing (it is
// closed again at once).
bool CanOpenForReadWrite(const FileSpec& file);

}  // namespace KvelSys
