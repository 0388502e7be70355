/*
 * Serves the game's JSON API over HTTP: players, runs, leaderboards, saves, transfers and
 * achievements. Mount installs the routes and the hooks around them: a limit per address before
 * routing, headers after it, and JSON bodies for errors and exceptions. A handler that changes a
 * player's data authenticates, checks its input, takes a write token, calls the store and replies;
 * SubmitRun alone takes the token before the check. The helpers that can refuse write the response
 * themselves, so on a false or empty result the handler has only to return. Lasting data is in the
 * Store, while the four rate limiters are members of the service.
 */
#include "server/Service.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/SaveTransfer.h"
#include "server/Crypto.h"
#include "services/SocialGameCenter.h"

namespace mr::server {

using nlohmann::json;

namespace {

// Letters without look-alikes (no O/0, I/1, no vowels to spell words), as a player types them.
const char* CODE_ALPHABET = "QWRTYPSDFGHJKLZXVCBNM23456789";
constexpr std::size_t CODE_LENGTH = 8;
// Has to match what NewToken makes, 43 characters from 32 bytes; otherwise Authenticate would turn
// down every token it gave out.
constexpr std::size_t TOKEN_LENGTH = 43;
// Counted in hexadecimal characters, so NewPlayer draws half as many bytes; it must stay even.
constexpr std::size_t PLAYER_ID_LENGTH = 16;

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Every refusal: a status, a short code a program can test and a sentence for a person.
void Refuse(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    Reply(res, status, json{{"error", code}, {"message", message}});
}

bool ParseJson(const httplib::Request& req, httplib::Response& res, json& out) {
    // The last argument turns exceptions off: broken JSON comes back as a discarded value and is
    // answered with 400, not with the 500 of the exception handler. Arrays and bare values are
    // refused too, so callers can look up keys at once.
    out = json::parse(req.body, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        Refuse(res, 400, "bad-json", "the body is not a JSON object");
        return false;
    }
    return true;
}

// What only a verified run moves; the game reports the others itself.
bool Verified(const SocialGameCenter::Achievement& a) {
    return a.measure == SocialGameCenter::Measure::EndlessBest ||
           a.measure == SocialGameCenter::Measure::LevelsWon;
}

bool IsBoard(const std::string& b) {
    return b == "level" || b == "endless" || b == "battle";
}

json Entry(const BoardEntry& e) {
    return json{{"rank", e.rank}, {"player", e.playerId}, {"name", e.name}, {"score", e.score}};
}

// Wall time and not a steady clock, because a transfer's expiry goes out to clients as this
// number.
int64_t WallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A small non-negative number from a query parameter; `fallback` when absent, -1 when not a number.
int QueryCount(const httplib::Request& req, const char* key, int fallback, int most) {
    if (!req.has_param(key)) return fallback;
    const std::string v = req.get_param_value(key);
    // Four digits at most keep std::stoi from overflowing. With a `most` of 100, "250" gives 100,
    // "0" stays 0, and "-5" or "10000" gives -1.
    if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::min(std::stoi(v), most);
}

bool IsPlayerId(const std::string& s) {
    return s.size() == PLAYER_ID_LENGTH && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

const SocialGameCenter::Achievement* FindAchievement(const std::string& id) {
    for (const auto& a : SocialGameCenter::Achievements())
        if (id == a.id) return &a;
    return nullptr;
}

}  // namespace

// Refuses a name by returning an empty string and never repairs one: " Ann" and "Ann  B" are
// turned down, not trimmed. The size is in bytes, which equals the number of characters because
// only ASCII passes.
std::string CleanName(const std::string& name) {
    if (name.empty() || name.size() > 16) return {};
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string::npos) return {};
    for (unsigned char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '-' || c == '_' || c == '.';
        if (!ok) return {};
    }
    return name;
}

// Filled by Authenticate; `player` means something only after that has returned true.
struct Service::Caller {
    std::string address;
    Player player;
};

// The limiters read options_ and not the parameter, which has been moved from by then. Members are
// initialised in the order the class declares them, so options_ has to be declared before the
// limiters.
Service::Service(Store& store, ServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      addresses_(options_.addressPerMinute, options_.addressBurst),
      writes_(options_.playerWritesPerMinute, options_.playerWritesBurst),
      codeLookups_(options_.codeLookupsPerMinute, options_.codeLookupsBurst),
      newPlayers_(options_.newPlayersPerMinute, options_.newPlayersBurst) {
    // A clock, run check or build name given by the caller is kept; only those left empty get the
    // standard ones.
    if (!options_.nowMs) options_.nowMs = WallMs;
    if (!options_.checkRun) options_.checkRun = CheckRun;
    if (options_.build.empty()) options_.build = ServerBuildId();
}

// The handlers hold a bare `this`, so the service must outlive the server it is mounted on.
void Service::Mount(httplib::Server& server) {
    server.set_payload_max_length(options_.maxBodyBytes);
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        int64_t retry = 0;
        // Runs before a route is chosen, so health checks, unknown paths and the site's own files
        // use up the address's tokens too.
        if (!addresses_.Take(req.remote_addr, Now(), &retry)) {
            // Retry-After is in whole seconds and is rounded up, so a client does not come back
            // too early: 1 ms becomes 1 and 1500 ms becomes 2.
            res.set_header("Retry-After", std::to_string((retry + 999) / 1000));
            Refuse(res, 429, "rate-limited", "too many requests from this address; try again later");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // Only the API's answers get these headers; files of a mounted site keep the caching set
        // for them elsewhere.
        if (req.path.rfind("/v1/", 0) == 0 || req.path == "/healthz") {
            res.set_header("Cache-Control", "no-store");
            res.set_header("X-Content-Type-Options", "nosniff");
        }
    });
    // What httplib refuses itself (a body over the limit, no such route) is a JSON error too.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // httplib calls this for each status from 400 up, including those set by Refuse. Such
            // an answer already has its JSON body and must not be overwritten.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (res.status == 413)
                Refuse(res, 413, "too-large", "the body is larger than any the service takes");
            else if (res.status == 404)
                Refuse(res, 404, "not-found", "no such address");
            else
                Refuse(res, res.status, "bad-request", "the request cannot be read");
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            // Stays "unknown" when there is no exception or when it is not a std::exception.
            std::string what = "unknown";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            // A transfer's code is a secret while it is valid: the path is logged without it.
            const std::string path = req.path.rfind("/v1/transfers/", 0) == 0 ? "/v1/transfers/…" : req.path;
            // The cause goes to the log only; the client gets a fixed sentence without the
            // exception's text.
            std::fprintf(stderr, "mergeroll-server: %s %s failed: %s\n", req.method.c_str(), path.c_str(),
                         what.c_str());
            Refuse(res, 500, "internal", "the service failed; nothing was changed");
        });

    auto bind = [this](void (Service::*fn)(const httplib::Request&, httplib::Response&)) {
        // `fn` is captured by value, since the inner lambda lives on in the server after bind has
        // returned.
        return [this, fn](const httplib::Request& req, httplib::Response& res) { (this->*fn)(req, res); };
    };
    server.Get("/healthz", bind(&Service::Health));
    server.Post("/v1/players", bind(&Service::NewPlayer));
    server.Get("/v1/players/me", bind(&Service::Me));
    server.Put("/v1/players/me", bind(&Service::Rename));
    server.Post("/v1/runs", bind(&Service::SubmitRun));
    // The group takes one path segment without a slash; the handler reads it as req.matches[1].
    server.Get(R"(/v1/leaderboards/([^/]+))", bind(&Service::Leaderboard));
    server.Put("/v1/saves", bind(&Service::PutSave));
    server.Get("/v1/saves", bind(&Service::GetSave));
    server.Post("/v1/transfers", bind(&Service::NewTransfer));
    server.Get(R"(/v1/transfers/([^/]+))", bind(&Service::TakeTransfer));
    server.Get("/v1/achievements", bind(&Service::GetAchievements));
    server.Post("/v1/achievements", bind(&Service::ReportAchievement));
}

// Finds the player behind the bearer token. The store is asked for the token's SHA-256, so it
// never sees the token itself. A missing header and an unknown token both end in 401 and differ in
// WWW-Authenticate, where only the second says invalid_token.
bool Service::Authenticate(const httplib::Request& req, httplib::Response& res, Caller& caller) {
    caller.address = req.remote_addr;
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) != 0) {
        res.set_header("WWW-Authenticate", "Bearer");
        Refuse(res, 401, "unauthorized", "send the player's token as Authorization: Bearer");
        return false;
    }
    const std::string token = header.substr(prefix.size());
    std::optional<Player> player;
    // A token of the wrong length is refused without hashing it or asking the store.
    if (token.size() == TOKEN_LENGTH) player = store_.PlayerByTokenHash(Sha256Hex(token));
    if (!player) {
        res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        Refuse(res, 401, "unauthorized", "the token belongs to no player");
        return false;
    }
    caller.player = *player;
    return true;
}

// Counts by player id and not by address, so one player's devices share a single allowance. Where
// it is called after the input checks, a malformed request costs no token.
bool Service::TakeWrite(const Caller& caller, httplib::Response& res) {
    int64_t retry = 0;
    if (writes_.Take(caller.player.id, Now(), &retry)) return true;
    res.set_header("Retry-After", std::to_string((retry + 999) / 1000));
    Refuse(res, 429, "rate-limited", "too many changes by this player; try again later");
    return false;
}

// Needs no token and asks nothing of store_, so a 200 means that the process answers, not that the
// database does.
void Service::Health(const httplib::Request&, httplib::Response& res) {
    Reply(res, 200, json{{"ok", true}, {"build", options_.build}, {"schema", Store::NewestSchemaVersion()}});
}

// Needs no token, as this is where a player gets one. The body may be empty or lack a name, but a
// name that is sent has to be valid.
void Service::NewPlayer(const httplib::Request& req, httplib::Response& res) {
    std::string name;
    if (!req.body.empty()) {
        json body;
        if (!ParseJson(req, res, body)) return;
        if (body.contains("name")) {
            // The type is tested first because get<std::string>() throws on anything but a string;
            // the name is then assigned inside the condition, and an empty one means CleanName
            // refused it.
            if (!body["name"].is_string() || (name = CleanName(body["name"].get<std::string>())).empty())
                return Refuse(res, 400, "bad-name",
                              "a name is 1 to 16 letters, digits, spaces, dashes, underscores or dots");
        }
    }
    int64_t retry = 0;
    // Comes after the name check, so a mistyped name does not use up one of the address's
    // sign-ups.
    if (!newPlayers_.Take(req.remote_addr, Now(), &retry)) {
        res.set_header("Retry-After", std::to_string((retry + 999) / 1000));
        return Refuse(res, 429, "rate-limited", "too many new players from this address; try again later");
    }
    // CreatePlayer returning false is taken as an id already in use, so each attempt draws a new
    // id and token.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::string id = Hex(RandomBytes(PLAYER_ID_LENGTH / 2));
        const std::string token = NewToken();
        // An id starting with 3fa9 gives "Player 3fa9", 11 characters that CleanName would accept
        // as well.
        const std::string shown = name.empty() ? "Player " + id.substr(0, 4) : name;
        // The store gets only the hash, so this reply is the one time the token can be handed out.
        if (store_.CreatePlayer(id, Sha256Hex(token), shown, Now()))
            return Reply(res, 201, json{{"id", id}, {"token", token}, {"name", shown}});
    }
    Refuse(res, 500, "internal", "no free player id was found; try again");
}

void Service::Me(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    Reply(res, 200, json{{"id", caller.player.id}, {"name", caller.player.name}});
}

void Service::Rename(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    json body;
    if (!ParseJson(req, res, body)) return;
    std::string name;
    // Unlike in NewPlayer the name is required here; without one there is nothing to change.
    if (!body.contains("name") || !body["name"].is_string() ||
        (name = CleanName(body["name"].get<std::string>())).empty())
        return Refuse(res, 400, "bad-name",
                      "a name is 1 to 16 letters, digits, spaces, dashes, underscores or dots");
    if (!TakeWrite(caller, res)) return;
    store_.RenamePlayer(caller.player.id, name);
    Reply(res, 200, json{{"id", caller.player.id}, {"name", name}});
}

void Service::SubmitRun(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    // Taken before the run is looked at, because the standard check plays the whole run again. A
    // run that is then refused has still cost a token.
    if (!TakeWrite(caller, res)) return;
    RunVerdict v =
        options_.checkRun(req.body, [this](const std::string& digest) { return store_.HasRun(digest); });
    if (!v.ok && v.reason == "duplicate") return Refuse(res, 409, "duplicate", v.message);
    if (!v.ok) return Refuse(res, 422, v.reason.empty() ? "refused" : v.reason, v.message);
    // The score, level and digest come from the verdict, not from anything claimed in the request.
    // The fields are filled by position, so their order must follow StoredRun.
    StoredRun run{caller.player.id, v.digest, v.build,  v.board,     v.level, v.character,
                  v.seed,           v.score,  v.frames, v.canonical, Now()};
    // Two copies of a run sent at once can both pass the HasRun lookup before either is stored;
    // the one that AddRun turns down is answered here.
    if (!store_.AddRun(run)) return Refuse(res, 409, "duplicate", "this run was already submitted");
    json out{{"accepted", true}, {"board", v.board}, {"score", v.score}};
    if (auto rank = store_.Rank(v.board, caller.player.id)) {
        out["rank"] = rank->rank;
        // This is the score of the player's place on the board, which can come from another run
        // than the one just sent.
        out["best"] = rank->score;
    }
    // A verified run moves its achievements on the service's own authority: an Endless score the
    // Endless ones, a won Level run the ones of levels won.
    for (const auto& a : SocialGameCenter::Achievements()) {
        int64_t reached = 0;
        if (a.measure == SocialGameCenter::Measure::EndlessBest && v.board == "endless") reached = v.score;
        if (a.measure == SocialGameCenter::Measure::LevelsWon && v.board == "level" && v.won)
            reached = v.level;
        // Zero means that the run does not count for this achievement. Otherwise the share of the
        // target is raised: winning level 20 against a target of 50 gives 40 percent, and anything
        // beyond the target is held at 100.
        if (reached <= 0) continue;
        store_.RaiseAchievement(
            caller.player.id, a.id,
            std::min(100.0, 100.0 * static_cast<double>(reached) / static_cast<double>(a.target)));
    }
    Reply(res, 201, out);
}

// Open to anyone, without a token. `around` is optional and adds two fields to the answer: the
// neighbours of that player and the player's own entry.
void Service::Leaderboard(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!IsBoard(board)) return Refuse(res, 404, "no-such-board", "the boards are level, endless and battle");
    // Ten places unless asked otherwise, and never more than 100; a larger number is cut down, not
    // refused.
    const int top = QueryCount(req, "top", 10, 100);
    if (top < 0) return Refuse(res, 400, "bad-query", "top is a number of places");
    json out{{"board", board}, {"top", json::array()}};
    for (const BoardEntry& e : store_.Top(board, top)) out["top"].push_back(Entry(e));
    if (req.has_param("around")) {
        const std::string player = req.get_param_value("around");
        if (!IsPlayerId(player)) return Refuse(res, 400, "bad-query", "around is a player's id");
        out["around"] = json::array();
        for (const BoardEntry& e : store_.Around(board, player, 3)) out["around"].push_back(Entry(e));
        const auto mine = store_.Rank(board, player);
        // A player with no place on this board gives null, not an error.
        out["player"] = mine ? Entry(*mine) : json(nullptr);
    }
    Reply(res, 200, out);
}

namespace {
// The save's text from a body {"save": "mergeroll-save:…"}, checked as an import checks it; empty
// after a refusal.
std::string CheckedSave(const json& body, httplib::Response& res) {
    // A body of the wrong shape is a 400, while a save that fails its check is a 422 whose code
    // names the problem, "save-" and the problem's name.
    if (!body.contains("save") || !body["save"].is_string()) {
        Refuse(res, 400, "bad-save", "send the copied save as {\"save\": \"mergeroll-save:…\"}");
        return {};
    }
    const std::string text = body["save"].get<std::string>();
    const SaveTransfer::Checked checked = SaveTransfer::Check(text);
    if (!checked.Ok()) {
        Refuse(res, 422, std::string("save-") + SaveTransfer::ProblemName(checked.problem),
               "the save does not read: " + std::string(SaveTransfer::ProblemName(checked.problem)));
        return {};
    }
    // Returned just as it was sent; callers take an empty string to mean that a refusal has been
    // written.
    return text;
}
}  // namespace

void Service::PutSave(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    json body;
    if (!ParseJson(req, res, body)) return;
    const std::string text = CheckedSave(body, res);
    if (text.empty()) return;
    // Only a save that passed its check costs a write token.
    if (!TakeWrite(caller, res)) return;
    store_.PutSave(caller.player.id, text, Now());
    Reply(res, 200, json{{"stored", true}, {"version", SaveTransfer::VERSION}});
}

void Service::GetSave(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    // Reading takes no write token; only the limit per address applies.
    const auto save = store_.Save(caller.player.id);
    if (!save) return Refuse(res, 404, "no-save", "this player has no save on the service");
    Reply(res, 200, json{{"save", *save}, {"version", SaveTransfer::VERSION}});
}

// Puts a save under a short code. The save comes from the body if it has one, and otherwise from
// what the player stored earlier, so an empty body or {} is enough after a PutSave.
void Service::NewTransfer(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    std::string text;
    if (!req.body.empty()) {
        json body;
        if (!ParseJson(req, res, body)) return;
        // A save that is sent but refused ends the request here; it does not fall back to the
        // stored one.
        if (body.contains("save") && (text = CheckedSave(body, res)).empty()) return;
    }
    if (text.empty()) {
        const auto stored = store_.Save(caller.player.id);
        if (!stored) return Refuse(res, 404, "no-save", "send a save, or store one first");
        text = *stored;
    }
    if (!TakeWrite(caller, res)) return;
    const int64_t expires = Now() + options_.transferValidMs;
    // 29 letters and digits in 8 places make about 500 billion codes, so a clash is rare; when
    // CreateTransfer returns false, another code is drawn.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string code = RandomCode(CODE_LENGTH, CODE_ALPHABET);
        if (store_.CreateTransfer(code, caller.player.id, text, expires, Now()))
            return Reply(res, 201,
                         json{{"code", code},
                              {"expiresMs", expires},
                              {"validSeconds", options_.transferValidMs / 1000}});
    }
    Refuse(res, 500, "internal", "no free code was found; try again");
}

// Asks for no bearer token: the code alone opens the save, so a new device can fetch it before it
// has a player. Tries are therefore counted by address, in a limiter of their own.
void Service::TakeTransfer(const httplib::Request& req, httplib::Response& res) {
    int64_t retry = 0;
    if (!codeLookups_.Take(req.remote_addr, Now(), &retry)) {
        res.set_header("Retry-After", std::to_string((retry + 999) / 1000));
        return Refuse(res, 429, "rate-limited", "too many codes tried from this address; try again later");
    }
    std::string code = req.matches[1];
    // The alphabet has capitals only, so a code typed in small letters works as well.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool wellFormed =
        code.size() == CODE_LENGTH && code.find_first_not_of(CODE_ALPHABET) == std::string::npos;
    // A code of the wrong length or with a letter outside the alphabet never reaches the store,
    // though it has already cost a lookup.
    const auto transfer = wellFormed ? store_.TakeTransfer(code, Now()) : std::nullopt;
    // Malformed, unknown, used and expired codes get the same answer, so the reply does not tell
    // which it was.
    if (!transfer)
        return Refuse(res, 404, "no-such-code", "the code is wrong, used or older than ten minutes");
    Reply(res, 200, json{{"save", transfer->body}, {"version", SaveTransfer::VERSION}});
}

void Service::GetAchievements(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    const auto progress = store_.Achievements(caller.player.id);
    json list = json::array();
    // Goes through the game's own table and not the stored progress, so achievements not yet begun
    // are listed too, at 0 percent. `verified` marks those that ReportAchievement refuses with
    // 403.
    for (const auto& a : SocialGameCenter::Achievements()) {
        const auto it = progress.find(a.id);
        list.push_back(json{
            {"id", a.id}, {"percent", it == progress.end() ? 0.0 : it->second}, {"verified", Verified(a)}});
    }
    Reply(res, 200, json{{"achievements", list}});
}

void Service::ReportAchievement(const httplib::Request& req, httplib::Response& res) {
    Caller caller;
    if (!Authenticate(req, res, caller)) return;
    json body;
    if (!ParseJson(req, res, body)) return;
    if (!body.contains("id") || !body["id"].is_string() || !body.contains("percent") ||
        !body["percent"].is_number())
        return Refuse(res, 400, "bad-achievement", "send {\"id\": …, \"percent\": 0 to 100}");
    const auto* a = FindAchievement(body["id"].get<std::string>());
    if (!a) return Refuse(res, 404, "no-such-achievement", "the game has no such achievement");
    // Progress that SubmitRun derives from a replayed run cannot be set by a client's word.
    if (Verified(*a))
        return Refuse(res, 403, "verified-only", "this achievement moves only with verified runs");
    const double percent = body["percent"].get<double>();
    // Asking for the valid range and negating it also turns down NaN, which would pass a test for
    // below 0 or above 100.
    if (!(percent >= 0.0 && percent <= 100.0))
        return Refuse(res, 400, "bad-achievement", "percent is 0 to 100");
    if (!TakeWrite(caller, res)) return;
    store_.RaiseAchievement(caller.player.id, a->id, percent);
    // Reads the percent back from the store and does not echo the request, so the client sees the
    // value now held.
    Reply(res, 200, json{{"id", a->id}, {"percent", store_.Achievements(caller.player.id)[a->id]}});
}

}  // namespace mr::server
