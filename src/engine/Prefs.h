#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace mr {

using PrefMap = std::map<std::string, std::string>;

// Where a preference store keeps its values between runs of the game.
class PrefBackend {
  public:
    virtual ~PrefBackend() = default;
    // The stored values, or nothing when there are none yet. A backend that finds its data
    // unreadable keeps it aside, logs it and returns nothing so the game starts from defaults.
    virtual std::optional<PrefMap> Load(Logger& log) = 0;
    // Writes all values; false when the write failed (the previous save must stay intact).
    virtual bool Save(const PrefMap& values, Logger& log) = 0;
};

// Keeps everything in memory; a fresh install for every test.
class MemoryPrefBackend : public PrefBackend {
  public:
    std::optional<PrefMap> Load(Logger&) override { return saved_; }
    bool Save(const PrefMap& values, Logger&) override {
        if (failWrites) return false;
        saved_ = values;
        ++saves;
        return true;
    }
    const std::optional<PrefMap>& Saved() const { return saved_; }
    bool failWrites = false;
    int saves = 0;

  private:
    std::optional<PrefMap> saved_;
};

// A JSON object of texts in one file. Writes go to a temporary file that is renamed into place,
// so a crash mid-write leaves the previous save whole.
class FilePrefBackend : public PrefBackend {
  public:
    explicit FilePrefBackend(std::string path) : path_(std::move(path)) {}
    std::optional<PrefMap> Load(Logger& log) override;
    bool Save(const PrefMap& values, Logger& log) override;
    const std::string& Path() const { return path_; }
    // Where an unreadable file was moved, if one was.
    const std::string& SetAsidePath() const { return setAside_; }

  private:
    std::string path_;
    std::string setAside_;
};

// Parses and prints the store's on-disk JSON form (shared by the file and browser backends).
std::optional<PrefMap> ParsePrefJson(const std::string& text);
std::string PrefJson(const PrefMap& values);

// The persistent key-value preference store. Values are kept as text; the typed accessors parse
// them and fall back to the caller's default (with a logged warning) when a value does not parse.
// Set* changes the values in memory; Flush() writes them to the backend.
class PrefStore {
  public:
    PrefStore(std::unique_ptr<PrefBackend> backend, Logger& log);

    int GetInt(const std::string& key, int def = 0) const;
    int64_t GetInt64(const std::string& key, int64_t def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    std::optional<std::string> GetRaw(const std::string& key) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

    void SetInt(const std::string& key, int v);
    void SetInt64(const std::string& key, int64_t v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes pending changes. False when the backend refused; the values stay dirty so the next
    // flush tries again.
    bool Flush();
    bool Dirty() const { return dirty_; }
    const PrefMap& Values() const { return values_; }
    PrefBackend& Backend() { return *backend_; }
    Logger& Log() const { return log_; }

  private:
    void Put(const std::string& key, std::string v);
    std::unique_ptr<PrefBackend> backend_;
    Logger& log_;
    PrefMap values_;
    bool dirty_ = false;
};

// Strict number parsing used by the store and by stored decimal texts elsewhere.
std::optional<int64_t> ParseInt64(const std::string& text);
std::optional<double> ParseDouble(const std::string& text);

}  // namespace mr
