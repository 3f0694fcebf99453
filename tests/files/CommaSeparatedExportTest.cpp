/*
 * Checks the plain and extended exports of the fixture's three-node network byte for byte against
 * stored data files. It then checks that the counting passes give each file's exact size. The
 * settings file name chooses the output path, so it is set before each export.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "ExportsFixture.h"
#include "files/CommaSeparatedExport.h"

namespace veskgen {
namespace {

using testing::DataFile;
using testing::ReadBytes;

class CommaSeparatedExportTest : public testing::ExportsFixture {};

TEST_F(CommaSeparatedExportTest, WorkedExamplePlainAndExtendedFiles) {
  s.settings.RandomSeed = -5;
  s.constants.SettingsFileName = Path("net.Vesk");
  ASSERT_TRUE(ExportPlain(s));
  EXPECT_EQ(ReadBytes(Path("net.Vesk")), ReadBytes(DataFile("three_nodes.Vesk")));
  EXPECT_EQ(s.random.Seed, static_cast<uint32_t>(-5));  // reseeded for the next weight set
  s.constants.SettingsFileName = Path("net.VeskX");
  ASSERT_TRUE(ExportExtended(s));
  EXPECT_EQ(ReadBytes(Path("net.VeskX")), ReadBytes(DataFile("three_nodes.VeskX")));

  // The counts run after both files exist, so each total can be compared with the size on disk.
  CountPlain(s);
  CountExtended(s);
  EXPECT_EQ(s.countTotals.Vesk, static_cast<int64_t>(std::filesystem::file_size(Path("net.Vesk"))));
  EXPECT_EQ(s.countTotals.VeskX,
            static_cast<int64_t>(std::filesystem::file_size(Path("net.VeskX"))));
}

}  // namespace
}  // namespace veskgen
