#pragma once
// The document's registries of shared resources: one instance for each
// picture and each form that are the same, so that what is copied into the
// document shares what is equal; and the engine bindings of form contents
// by the contents' identities. Instances are held weakly: the objects that
// use them keep them alive.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace KvelImg {
class PictureSource;
}

namespace KvelDoc {

class Content;
class PdfFormContent;

class PictureRegistry {
public:
    using PicturePointer = std::shared_ptr<KvelImg::PictureSource>;

    PictureRegistry() = default;
    PictureRegistry(const PictureRegistry&) = delete;
    PictureRegistry& operator=(const PictureRegistry&) = delete;

    // The live instance registered for the same picture, or the given one,
    // registered now. Null stays null.
    PicturePointer Register(const PicturePointer& picture);
    // The live instance registered for the same picture, or null.
    PicturePointer Find(const KvelImg::PictureSource& picture) const;
    size_t GetCount() const;

    // A self-contained copy made of a model stands for it: to every
    // registry the two are the same picture for as long as both live.
    static void NoteCopy(const PicturePointer& copy, const PicturePointer& model);
    static bool AreSame(const KvelImg::PictureSource& a, const KvelImg::PictureSource& b);

private:
    mutable std::vector<std::weak_ptr<KvelImg::PictureSource>> fPictures;
};

class FormRegistry {
public:
    using FormPointer = std::shared_ptr<Content>;

    FormRegistry() = default;
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    // The live instance registered for an equivalent form (IsSameAs either
    // way), or the given one, registered now. Null stays null.
    FormPointer Register(const FormPointer& form);
    size_t GetCount() const;

private:
    std::vector<std::weak_ptr<Content>> fForms;
};

class DocumentRegistries {
public:
    using FormBindings = std::map<uint64_t, std::shared_ptr<PdfFormContent>>;

    PictureRegistry& GetPictures() { return fPictures; }
    FormRegistry& GetForms() { return fForms; }
    // The engine bindings of form contents, by the contents' identities.
    FormBindings& GetFormBindings() { return fFormBindings; }

private:
    PictureRegistry fPictures;
    FormRegistry fForms;
    FormBindings fFormBindings;
};

}  // namespace KvelDoc
