#pragma once
// The engine's name of a file or folder. The text is kept in one normal form
// and converted on demand to the forms the outside world uses: the operating
// system's path, PDF file specification strings, "file://" URLs and
// colon-separated HFS text. Nothing here touches the file system.
//
// Normal form: "/" separates; the volume is a drive ("C:"), a server
// ("//server") or a Mac volume (the whole text when it ends with ":"); there
// are no "." components, no "name/.." pairs and no trailing "/" except the
// root's. A text that begins with a single "/" is rooted and absolute with an
// empty volume. Lengths and indexes count 16-bit units of the text in UTF-16.
// Comparison follows the file system: it is case-sensitive.
//
// Texts in UTF-8 or ASCII are read as UTF-8 whatever bytes they hold: a byte
// that is not part of a valid sequence stands for itself, so every file name
// the operating system gives survives any operation. Texts that a change
// produces are stored in UTF-8.
#include <cstdint>

#include "GDict.h"
#include "GSpecialFolder.h"
#include "GString.h"
#include "PWin32PathNameImp.h"

class GPathName : public PWin32PathNameImp {
public:
    GPathName() {}
    // The text must already be in normal form; it is canonicalised.
    explicit GPathName(const GString& text);
    // ASCII (read as UTF-8) text.
    explicit GPathName(const char* text);
    // The folder with the relative path appended (error 40066 when
    // `relative` is not relative).
    GPathName(const GPathName& folder, const GPathName& relative);
    // The path stored for a special folder, computing its default on the
    // first request (defined with the table, in GSpecialFolder.cpp).
    explicit GPathName(GSpecialFolder id);
    GPathName(const GPathName& other) = default;
    GPathName(GPathName&& other) noexcept = default;
    GPathName& operator=(const GPathName& other) = default;
    GPathName& operator=(GPathName&& other) noexcept = default;
    ~GPathName() override;

    void SetPath(const GString& text) override;
    const GString& GetString() const override;
    // Call ToPortableForm and FromPortableForm.
    virtual void ToAlternateForm(const GString& in, GString& out) const;
    virtual void FromAlternateForm(const GString& in, GString& out) const;
    // Normal form to colon-separated HFS text and back.
    virtual void ToHFSForm(const GString& in, GString& out) const;
    virtual void FromHFSForm(const GString& in, GString& out) const;
    // Copy `in` unchanged.
    virtual void ToPortableForm(const GString& in, GString& out) const;
    virtual void FromPortableForm(const GString& in, GString& out) const;
    // `out` is the canonicalised `in`.
    virtual void CanonicalForm(const GString& in, GString& out) const;
    // Stores the text as it is, without canonicalising.
    virtual void SetString(const GString& text);

    void SetFromPlatform(const GString& text);
    void SetFromHFS(const GString& text);
    void SetFromAlternate(const GString& text);
    // Error 40090 for "http://" and "ftp://" texts.
    void SetFromFileSpecString(const GString& text);

    int32_t GetVolumeLength() const;
    bool HasVolume() const;
    // False for a path with a volume and for a path that begins with a single "/".
    bool IsRelative() const;
    bool IsRooted() const;
    GString GetVolumeString() const;
    GPathName GetVolume() const;
    // The volume and the root separator.
    GPathName GetRoot() const;

    // Index of the leaf name, or -1 when there is none (a root, a bare server,
    // a text ending with "/" or ":").
    int32_t GetLeafStart() const;
    GString GetLeafName() const;
    // The leaf name without its extension.
    GString GetBaseName() const;
    // The extension without the dot; empty when the leaf's only dot is its
    // first or last character.
    GString GetExtension() const;

    GPathName GetParent() const;
    // The path before a leaf that starts at `leafStart`; -1 gives the path.
    GPathName GetPrefix(int32_t leafStart) const;
    bool IsWithin(const GPathName& folder) const;
    // The path is the folder, or lies inside it: "/a/b" holds "/a/b/c" but
    // not "/a/bc". Compared as equality compares.
    static bool IsSameOrInside(const GPathName& path, const GPathName& folder);
    // This path relative to `base`: errors 40067 when either is not
    // absolute, 40033 when their volumes differ.
    GPathName MakeRelative(const GPathName& base) const;

    GString GetPlatformString() const;
    GString GetPlatformPath() const;
    GString GetFileSpecString() const;
    GString GetFileURL() const;

    bool operator==(const GPathName& other) const;
    bool operator!=(const GPathName& other) const { return !(*this == other); }
    uint32_t Hash() const;

    // Error 40066 when `relative` is not relative.
    void Append(const GPathName& relative);
    void AppendText(const GString& relative);
    void SetLeafName(const GString& name);
    void SetBaseName(const GString& name);
    void SetExtension(const GString& extension);
    void SetVolume(const GString& volume);

    // Between normal form and PDF file specification strings.
    static GString PathToFileSpec(const GString& text);
    static GString FileSpecToPath(const GString& text);

    // Replaces the characters that `mask` selects by `replacement`: bits 1 and
    // 4 select ":", bits 2, 4 and 8 "/", bit 4 also the backslash, "*", "?",
    // the double quote, "<", ">" and "|".
    static void ReplaceIllegalCharacters(GString& name, uint32_t mask, char16_t replacement);

private:
    void Canonicalise();

    GString fText;
};

template <>
struct GDictTraits<GPathName> {
    static size_t Hash(const GPathName& key) { return key.Hash(); }
    static bool Equal(const GPathName& a, const GPathName& b) { return a == b; }
};
