#include "services/SimulatedBackupAdNetwork.h"

#include <algorithm>

#include "services/SimulatedAdStatics.h"

namespace mr {

SimulatedBackupAdNetwork::SimulatedBackupAdNetwork(GameContext& ctx)
    : Node("SimulatedBackupAdNetwork"), ctx_(ctx) {}

void SimulatedBackupAdNetwork::AddListener(Listener* listener) {
    if (listener) listeners_.push_back(listener);
}

void SimulatedBackupAdNetwork::RemoveListener(Listener* listener) {
    std::erase(listeners_, listener);
}

void SimulatedBackupAdNetwork::RaiseFinished(const std::string& placementId, ShowResult result) {
    auto snapshot = listeners_;
    for (Listener* l : snapshot) l->OnFinished(placementId, result);
}

void SimulatedBackupAdNetwork::Show(const std::string& placementId) {
    shown.push_back(placementId);
    const auto outcome = ctx_.process.Get<SimulatedAdStatics>().next;
    const bool online = !ctx_.platform.networkReachable || ctx_.platform.networkReachable();
    if (outcome == SimulatedAdStatics::Outcome::None || !online) {
        auto snapshot = listeners_;
        for (Listener* l : snapshot) l->OnError("Placement " + placementId + " is not ready");
        RaiseFinished(placementId, ShowResult::Failed);
        return;
    }
    {
        auto snapshot = listeners_;
        for (Listener* l : snapshot) l->OnStarted(placementId);
    }
    const auto result =
        outcome == SimulatedAdStatics::Outcome::Success ? ShowResult::Finished : ShowResult::Failed;
    DelayActoin(
        kVideoSeconds, [this, placementId, result] { RaiseFinished(placementId, result); }, ClockKind::Real);
}

void SimulatedBackupAdNetwork::Load(const std::string& placementId) {
    loaded.push_back(placementId);
    if (ctx_.process.Get<SimulatedAdStatics>().next == SimulatedAdStatics::Outcome::None) return;
    auto snapshot = listeners_;
    for (Listener* l : snapshot) l->OnReady(placementId);
}

}  // namespace mr
