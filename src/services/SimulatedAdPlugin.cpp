/*
 * Plays pretend videos: PlayAd settles the result from the simulated outcome at the start, then a
 * real-time timer clears playing_ and reports that result to the handler.
 */
#include "services/SimulatedAdPlugin.h"

#include "services/SimulatedAdStatics.h"

namespace mr {

SimulatedAdPlugin::SimulatedAdPlugin(GameContext& ctx) : Node("SimulatedAdPlugin"), ctx_(ctx) {}

bool SimulatedAdPlugin::Initialize() {
    ++initializeCount;
    return !failInitialize;
}

bool SimulatedAdPlugin::CanPlayAd() {
    // A platform without a network check counts as online.
    const bool online = !ctx_.platform.networkReachable || ctx_.platform.networkReachable();
    return online && ctx_.process.Get<SimulatedAdStatics>().next != SimulatedAdStatics::Outcome::None;
}

void SimulatedAdPlugin::PlayAd() {
    if (playing_) {
        ctx_.log.Info("SimulatedAdPlugin: a video is already on screen");
        return;
    }
    // A plug-in asked to play without a video still answers once, with a failure.
    const bool earned =
        CanPlayAd() && ctx_.process.Get<SimulatedAdStatics>().next == SimulatedAdStatics::Outcome::Success;
    playing_ = true;
    ++videosPlayed;
    DelayActoin(
        VIDEO_SECONDS,
        [this, earned] {
            // Cleared before Report, so a handler that asks for another video at once is not
            // turned away as already playing.
            playing_ = false;
            Report(earned ? "success" : "fail");
        },
        ClockKind::Real);
}

void SimulatedAdPlugin::ShowInterstitialAds() {
    ++interstitialsShown;
}

}  // namespace mr
