// LoadProjectDictionary on a dictionary file of any bytes: entries never become empty nor
// take a TAB or a ";" (the reader cannot reach the settings at all).
#include "FuzzChecks.h"
#include "FuzzFile.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"

using namespace veskgen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzFile file;
  static fuzz::Session session;
  ProjectDictionary& dictionary = session.dictionary;
  session.StartFresh();
  try {
    LoadProjectDictionary(dictionary, file.Hold(data, size));
  } catch (const FileError&) {
    fuzz::Require(false, "a readable file raised FileError");
  }
  fuzz::CheckState(session.state, dictionary);
  return 0;
}
