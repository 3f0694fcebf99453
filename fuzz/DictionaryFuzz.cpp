// LoadProjectDictionary on a dictionary file of any bytes: entries never become empty and
// settings keys in the file stay within their ranges.
#include "FuzzChecks.h"
#include "FuzzFile.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"

using namespace veskgen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzFile file;
  static fuzz::Session session;
  ModelState& state = session.state;
  ProjectDictionary& dictionary = session.dictionary;
  session.StartFresh();
  try {
    LoadProjectDictionary(state, dictionary, file.Hold(data, size));
  } catch (const FileError&) {
    fuzz::Require(false, "a readable file raised FileError");
  }
  fuzz::CheckState(state, dictionary);
  return 0;
}
