// A settings file of any bytes through the whole retrieval the Retrieve command runs: the
// block reader, the final distribution shape with its quantiles, the report lines.
#include "FuzzChecks.h"
#include "FuzzFile.h"
#include "app/Commands.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"

using namespace veskgen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzFile file;
  static fuzz::Session session;
  ModelState& state = session.state;
  ProjectDictionary& dictionary = session.dictionary;
  static ViewFlags views;
  static StatusLines status;
  static SettingBoxes boxes;
  static CommandContext context{state, dictionary, views, status, boxes, {}};

  session.StartFresh();
  const std::string& path = file.Hold(data, size);
  int32_t filter = 3;
  bool retrieved = false;
  try {
    retrieved = RetrieveStartupFile(context, path, filter);
  } catch (const FileError&) {
    fuzz::Require(false, "a readable file raised FileError");
  }
  fuzz::CheckState(state, dictionary);
  fuzz::Require(status[1] == (retrieved ? kRetrievedText + std::string(FileNamePart(path))
                                        : std::string(kRetrievalFailedText)),
                "report line 1");
  if (state.distribution.Kind != DistributionKind::Actual) BuildQuantiles(state.distribution);
  return 0;
}
