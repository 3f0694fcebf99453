/*
 * StartUp should put a used session back to a fresh start. The test dirties the dictionary,
 * settings, last result, histogram, distribution and report. It then checks that each returns to
 * its fresh value and that the three window hooks are called once each, in a fixed order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartUp.h"
#include "files/ProjectDictionary.h"

namespace veskgen {
namespace {

// A state left by earlier work: StartUp must leave what a fresh start leaves, in both programs.
TEST(StartUp, LeavesTheStateOfAFreshStart) {
  ModelState model(500);
  ProjectDictionary dictionary;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
  CommandContext context{model, dictionary, views, status, boxes, {}};
  std::vector<std::string> log;
  // Each hook only records its name, so the log at the end shows which hooks StartUp called and in
  // what order.
  context.hooks.showSettingsInputs = [&] { log.push_back("inputs"); };
  context.hooks.scrollTableHome = [&] { log.push_back("home"); };
  context.hooks.takeFocus = [&] { log.push_back("focus"); };

  ASSERT_TRUE(SetDictEntry(dictionary, DictKey::Name, "Nev"));
  model.settings.NumberOfNodes = 300;
  model.settings.ConnectedForSure = false;
  model.settings.SingleCriticalPath = false;
  model.result.TrialCount = 4;
  model.histogram.bins.fill(7);
  model.histogram.scale = 3;
  model.distribution.Kind = DistributionKind::Beta;
  model.report.lines[1] = "an old report";

  StartUp(context);

  EXPECT_EQ(dictionary.entries, ProjectDictionary().entries);
  EXPECT_EQ(model.settings.NumberOfNodes, GeneratorSettings{}.NumberOfNodes);
  // After the reset, the seed in the settings must equal the random generator's own seed, read as
  // a signed 32-bit value.
  EXPECT_EQ(model.settings.RandomSeed, static_cast<int32_t>(model.random.Seed));
  EXPECT_EQ(model.result.TrialCount, 0);
  EXPECT_EQ(model.distribution.Kind, DistributionKind::Constant);
  for (int32_t bin : model.histogram.bins) EXPECT_EQ(bin, 0);
  EXPECT_EQ(model.histogram.scale, 100);
  // Both options were switched off in the settings above, so these checks need StartUp to restore
  // them and show them ticked.
  EXPECT_TRUE(boxes[SettingBox::ConnectedForSure]);
  EXPECT_TRUE(boxes[SettingBox::SingleCriticalPath]);
  EXPECT_TRUE(model.settings.SingleCriticalPath);
  EXPECT_EQ(status[1], model.report.lines[1]);
  EXPECT_EQ(log, (std::vector<std::string>{"inputs", "home", "focus"}));
}

}  // namespace
}  // namespace veskgen
