/*
 * Imitates an ad network by raising its events: Show leads to started and then finished, or to an
 * error and a failed finish, and Load leads to ready. Some events are raised inside these calls,
 * so listeners have to be connected beforehand.
 */
#include "services/SimulatedBackupAdNetwork.h"

#include "services/SimulatedAdStatics.h"

namespace mr {

SimulatedBackupAdNetwork::SimulatedBackupAdNetwork(GameContext& ctx)
    : Node("SimulatedBackupAdNetwork"), ctx_(ctx) {}

void SimulatedBackupAdNetwork::RaiseFinished(const std::string& placementId, ShowResult result) {
    OnFinished.Invoke(placementId, result);
}

void SimulatedBackupAdNetwork::Show(const std::string& placementId) {
    shown.push_back(placementId);
    const auto outcome = ctx_.process.Get<SimulatedAdStatics>().next;
    const bool online = !ctx_.platform.networkReachable || ctx_.platform.networkReachable();
    if (outcome == SimulatedAdStatics::Outcome::None || !online) {
        OnError.Invoke("Placement " + placementId + " is not ready");
        // Raised without the delay, so a listener can receive the failure before Show returns.
        RaiseFinished(placementId, ShowResult::Failed);
        return;
    }
    OnStarted.Invoke(placementId);
    const auto result =
        outcome == SimulatedAdStatics::Outcome::Success ? ShowResult::Finished : ShowResult::Failed;
    DelayActoin(
        VIDEO_SECONDS, [this, placementId, result] { RaiseFinished(placementId, result); }, ClockKind::Real);
}

void SimulatedBackupAdNetwork::Load(const std::string& placementId) {
    loaded.push_back(placementId);
    // With no video to offer, a load raises no event at all, not even an error.
    if (ctx_.process.Get<SimulatedAdStatics>().next == SimulatedAdStatics::Outcome::None) return;
    OnReady.Invoke(placementId);
}

}  // namespace mr
