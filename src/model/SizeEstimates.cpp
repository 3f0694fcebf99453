#include "model/SizeEstimates.h"

#include "model/ModelState.h"
#include "model/NodeNames.h"

namespace veskgen {

void BuildSizeReport(ModelState& state) {
  if (!state.TableAvailable()) return;
  int64_t extra = 0;
  for (int k = 1; k <= 4; ++k) extra += static_cast<int64_t>(state.report.lines[k].size()) + 2;

  const CountTotals& totals = state.countTotals;
  auto& estimates = state.summary.SizeEstimates;
  estimates[0] = totals.Vesk;
  estimates[1] = totals.VeskX;
  estimates[2] = totals.VeskTXT + extra;
  estimates[3] = totals.MPPTXT + extra;
  estimates[4] = totals.MFW == 0 ? 0 : totals.MFW + extra;
  estimates[5] = totals.Sch;

  std::string& line5 = state.report.lines[5];
  line5 = "Estimated Filesizes [bytes]: Vesk: ";
  line5 += Grouped(estimates[0]);
  if (estimates[4] == 0) {
    line5 += "; MFW: denied";
  } else {
    line5 += "; MFW: ";
    line5 += Grouped(estimates[4]);
  }
  std::string& line6 = state.report.lines[6];
  line6 = "( VeskX: ";
  line6 += Grouped(estimates[1]);
  line6 += "; VeskTXT: ";
  line6 += Grouped(estimates[2]);
  line6 += "; MPPTXT: ";
  line6 += Grouped(estimates[3]);
  line6 += "; sch: ";
  line6 += Grouped(estimates[5]);
  line6 += " )";
}

}  // namespace veskgen
