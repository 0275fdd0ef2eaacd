#pragma once
// The platform's share of a path name: the text in which the operating system
// takes and gives paths, and the mapping between mount points and volume
// names. On this platform the operating system's text is the POSIX path
// itself: "/" separates, a backslash is an ordinary character of a name, and
// long paths need no prefix.
#include "GString.h"

class PWin32PathNameImp {
public:
    PWin32PathNameImp() {}
    PWin32PathNameImp(const PWin32PathNameImp&) = default;
    PWin32PathNameImp& operator=(const PWin32PathNameImp&) = default;
    virtual ~PWin32PathNameImp();

    // Stores the text and brings it into normal form.
    virtual void SetPath(const GString& text) = 0;
    // The stored text.
    virtual const GString& GetString() const = 0;
    // Normal form to the operating system's text: the same text; the empty
    // path is the current folder ".".
    virtual void ToPlatformForm(const GString& in, GString& out) const;
    // The operating system's text to normal form: taken as it is.
    virtual void FromPlatformForm(const GString& in, GString& out) const;
    // The text handed to the operating system's file functions.
    virtual void ToPlatformPathForm(const GString& in, GString& out) const;

    // Maps a mount point to its volume name and back; there are no volume
    // names apart from mount points here, so the text is returned unchanged.
    static GString MapVolumeName(const GString& name);

    // The process's current folder as the operating system gives it (UTF-8);
    // empty when it cannot be had.
    static GString CurrentFolderText();
};
