// Run-time class records: a class that declares one can be asked, through
// any pointer to it, for its name and the chain of its bases.
#pragma once

struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;  // null for the root

  // True when this class is `base` or derives from it.
  bool IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
      if (c == base) return true;
    }
    return false;
  }
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

#define DECLARE_DYNAMIC(theClass)                        \
 public:                                                 \
  static const CRuntimeClass class##theClass;            \
  const CRuntimeClass* GetRuntimeClass() const override; \
                                                         \
 public:

#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                           \
  const CRuntimeClass theClass::class##theClass = {#theClass, RUNTIME_CLASS(baseClass)}; \
  const CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }
