/*
 * Keeps a pointer to the application's resource set, without copying it, and finds dialog
 * templates in it by id, null when absent.
 */
#include "platform/data/resources.h"

namespace {
const ResourceSet* g_resourceSet = nullptr;
}

void AfxSetResourceSet(const ResourceSet* set) { g_resourceSet = set; }

const ResourceSet* AfxGetResourceSet() { return g_resourceSet; }

const DialogTemplate* AfxFindDialogTemplate(int id) {
  if (g_resourceSet == nullptr) return nullptr;
  for (const DialogTemplate* t : g_resourceSet->dialogs) {
    if (t->id == id) return t;
  }
  return nullptr;
}
