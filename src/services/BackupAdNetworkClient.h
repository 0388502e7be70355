#pragma once
#include <string>

#include "engine/Event.h"

namespace mr {

// The backup ad network's client library: placements shown and loaded by id, their outcomes as
// events (a back-end keeps its subscriptions as connections, so they end with it).
class BackupAdNetworkClient {
  public:
    enum class ShowResult { Failed, Skipped, Finished };

    virtual ~BackupAdNetworkClient() = default;
    virtual void Show(const std::string& placementId) = 0;
    virtual void Load(const std::string& placementId) = 0;

    Event<const std::string&> OnReady;                 // placement id
    Event<const std::string&> OnError;                 // the network's message
    Event<const std::string&> OnStarted;               // placement id
    Event<const std::string&, ShowResult> OnFinished;  // placement id and how it ended
};

}  // namespace mr
