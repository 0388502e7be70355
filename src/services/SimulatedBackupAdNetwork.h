#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "services/BackupAdNetworkClient.h"

namespace mr {

// A stand-in for the backup ad network: a shown placement starts at once and finishes after a
// short video with the outcome of the simulated ad world (SimulatedAdStatics) at its start: the
// reward, a failure, or — with no video — an error and a failure.
class SimulatedBackupAdNetwork : public Node, public BackupAdNetworkClient {
  public:
    static constexpr double VIDEO_SECONDS = 0.5;  // real time

    explicit SimulatedBackupAdNetwork(GameContext& ctx);

    void Show(const std::string& placementId) override;
    void Load(const std::string& placementId) override;

    // Raises the finished event, as the network does when a placement ends.
    void RaiseFinished(const std::string& placementId, ShowResult result);
    std::vector<std::string> shown;   // placements shown, in order
    std::vector<std::string> loaded;  // placements asked to load, in order

  private:
    GameContext& ctx_;
};

}  // namespace mr
