#include "DocumentRegistries.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "ContentClasses.h"
#include "PdfBindings.h"
#include "PictureSource.h"

namespace KvelDoc {

namespace {

struct CopyOfModel {
    std::weak_ptr<KvelImg::PictureSource> copy;
    std::weak_ptr<KvelImg::PictureSource> model;
};

// By the copies' addresses; main thread only, as the whole document model.
std::map<const KvelImg::PictureSource*, CopyOfModel>& CopiesOfModels() {
    static std::map<const KvelImg::PictureSource*, CopyOfModel> copies;
    return copies;
}

// The model a live copy was made of, while it lives. An entry counts only
// while its copy lives at the address, so an address taken again by a new
// picture never finds the entry of a dead one.
const KvelImg::PictureSource* ModelOf(const KvelImg::PictureSource& picture) {
    const auto& copies = CopiesOfModels();
    const auto found = copies.find(&picture);
    if (found == copies.end() || found->second.copy.lock().get() != &picture) return nullptr;
    return found->second.model.lock().get();
}

template <class T>
void DropExpired(std::vector<std::weak_ptr<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::weak_ptr<T>& p) { return p.expired(); }),
               list.end());
}

}  // namespace

void PictureRegistry::NoteCopy(const PicturePointer& copy, const PicturePointer& model) {
    auto& copies = CopiesOfModels();
    // Dead entries go whenever the map has doubled since the last sweep.
    static size_t sweepAt = 64;
    if (copies.size() >= sweepAt) {
        for (auto at = copies.begin(); at != copies.end();)
            at = at->second.copy.expired() || at->second.model.expired() ? copies.erase(at) : std::next(at);
        sweepAt = std::max<size_t>(64, 2 * copies.size());
    }
    if (copy && model && copy != model) copies[copy.get()] = CopyOfModel{copy, model};
}

bool PictureRegistry::AreSame(const KvelImg::PictureSource& a, const KvelImg::PictureSource& b) {
    if (&a == &b || a.IsSameAs(b) || b.IsSameAs(a)) return true;
    const KvelImg::PictureSource* modelA = ModelOf(a);
    const KvelImg::PictureSource* modelB = ModelOf(b);
    if (modelA == &b || modelB == &a) return true;
    if (modelA != nullptr && modelA == modelB) return true;
    return (modelA != nullptr && (modelA->IsSameAs(b) || b.IsSameAs(*modelA))) ||
           (modelB != nullptr && (modelB->IsSameAs(a) || a.IsSameAs(*modelB)));
}

PictureRegistry::PicturePointer PictureRegistry::Find(const KvelImg::PictureSource& picture) const {
    DropExpired(fPictures);
    for (const auto& entry : fPictures)
        if (auto live = entry.lock())
            if (AreSame(*live, picture)) return live;
    return nullptr;
}

PictureRegistry::PicturePointer PictureRegistry::Register(const PicturePointer& picture) {
    if (!picture) return picture;
    if (auto found = Find(*picture)) return found;
    fPictures.push_back(picture);
    return picture;
}

size_t PictureRegistry::GetCount() const {
    DropExpired(fPictures);
    return fPictures.size();
}

FormRegistry::FormPointer FormRegistry::Register(const FormPointer& form) {
    if (!form) return form;
    DropExpired(fForms);
    for (const auto& entry : fForms)
        if (auto live = entry.lock())
            if (live == form || live->IsSameAs(*form) || form->IsSameAs(*live)) return live;
    fForms.push_back(form);
    return form;
}

size_t FormRegistry::GetCount() const {
    size_t count = 0;
    for (const auto& entry : fForms)
        if (!entry.expired()) ++count;
    return count;
}

}  // namespace KvelDoc
