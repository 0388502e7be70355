#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace mr {

using PrefMap = std::map<std::string, std::string>;

// Where a preference store keeps its values between runs of the game.
class PrefBackend {
  public:
    virtual ~PrefBackend() = default;
    // The stored values, or nothing when there are none yet. A backend that finds its data
    // unreadable keeps it aside, logs it and returns nothing so the game starts from defaults; when it
    // can neither read nor keep it aside it also calls KeepSaveUntouched().
    virtual std::optional<PrefMap> Load(Logger& log) = 0;
    // Writes all values; false when the write failed (the previous save must stay intact).
    virtual bool Save(const PrefMap& values, Logger& log) = 0;
    // Why the last Save failed, for the store's warning (empty when the backend does not say).
    virtual std::string LastError() const { return {}; }
    // True when an existing save could not be read and could not be kept aside: any write would
    // destroy it, so the store writes nothing for the rest of the session.
    bool KeepsSaveUntouched() const { return keepSaveUntouched_; }

  protected:
    void KeepSaveUntouched() { keepSaveUntouched_ = true; }

  private:
    bool keepSaveUntouched_ = false;
};

// Keeps everything in memory; a fresh install for every test, or one that starts from given values
// (a bot's or a replay's game).
class MemoryPrefBackend : public PrefBackend {
  public:
    MemoryPrefBackend() = default;
    explicit MemoryPrefBackend(PrefMap start) : saved_(std::move(start)) {}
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

// A JSON object of texts in one file. Writes go to a temporary file that is synced to disk and
// renamed into place (and the folder synced after), so neither a crash nor a power cut mid-write
// leaves anything but the previous save or the new one. Only a missing file is a fresh start: a
// file that exists but cannot be read is left alone for the whole session.
class FilePrefBackend : public PrefBackend {
  public:
    explicit FilePrefBackend(std::string path) : path_(std::move(path)) {}
    std::optional<PrefMap> Load(Logger& log) override;
    bool Save(const PrefMap& values, Logger& log) override;
    std::string LastError() const override { return lastError_; }
    // Where an unreadable file was moved, if one was.
    const std::string& SetAsidePath() const { return setAside_; }
    // How many copies of unreadable saves may pile up next to the save.
    static constexpr int MAX_SET_ASIDE = 100;

  private:
    std::optional<PrefMap> Refuse(Logger& log, const std::string& why);
    bool Fail(std::string why);
    std::string path_;
    std::string setAside_;
    std::string lastError_;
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
    void SetString(const std::string& key, const std::string& v);
    void DeleteKey(const std::string& key);
    // Replaces every value with `values` (a save brought back by the player); written with the
    // next Flush like any other change.
    void ReplaceAll(PrefMap values);

    // Writes pending changes. False when the backend refused; the values stay dirty so the next
    // flush tries again.
    bool Flush();
    bool Dirty() const { return dirty_; }
    // The last flush failed and none has gone through since: what changed since is not kept.
    bool Failing() const { return failing_; }
    const PrefMap& Values() const { return values_; }
    PrefBackend& Backend() { return *backend_; }
    Logger& Log() const { return log_; }

  private:
    void Put(const std::string& key, std::string v);
    void ReportFailure(const std::string& why);
    std::unique_ptr<PrefBackend> backend_;
    Logger& log_;
    PrefMap values_;
    bool dirty_ = false;
    bool failing_ = false;  // the last flush failed: the next failure of the streak stays quiet
};

// A stored text as a log line shows it: quoted, and cut short when long (a save may hold megabytes).
std::string QuoteForLog(const std::string& text);

// Strict number parsing used by the store and by stored decimal texts elsewhere.
std::optional<int64_t> ParseInt64(const std::string& text);
std::optional<double> ParseDouble(const std::string& text);

}  // namespace mr
