// The three-node network of the worked example with its dictionary and a fixed stamp, and the
// bytes a section emitter writes, for the tests of the export writers.
#pragma once

#include <string>

#include "FilesFixture.h"
#include "files/LineSink.h"
#include "files/ProjectDictionary.h"
#include "files/ReportFile.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen::testing {

class ExportsFixture : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    testing::BuildThreeNodes(s);
  }
  // The section a writer emits, as file bytes.
  template <typename Emit>
  std::string Section(Emit emit) {
    {
      LineSink sink(Path("section.txt"));
      LineBuilder line;
      emit(sink, line);
      sink.Close();
    }
    return ReadBytes(Path("section.txt"));
  }
  ModelState s{100};
  ProjectDictionary dictionary;
  const ReportStamp stamp{"operator", "WORKSTATION", "2021-05-03 14:03:27"};
};

}  // namespace veskgen::testing
