/*
 * Supplies the destructor and empty defaults for the two non-pure operations.
 */
#include "GODocumentImp.h"

GODocumentImp::~GODocumentImp() = default;

void GODocumentImp::InsertPage(int32_t, const GSharedObject<GOPage>&) {}

void GODocumentImp::SignAndSave(const GADocSaveParams&, const GOSaveTarget&) {}
