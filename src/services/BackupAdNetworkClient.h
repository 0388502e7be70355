#pragma once
#include <string>

namespace mr {

// The backup ad network's client library: placements shown and loaded by id, results through a
// listener.
class BackupAdNetworkClient {
  public:
    enum class ShowResult { Failed, Skipped, Finished };

    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void OnReady(const std::string& placementId) = 0;
        virtual void OnError(const std::string& message) = 0;
        virtual void OnStarted(const std::string& placementId) = 0;
        virtual void OnFinished(const std::string& placementId, ShowResult result) = 0;
    };

    virtual ~BackupAdNetworkClient() = default;
    virtual void AddListener(Listener* listener) = 0;
    virtual void RemoveListener(Listener* listener) = 0;
    virtual void Show(const std::string& placementId) = 0;
    virtual void Load(const std::string& placementId) = 0;
};

}  // namespace mr
