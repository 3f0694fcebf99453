/*
 * Loads libarchive on demand with dlopen and fills a table with one function pointer per name in
 * the header's list, looked up by dlsym. The first call builds the table in a function-local
 * static, and later calls return that same table. A library that won't open, or any name it lacks,
 * throws FileError.
 */
#include "app/batch/LibArchive.h"

#include <dlfcn.h>

#include <string>

#include "files/FileError.h"

namespace veskgen::batch {

namespace {

constexpr const char* kLibrary = "libarchive.so.13";

LibArchive Load() {
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = ::dlerror();
    throw FileError(kLibrary, std::string(reason != nullptr ? reason : "cannot be loaded") +
                                  " (install libarchive13 for archives)");
  }
  LibArchive functions;
  const char* missing = nullptr;
// Every lookup runs and is cast to the type archive.h declares, but only the first missing name is
// kept for the message.
#define VESKGEN_LIBARCHIVE_LOAD(name)                                            \
  functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
  if (functions.name == nullptr && missing == nullptr) missing = #name;
  VESKGEN_LIBARCHIVE_FUNCTIONS(VESKGEN_LIBARCHIVE_LOAD)
#undef VESKGEN_LIBARCHIVE_LOAD
  if (missing != nullptr)
    throw FileError(kLibrary, std::string("it has no ") + missing + " (libarchive 3.3 or later)");
  return functions;
}

}  // namespace

const LibArchive& LoadLibArchive() {
  static const LibArchive functions = Load();
  return functions;
}

}  // namespace veskgen::batch
