#pragma once
#include <string>

#include "engine/Prefs.h"

namespace mr {

// Keeps the preference store as one JSON text under one localStorage key. localStorage writes a
// key whole or not at all, so a refused write (quota, private mode, storage switched off) leaves the
// previous save in place; the store then retries on its next flush.
class LocalStoragePrefBackend : public PrefBackend {
  public:
    explicit LocalStoragePrefBackend(std::string key = "mergeroll.prefs") : key_(std::move(key)) {}
    std::optional<PrefMap> Load(Logger& log) override;
    bool Save(const PrefMap& values, Logger& log) override;
    const std::string& Key() const { return key_; }

  private:
    std::string key_;
    std::string setAside_;
};

}  // namespace mr
