#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "app/batch/SolverFiles.h"
#include "distributions/WeightDistribution.h"
#include "files/MiniZincDataExport.h"
#include "files/RcpspMaxExport.h"
#include "model/NodeNames.h"

namespace veskgen::batch {
namespace {

TEST(SolverFiles, SetKeyItemsInManifestOrder) {
  SetKeyValues values;
  ASSERT_TRUE(ApplySetKey(values, "Resources", "4"));
  ASSERT_TRUE(ApplySetKey(values, "ResourceStrength", "0.25"));
  std::vector<std::string> items;
  // RelationsPerNode is listed with an empty value when not given, and the cycle keys are absent
  // while CycleShare is at its default.
  for (const NamedValue& item : SetKeyItems(values))
    items.push_back(std::string(item.key) + "=" + item.value);
  EXPECT_EQ(items,
            (std::vector<std::string>{"Resources=4", "ResourceFactor=0.5", "ResourceStrength=0.25",
                                      "DemandMin=1", "DemandMax=10", "RelationsPerNode="}));
  // The cycle-structure keys only when cycle structures are made.
  ASSERT_TRUE(ApplySetKey(values, "CycleShare", "0.45"));
  items.clear();
  for (const NamedValue& item : SetKeyItems(values))
    items.push_back(std::string(item.key) + "=" + item.value);
  EXPECT_EQ(items, (std::vector<std::string>{"Resources=4", "ResourceFactor=0.5",
                                             "ResourceStrength=0.25", "DemandMin=1", "DemandMax=10",
                                             "RelationsPerNode=", "CycleShare=0.45", "CycleSize=5",
                                             "CycleTightness=0.5"}));
}

// Line 6 counts the .sch with the resources the batch tool writes, line 7 the .json and .dzn
// with the keys given; the other estimates stay as Est F.Size made them.
TEST(SolverFiles, EstimatesOfTheFilesAsWritten) {
  ModelState model(2'000);
  ProjectDictionary dictionary;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
  ResetToDefaults(model);
  InitWeightDistribution(model.distribution);
  ResetProjectDictionary(dictionary);
  model.settings.NumberOfNodes = 1'000;
  model.settings.NumberOfEdges = 3'000;
  model.settings.KeepRandomSeed = true;
  model.settings.RandomSeed = 5;
  RunContext run{model, views, status, boxes, {}};
  GenerateRun(run);
  ASSERT_TRUE(model.TableAvailable());
  CommandContext context{model, dictionary, views, status, boxes, {}};
  EstimateFileSizes(context, DictionaryLoad::AsLoaded);
  const std::string line5 = model.report.lines[5];

  const ResourceAssignment resources = AssignResources(model, {3, 0.5, 1, 10, 0.5}, 5);
  const std::vector<NamedValue> keys = {{"Resources", "3"}};
  const SolverFileInputs inputs{&resources, keys};
  // The returned line holds the json and dzn sizes, grouped the same way the report writes them.
  const std::string line7 = EstimateSolverFiles(context, inputs);
  EXPECT_EQ(line7, "( json: " + Grouped(JsonInstanceSize(model, inputs)) +
                       "; dzn: " + Grouped(MiniZincDataSize(model, inputs)) + " )");
  const std::string sch = "; sch: " + Grouped(RcpspMaxSize(model, &resources)) + " )";
  EXPECT_TRUE(model.report.lines[6].ends_with(sch)) << model.report.lines[6];
  EXPECT_EQ(status[6], model.report.lines[6]);
  EXPECT_EQ(model.report.lines[5], line5);
  // The assigned resources change the sch size from that of the file without them.
  EXPECT_NE(RcpspMaxSize(model, &resources), RcpspMaxSize(model));

  ModelState empty(10);
  CommandContext none{empty, dictionary, views, status, boxes, {}};
  // A model that was never generated gives an empty estimate.
  EXPECT_EQ(EstimateSolverFiles(none, {}), "");
}

}  // namespace
}  // namespace veskgen::batch
