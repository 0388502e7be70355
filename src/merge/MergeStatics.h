#pragma once

namespace mr {

// Class-level state of the merge board: outlives scene reloads, reset only by a new app start.
struct MergeStatics {
    // The first board start of this process has finished.
    bool DataInit = false;
    // A unit is being dragged; only one at a time.
    bool IsDragging = false;
    // The offline check has run since the app last came to the foreground.
    bool ShowOfflineReward = false;
    // Purchases made while a place was free; the ad upgrade is offered on multiples of 5.
    int showAdsUpgradeCharInt = 0;
    // Last serial number given to a unit.
    unsigned long long planeSerial = 0;
};

}  // namespace mr
