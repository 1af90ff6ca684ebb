#pragma once
// The loading-screen side of a missing expansion file: the message for a file that cannot be
// repaired, the offer to repair it, the repair download with its progress and the restart
// request when the file is in place, and the unzip progress. Stateless; every step looks the
// loading screen up afresh, since it may close in between.
#include <string>

namespace hearth {

class SDKComponent;

class ExpansionFileRepair {
 public:
  ExpansionFileRepair() = delete;

  // Shows "repairfailed" with `detail`; OK quits. False when there is no loading screen.
  static bool ShowUnrepairable(const std::string& detail);
  // `answer` holds the download URL and two parts of the save path. Asks "repairres": No quits,
  // Yes downloads and then asks `sdk` for the restart. False (with an error line) when the
  // answer is malformed or there is no loading screen.
  static bool Offer(SDKComponent& sdk, const std::string& answer);
  static void ShowUnzipProgress(int percent);
};

}  // namespace hearth
