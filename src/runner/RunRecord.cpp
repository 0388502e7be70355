/*
 * Writes a RunRecord as one JSON object and reads one back. The writer checks nothing; the reader
 * goes from cheap tests on the raw text to the parse, the key names, the single values and then
 * the steps. Taps and revives come last because their frame numbers can only be checked against
 * the total of the steps. Reader keeps the first reason for refusing, so many fields are read in a
 * row before that reason is tested.
 */
#include "runner/RunRecord.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/LevelDataManager.h"
#include "generated/RunBuildId.h"

namespace mr {

namespace {

using nlohmann::json;

constexpr uint64_t SEED_BOUND = 1ull << 53;
constexpr int MAX_LEVEL = 100000;
constexpr int MAX_STARS = 1000000;

// Level is what falls out of the switch, so a value outside the enum also gets a word. The three
// words must stay equal to those RunRecordFromJson compares with.
const char* ModeKey(GameMode m) {
    switch (m) {
        case GameMode::Endless:
            return "endless";
        case GameMode::Battle:
            return "battle";
        case GameMode::Level:
            break;
    }
    return "level";
}

// Reads the fields of one record; the first refusal is kept and every later read gives nothing
// (the page's build has no exceptions).
struct Reader {
    const json& j;
    std::string why;

    // The result is false every time; callers use it in a comma expression, `return Fail(...),
    // lo`, to note the reason and hand back a fallback. Later reads still look up their own
    // fields, so `why` has to be tested before any value is used.
    bool Fail(std::string reason) {
        if (why.empty()) why = std::move(reason);
        return false;
    }
    // The pointer leads into `j` and holds only as long as that object does.
    const json* Field(const char* key) {
        auto it = j.find(key);
        if (it == j.end()) {
            Fail(std::string("missing ") + key);
            return nullptr;
        }
        return &*it;
    }
    // Both bounds are inclusive. A refusal gives `lo`, a legal value, so only `why` tells it from
    // a real one. A number written as 5.0 is refused, since the parser stores it as floating
    // point.
    int64_t Integer(const char* key, int64_t lo, int64_t hi) {
        const json* v = Field(key);
        if (!v) return lo;
        int64_t out = 0;
        // The unsigned test comes first because is_number_integer is true for unsigned numbers
        // too. Without the bound on `u`, 2^63 would turn negative in the cast.
        if (v->is_number_unsigned()) {
            const uint64_t u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(INT64_MAX)) return Fail(std::string(key) + " out of range"), lo;
            out = static_cast<int64_t>(u);
        } else if (v->is_number_integer()) {
            out = v->get<int64_t>();
        } else {
            return Fail(std::string(key) + " is not a whole number"), lo;
        }
        if (out < lo || out > hi) return Fail(std::string(key) + " out of range"), lo;
        return out;
    }
    std::string Text(const char* key, size_t maxLength) {
        const json* v = Field(key);
        if (!v) return {};
        if (!v->is_string()) return Fail(std::string(key) + " is not a text"), std::string();
        std::string s = v->get<std::string>();
        // The length is in bytes, not characters.
        if (s.size() > maxLength) return Fail(std::string(key) + " too long"), std::string();
        return s;
    }
    // Frame indexes: whole numbers, ascending, inside the run's frames.
    std::vector<int64_t> Frames(const char* key, size_t maxCount, int64_t frames) {
        std::vector<int64_t> out;
        const json* v = Field(key);
        if (!v) return out;
        if (!v->is_array()) return Fail(std::string(key) + " is not a list"), out;
        if (v->size() > maxCount) return Fail(std::string(key) + ": too many"), out;
        out.reserve(v->size());
        for (const json& e : *v) {
            if (!e.is_number_integer()) return Fail(std::string(key) + ": not a frame number"), out;
            // A number above INT64_MAX comes out negative here, so the range test below refuses it
            // as well.
            const int64_t f = e.get<int64_t>();
            if (f < 0 || f >= frames) return Fail(std::string(key) + ": frame outside the run"), out;
            // Equal neighbours pass, since two taps can fall in one frame: 4, 4, 9 is accepted and
            // 4, 3 is not.
            if (!out.empty() && f < out.back()) return Fail(std::string(key) + ": not in order"), out;
            out.push_back(f);
        }
        return out;
    }
};

// Exactly three digits from "001" to "035". "000", "036" and "7" are refused.
bool CharacterId(const std::string& id) {
    if (id.size() != 3 || id[0] < '0' || id[0] > '9' || id[1] < '0' || id[1] > '9' || id[2] < '0' ||
        id[2] > '9')
        return false;
    const int n = (id[0] - '0') * 100 + (id[1] - '0') * 10 + (id[2] - '0');
    return n >= 1 && n <= 35;
}

}  // namespace

int64_t RunRecord::Frames() const {
    int64_t n = 0;
    for (const auto& [step, count] : steps) n += count;
    return n;
}

double RunRecord::GameSeconds() const {
    double t = 0;
    for (const auto& [step, count] : steps) t += step * static_cast<double>(count);
    return t;
}

// The comparison is exact, so expanding the runs gives back each step unchanged. Steps 0.25, 0.25,
// 0.5 are kept as (0.25, 2), (0.5, 1).
void RunRecord::AddStep(double step) {
    if (!steps.empty() && steps.back().first == step)
        ++steps.back().second;
    else
        steps.emplace_back(step, 1);
}

// Each key written here must also stand in KEYS and be read in RunRecordFromJson, or the reader
// refuses the record. Doubles are written with enough digits to read back as the same value, which
// a replay depends on.
std::string RunRecordToJson(const RunRecord& r) {
    json j = json::object();
    j["build"] = r.build;
    j["mode"] = ModeKey(r.mode);
    j["level"] = r.level;
    j["stars"] = r.stars;
    j["battleRank"] = r.battleRank;
    j["character"] = r.character;
    j["unlockLevel"] = r.unlockLevel;
    j["speedSkill"] = r.speedSkill;
    j["fillSkill"] = r.fillSkill;
    j["seed"] = r.seed;
    j["taps"] = r.taps;
    j["revives"] = r.revives;
    json steps = json::array();
    for (const auto& [step, count] : r.steps) {
        // A lone step is a number; a run of equal ones the pair: most frames come in long runs.
        if (count == 1)
            steps.push_back(step);
        else
            steps.push_back(json::array({step, count}));
    }
    j["steps"] = std::move(steps);
    j["score"] = r.score;
    return j.dump();
}

std::optional<RunRecord> RunRecordFromJson(const std::string& text, std::string* error) {
    // `error` may be null, and it is left untouched when the record is accepted.
    auto refuse = [&](std::string why) -> std::optional<RunRecord> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > RunLimits::MAX_JSON_BYTES) return refuse("record too large");
    // Nesting deeper than a record's own stops the parse before it recurses far.
    int depth = 0, deepest = 0;
    // Brackets inside a string do not nest, and an escaped quote does not end the string, so both
    // states are followed.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        if (c == ']' || c == '}') --depth;
    }
    // The object is depth 1, the steps list 2 and a [step, count] pair 3.
    if (deepest > 3) return refuse("not a run record");
    // With exceptions turned off, a failed parse comes back as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refuse("not a run record");
    static const char* const KEYS[] = {"build",     "mode",        "level",      "stars",     "battleRank",
                                       "character", "unlockLevel", "speedSkill", "fillSkill", "seed",
                                       "taps",      "revives",     "steps",      "score"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : KEYS) known = known || it.key() == k;
        // The name is cut to 40 bytes so that a huge key cannot swell the message.
        if (!known) return refuse("unknown field " + it.key().substr(0, 40));
    }
    Reader in{j, {}};
    RunRecord r;
    r.build = in.Text("build", 64);
    const std::string mode = in.Text("mode", 16);
    // A missing mode arrives as an empty text and ends in the last branch, where Fail keeps the
    // earlier "missing mode".
    if (mode == "level")
        r.mode = GameMode::Level;
    else if (mode == "endless")
        r.mode = GameMode::Endless;
    else if (mode == "battle")
        r.mode = GameMode::Battle;
    else
        in.Fail("unknown mode");
    r.level = static_cast<int>(in.Integer("level", 1, MAX_LEVEL));
    r.stars = static_cast<int>(in.Integer("stars", 0, MAX_STARS));
    r.battleRank = static_cast<int>(in.Integer("battleRank", 1, LevelDataManager::BATTLE_MAX_PLAYERLEVEL));
    r.character = in.Text("character", 3);
    if (!CharacterId(r.character)) in.Fail("unknown character");
    r.unlockLevel = static_cast<int>(in.Integer("unlockLevel", 1, 35));
    r.speedSkill = static_cast<int>(in.Integer("speedSkill", 1, LevelDataManager::SKILL_SPEED_MAX_NUM));
    r.fillSkill = static_cast<int>(in.Integer("fillSkill", 1, LevelDataManager::SKILL_FILL_MAX_NUM));
    r.seed = static_cast<uint64_t>(in.Integer("seed", 0, static_cast<int64_t>(SEED_BOUND - 1)));
    r.score = static_cast<int>(in.Integer("score", 0, 100000000));
    // Refusing here keeps the fallback numbers from passing for the record's own values.
    if (!in.why.empty()) return refuse(in.why);
    const json* steps = in.Field("steps");
    if (!steps) return refuse(in.why);
    if (!steps->is_array()) return refuse("steps is not a list");
    if (steps->size() > RunLimits::MAX_STEP_RUNS) return refuse("steps: too many");
    int64_t frames = 0;
    for (const json& s : *steps) {
        double step = 0;
        int64_t count = 1;
        if (s.is_number()) {
            step = s.get<double>();
        } else if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number_integer()) {
            step = s[0].get<double>();
            count = s[1].get<int64_t>();
        } else {
            return refuse("steps: not a step");
        }
        // NaN needs its own test: both comparisons with it are false. A step of zero is allowed.
        if (!std::isfinite(step) || step < 0 || step > RunLimits::MAX_STEP)
            return refuse("steps: step out of range");
        if (count < 1 || count > RunLimits::MAX_FRAMES) return refuse("steps: count out of range");
        // Each count is at most 324000 and the total is tested after each addition, so the sum
        // cannot overflow.
        frames += count;
        if (frames > RunLimits::MAX_FRAMES) return refuse("too-long");
        r.steps.emplace_back(step, count);
    }
    // Since each count is at least 1, only an empty list gets here with no frames.
    if (frames == 0) return refuse("steps: no frames");
    r.taps = in.Frames("taps", RunLimits::MAX_TAPS, frames);
    r.revives = in.Frames("revives", RunLimits::MAX_REVIVES, frames);
    if (!in.why.empty()) return refuse(in.why);
    return r;
}

std::string BuildId() {
    return MR_RUN_BUILD_ID;
}

}  // namespace mr
