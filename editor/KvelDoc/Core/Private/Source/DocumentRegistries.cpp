#include "DocumentRegistries.h"

#include <algorithm>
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

// Main thread only, as the whole document model.
std::vector<CopyOfModel>& CopiesOfModels() {
    static std::vector<CopyOfModel> copies;
    return copies;
}

// The model a live copy was made of, while it lives. Entries are matched
// through their live copies, so an address taken again by a new picture
// never finds the entry of a dead one.
const KvelImg::PictureSource* ModelOf(const KvelImg::PictureSource& picture) {
    for (const CopyOfModel& entry : CopiesOfModels()) {
        const auto copy = entry.copy.lock();
        if (copy.get() == &picture) return entry.model.lock().get();
    }
    return nullptr;
}

template <class T>
void DropExpired(std::vector<std::weak_ptr<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::weak_ptr<T>& p) { return p.expired(); }),
               list.end());
}

}  // namespace

void PictureRegistry::NoteCopy(const PicturePointer& copy, const PicturePointer& model) {
    auto& copies = CopiesOfModels();
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [](const CopyOfModel& e) { return e.copy.expired() || e.model.expired(); }),
                 copies.end());
    if (copy && model && copy != model) copies.push_back({copy, model});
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
