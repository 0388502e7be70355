// The service's players, saves, transfer codes, boards and limits, over HTTP on loopback, on SQLite
// and on PostgreSQL: what it answers, and that what it refuses changes nothing.
#include <gtest/gtest.h>

#include "data/SaveKeys.h"
#include "data/SaveTransfer.h"
#include "server/Crypto.h"
#include "server/ServerFixture.h"

namespace mr::testing {
namespace {

using nlohmann::json;

// Saves differ by their coins only. The tests compare the service's answer with a new ASave of the
// same number, which relies on Export giving the same text for the same values.
std::string ASave(int coins) {
    return SaveTransfer::Export({{"QIM_PLAYER_COIN", std::to_string(coins)}, {"QIM_GAME_LEVEL", "4"}});
}

class ServiceTest : public ServerTest {
  protected:
    // The table name is pasted into the query, as a parameter cannot stand for one; the callers
    // pass fixed names. The count comes back as text in the single cell of the single row.
    int64_t Rows(const std::string& table) { return std::stoll(Sql("SELECT COUNT(*) FROM " + table)[0][0]); }
};

TEST_P(ServiceTest, ANewPlayerGetsAnIdATokenShownOnceAndAName) {
    const NewPlayerReply a = NewPlayer("Ann");
    const NewPlayerReply b = NewPlayer();
    EXPECT_EQ(a.name, "Ann");
    // rfind from position 0 can match only at the start, so this asks whether the made-up name
    // begins with "Player ".
    EXPECT_EQ(b.name.rfind("Player ", 0), 0u) << b.name;
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.token, b.token);
    EXPECT_EQ(a.token.size(), 43u);

    // The store keeps the token's SHA-256 and not the token.
    const auto rows = Sql("SELECT token_hash FROM players WHERE id = $1", {a.id});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], server::Sha256Hex(a.token));
    // Looks through these columns of every player for the token as a substring, so a copy inside a
    // longer value would be found too.
    for (const auto& row : Sql("SELECT id, token_hash, name FROM players"))
        for (const std::string& field : row) EXPECT_EQ(field.find(a.token), std::string::npos);

    const Reply me = Send("GET", "/v1/players/me", "", a.token);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body["id"], a.id);
    EXPECT_EQ(me.body.dump().find(a.token), std::string::npos) << "the token is shown once only";

    const Reply renamed = Send("PUT", "/v1/players/me", json{{"name", "Ann 2.0"}}.dump(), a.token);
    EXPECT_EQ(renamed.status, 200);
    EXPECT_EQ(Send("GET", "/v1/players/me", "", a.token).body["name"], "Ann 2.0");
}

// Each name is tried both on creating a player and on renaming one, because a check on one route
// alone would leave the other open to it. The last two cases are not strings: a name that is
// present but null is refused, although a request with no name at all is accepted.
TEST_P(ServiceTest, AHostileNameIsRefusedAndNothingIsStored) {
    const NewPlayerReply a = NewPlayer("Ann");
    const struct {
        const char* what;
        json name;
    } cases[] = {
        {"markup", "<script>alert(1)</script>"},
        {"an entity", "&lt;b&gt;"},
        {"quotes", "Ann\"; DROP TABLE players; --"},
        {"empty", ""},
        {"seventeen characters", "ABCDEFGHIJKLMNOPQ"},
        {"a space first", " Ann"},
        {"two spaces", "A  nn"},
        {"a control character", std::string("A\x01nn")},
        {"a new line", "Ann\nBob"},
        {"a right-to-left override", "Ann\u202Egnp.exe"},
        {"a zero-width space", "An\u200Bn"},
        {"a number", 5},
        {"null", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply created = Send("POST", "/v1/players", json{{"name", c.name}}.dump());
        EXPECT_EQ(created.status, 400);
        EXPECT_EQ(created.body["error"], "bad-name");
        const Reply renamed = Send("PUT", "/v1/players/me", json{{"name", c.name}}.dump(), a.token);
        EXPECT_EQ(renamed.status, 400);
        EXPECT_EQ(renamed.body["error"], "bad-name");
    }
    // Ann alone: had creation let any of the thirteen cases through, there would be more rows.
    EXPECT_EQ(Rows("players"), 1);
    EXPECT_EQ(Send("GET", "/v1/players/me", "", a.token).body["name"], "Ann");
}

// Tries seven bad credentials on eight routes, 56 requests in all, and then checks that Ann's data
// is as it was.
TEST_P(ServiceTest, EveryPlayersRouteWantsAValidBearerToken) {
    const NewPlayerReply a = NewPlayer("Ann");
    // Gives the routes something to lose: with a save stored, a read that got through would answer
    // it and a write would replace it.
    ASSERT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(10)}}.dump(), a.token).status, 200);
    // Several of these hold something true about Ann, such as her id or the hash the database
    // keeps, to show that only the token itself opens her account. The changed character is the
    // last of the 43: an A becomes a B and anything else an A, so it always differs.
    const struct {
        const char* what;
        httplib::Headers headers;
    } forged[] = {
        {"no header", {}},
        {"basic", {{"Authorization", "Basic " + a.token}}},
        {"bearer, nothing", {{"Authorization", "Bearer "}}},
        {"bearer, the player's id", {{"Authorization", "Bearer " + a.id}}},
        {"bearer, the stored hash", {{"Authorization", "Bearer " + server::Sha256Hex(a.token)}}},
        {"bearer, one character changed",
         {{"Authorization", "Bearer " + a.token.substr(0, 42) + (a.token[42] == 'A' ? "B" : "A")}}},
        {"bearer, lower case", {{"Authorization", "bearer" + a.token}}},
    };
    const struct {
        const char* method;
        const char* path;
        std::string body;
    } routes[] = {
        {"GET", "/v1/players/me", ""},
        {"PUT", "/v1/players/me", json{{"name", "Mallory"}}.dump()},
        {"POST", "/v1/runs", "{}"},
        {"PUT", "/v1/saves", json{{"save", ASave(99999)}}.dump()},
        {"GET", "/v1/saves", ""},
        {"POST", "/v1/transfers", ""},
        {"GET", "/v1/achievements", ""},
        {"POST", "/v1/achievements", json{{"id", "unit_10"}, {"percent", 100}}.dump()},
    };
    for (const auto& f : forged)
        for (const auto& r : routes) {
            SCOPED_TRACE(std::string(f.what) + ": " + r.method + " " + r.path);
            // The token argument stays empty so that Send adds no Authorization header next to the
            // forged one.
            const Reply reply = Send(r.method, r.path, r.body, "", f.headers);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.body["error"], "unauthorized");
        }
    // The forged requests carried the name Mallory and a save of 99999 coins; the old values show
    // that neither was applied before the refusal.
    EXPECT_EQ(Send("GET", "/v1/saves", "", a.token).body["save"], ASave(10));
    EXPECT_EQ(Send("GET", "/v1/players/me", "", a.token).body["name"], "Ann");
    EXPECT_EQ(Rows("transfers"), 0);
    EXPECT_EQ(Rows("achievements"), 0);
}

TEST_P(ServiceTest, APlayerReadsAndWritesOnlyTheirOwnSave) {
    const NewPlayerReply a = NewPlayer("Ann");
    const NewPlayerReply b = NewPlayer("Bob");
    // A player without a save gets 404, and so does Bob below; that is how his answer shows he was
    // not given Ann's.
    EXPECT_EQ(Send("GET", "/v1/saves", "", a.token).status, 404);
    ASSERT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(100)}}.dump(), a.token).status, 200);
    // Bob's token reaches Bob's save only, whatever else the request names.
    const Reply bobs = Send("GET", "/v1/saves?player=" + a.id, "", b.token, {{"X-Player", a.id}});
    EXPECT_EQ(bobs.status, 404);
    EXPECT_EQ(bobs.body["error"], "no-save");
    // The extra player field is ignored and not refused: the write succeeds, but on Bob's save, so
    // Ann keeps 100 coins and Bob has 5.
    ASSERT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(5)}, {"player", a.id}}.dump(), b.token).status,
              200);
    EXPECT_EQ(Send("GET", "/v1/saves", "", a.token).body["save"], ASave(100));
    EXPECT_EQ(Send("GET", "/v1/saves", "", b.token).body["save"], ASave(5));
}

TEST_P(ServiceTest, ASaveThatDoesNotReadIsRefusedAndTheStoredOneKept) {
    const NewPlayerReply a = NewPlayer("Ann");
    ASSERT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(100)}}.dump(), a.token).status, 200);
    std::string damaged = ASave(200);
    // Swaps the middle character for a different one whatever it was, so the length stays the same
    // and only the content is wrong.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    // The status tells two failures apart: 400 when the request itself has the wrong form, 422
    // when it is well formed but the save inside does not pass the check.
    const struct {
        const char* what;
        std::string body;
        int status;
        const char* error;
    } cases[] = {
        {"a changed character", json{{"save", damaged}}.dump(), 422, "save-damaged"},
        {"not a save", json{{"save", "hello"}}.dump(), 422, "save-not-a-save"},
        {"an unknown key", json{{"save", SaveTransfer::Export({{"NoSuchKey", "1"}})}}.dump(), 422,
         "save-bad-entry"},
        {"no save", json{{"text", ASave(1)}}.dump(), 400, "bad-save"},
        {"not JSON", "mergeroll-save:1:", 400, "bad-json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = Send("PUT", "/v1/saves", c.body, a.token);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body["error"], c.error);
    }
    EXPECT_EQ(Send("GET", "/v1/saves", "", a.token).body["save"], ASave(100));
}

TEST_P(ServiceTest, ATransferCodeCarriesTheSaveToAnotherDeviceOnceWithinTenMinutes) {
    const NewPlayerReply a = NewPlayer("Ann");
    // Nothing is stored yet and nothing is sent, so there is no save for a code to carry.
    EXPECT_EQ(Send("POST", "/v1/transfers", "", a.token).body["error"], "no-save");
    // A save sent along goes into the code directly; Ann has not put one on the service before.
    const Reply made = Send("POST", "/v1/transfers", json{{"save", ASave(321)}}.dump(), a.token);
    ASSERT_EQ(made.status, 201) << made.body.dump();
    const std::string code = made.body["code"];
    EXPECT_EQ(code.size(), 8u);
    EXPECT_EQ(made.body["validSeconds"], 600);

    // Typed in lower case on the other device, it still reads.
    std::string typed = code;
    // tolower is undefined for a negative char, hence the cast to unsigned char first.
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Sent without a token: the code alone is enough, since the other device may have no player
    // yet.
    const Reply taken = Send("GET", "/v1/transfers/" + typed);
    ASSERT_EQ(taken.status, 200);
    EXPECT_EQ(taken.body["save"], ASave(321));
    const SaveTransfer::Checked back = SaveTransfer::Check(taken.body["save"]);
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.values.at("QIM_PLAYER_COIN"), "321");
    // Asked for in its original upper case, so the refusal comes from the code being used up and
    // not from how it was typed.
    EXPECT_EQ(Send("GET", "/v1/transfers/" + code).body["error"], "no-such-code") << "a code is used once";

    // The stored save, when none is sent; valid for ten minutes and not a moment longer.
    ASSERT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(7)}}.dump(), a.token).status, 200);
    const std::string second = Send("POST", "/v1/transfers", "", a.token).body["code"];
    const std::string third = Send("POST", "/v1/transfers", "", a.token).body["code"];
    EXPECT_EQ(Send("GET", "/v1/transfers/" + second).status, 404) << "a new code replaces the one before";
    // The end of the period is exclusive: a code made at time T is gone at T + 600000 ms, while
    // the fourth one below still answers at T + 599999.
    clockMs_ += 10 * 60 * 1000;
    EXPECT_EQ(Send("GET", "/v1/transfers/" + third).status, 404) << "ten minutes on, the code is gone";
    const std::string fourth = Send("POST", "/v1/transfers", "", a.token).body["code"];
    clockMs_ += 10 * 60 * 1000 - 1;
    EXPECT_EQ(Send("GET", "/v1/transfers/" + fourth).body["save"], ASave(7));

    // Malformed codes get the same 404 as unknown ones: too short, a character too many, or
    // escaped quotes and slashes that must not reach a query or a path.
    for (const std::string bad : {"", "AAAA", "QWRTYPS0", "QWRTYPSDF", "QWRTYP%27", "..%2F..%2Fetc"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Send("GET", "/v1/transfers/" + bad).status, 404);
    }
}

TEST_P(ServiceTest, TooManyRequestsAreRefusedWithAWaitAndChangeNothing) {
    server::ServiceOptions o = DefaultOptions();
    // Three writes may come at once and one more is earned per minute. The service's clock stands
    // still unless the test moves it, so no allowance comes back between requests, however slow
    // the machine is.
    o.playerWritesBurst = 3;
    o.playerWritesPerMinute = 1;
    o.codeLookupsBurst = 2;
    o.codeLookupsPerMinute = 1;
    // Replaces the service SetUp started, as the limits are given when it is built.
    StartService(o);
    const NewPlayerReply a = NewPlayer("Ann");
    const NewPlayerReply b = NewPlayer("Bob");
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(i)}}.dump(), a.token).status, 200);
    // The fourth write finds the burst of three used up; the save read below is still the third.
    const Reply limited = Send("PUT", "/v1/saves", json{{"save", ASave(4)}}.dump(), a.token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "rate-limited");
    EXPECT_EQ(limited.headers.count("Retry-After"), 1u);
    EXPECT_EQ(Send("GET", "/v1/saves", "", a.token).body["save"], ASave(3));
    EXPECT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(9)}}.dump(), b.token).status, 200)
        << "one player's limit is theirs alone";
    // One minute at one write per minute earns exactly the write that follows.
    clockMs_ += 60 * 1000;
    EXPECT_EQ(Send("PUT", "/v1/saves", json{{"save", ASave(5)}}.dump(), a.token).status, 200)
        << "a minute later";

    // Guessing codes: a few per address, then a wait.
    EXPECT_EQ(Send("GET", "/v1/transfers/QWRTYPSD").status, 404);
    EXPECT_EQ(Send("GET", "/v1/transfers/QWRTYPSF").status, 404);
    // The first two lookups are answered 404 and use up the burst of two; the third is refused
    // before it can tell whether the code exists.
    EXPECT_EQ(Send("GET", "/v1/transfers/QWRTYPSG").status, 429);

    // Every request of one address.
    o.addressBurst = 5;
    o.addressPerMinute = 1;
    StartService(o);
    int refused = 0;
    for (int i = 0; i < 8; ++i) refused += Send("GET", "/healthz").status == 429;
    // Eight requests against a burst of five with the clock standing still: five pass and three
    // are refused. Even the health check counts.
    EXPECT_EQ(refused, 3);
    const Reply created = Send("POST", "/v1/players", json{{"name", "Eve"}}.dump());
    EXPECT_EQ(created.status, 429);
    // Ann and Bob, made before the restart; Eve was refused and left no row.
    EXPECT_EQ(Rows("players"), 2);
}

TEST_P(ServiceTest, ABodyOverTheLimitOrNotJsonIsRefusedUnread) {
    const NewPlayerReply a = NewPlayer("Ann");
    // One byte over the limit, and made of spaces, which are no JSON either: the answer
    // "too-large" shows that the size is looked at before the content.
    const std::string huge(server::ServiceOptions{}.maxBodyBytes + 1, ' ');
    for (const char* path : {"/v1/runs", "/v1/players"}) {
        SCOPED_TRACE(path);
        const Reply r = Send("POST", path, huge, a.token);
        EXPECT_EQ(r.status, 413);
        EXPECT_EQ(r.body["error"], "too-large");
    }
    // This request passes the body limit, so the refusal comes from the save's own limit, with 422
    // in place of 413.
    const Reply big =
        Send("PUT", "/v1/saves", json{{"save", std::string(MAX_SAVE_TEXT_CHARS + 10, 'A')}}.dump(), a.token);
    EXPECT_EQ(big.status, 422);
    EXPECT_EQ(big.body["error"], "save-too-large");
    // Two of these are valid JSON, an array and a string, but no object, and are refused like the
    // broken ones. The runs route has its own error for the same bodies.
    for (const char* body : {"{", "[]", "\"x\"", "{\"name\":"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(Send("POST", "/v1/players", body).body["error"], "bad-json");
        EXPECT_EQ(Send("POST", "/v1/runs", body, a.token).body["error"], "bad-record");
    }
    EXPECT_EQ(Rows("players"), 1);
    EXPECT_EQ(Rows("runs"), 0);
    EXPECT_EQ(Send("GET", "/v1/nothing").body["error"], "not-found");
}

TEST_P(ServiceTest, TheGameReportsOnlyTheAchievementsNoRunProves) {
    const NewPlayerReply a = NewPlayer("Ann");
    // Takes both values as JSON and not as a string and a number, so that a case can send the
    // wrong type, like the text "50" below.
    const auto report = [&](const json& id, const json& percent) {
        return Send("POST", "/v1/achievements", json{{"id", id}, {"percent", percent}}.dump(), a.token);
    };
    EXPECT_EQ(report("unit_10", 60).status, 200);
    EXPECT_EQ(report("unit_10", 40).body["percent"], 60.0) << "progress never goes back";
    // These two are refused although the percentage is in range: the game's word is not enough for
    // an achievement that a verified run has to prove.
    EXPECT_EQ(report("endless_500", 100).body["error"], "verified-only");
    EXPECT_EQ(report("levels_50", 100).body["error"], "verified-only");
    EXPECT_EQ(report("no_such", 10).body["error"], "no-such-achievement");
    // Just past each end of the range from 0 to 100.
    EXPECT_EQ(report("unit_20", 101).body["error"], "bad-achievement");
    EXPECT_EQ(report("unit_20", -1).body["error"], "bad-achievement");
    EXPECT_EQ(report("unit_20", "50").body["error"], "bad-achievement");
    const Reply list = Send("GET", "/v1/achievements", "", a.token);
    ASSERT_EQ(list.status, 200);
    std::map<std::string, double> got;
    for (const auto& e : list.body["achievements"]) got[e["id"]] = e["percent"];
    // The list holds achievements never reported as well, at 0. The size is checked before the
    // lookups below because operator[] on a map adds a 0 for an id that is missing.
    EXPECT_EQ(got.size(), 10u);
    EXPECT_EQ(got["unit_10"], 60.0);
    EXPECT_EQ(got["endless_500"], 0.0);
    EXPECT_EQ(got["unit_20"], 0.0);
}

TEST_P(ServiceTest, ABoardRanksEachPlayersBestWithTiesToWhoeverCameFirst) {
    // Rows as verified runs leave them, written through the store.
    std::vector<NewPlayerReply> players;
    // P1, P2 and P6 tie at 80. Their times rise with the index, 1001, 1002 and 1006, so that is
    // the order they must rank in.
    const int scores[] = {50, 80, 80, 20, 95, 60, 80};
    for (int i = 0; i < 7; ++i) {
        players.push_back(NewPlayer("P" + std::to_string(i)));
        server::StoredRun run;
        run.playerId = players.back().id;
        run.digest = "d" + std::to_string(i);
        run.board = "endless";
        run.score = scores[i];
        run.createdMs = 1000 + i;
        ASSERT_TRUE(store_->AddRun(run));
    }
    // A lower score later does not lower a best; a higher one raises it.
    server::StoredRun lower{players[4].id, "d-low", "", "endless", 0, "", "", 10, 0, "", 2000};
    server::StoredRun higher{players[3].id, "d-high", "", "endless", 0, "", "", 70, 0, "", 2001};
    ASSERT_TRUE(store_->AddRun(lower));
    ASSERT_TRUE(store_->AddRun(higher));
    // The digest identifies a run, so the same one sent again is turned down and cannot count
    // twice.
    EXPECT_FALSE(store_->AddRun(higher)) << "one digest, one run";

    const Reply top = Send("GET", "/v1/leaderboards/endless?top=4&around=" + players[6].id);
    ASSERT_EQ(top.status, 200);
    std::vector<std::pair<std::string, int>> order;
    for (const auto& e : top.body["top"]) order.emplace_back(e["name"], e["score"]);
    const std::vector<std::pair<std::string, int>> want = {{"P4", 95}, {"P1", 80}, {"P2", 80}, {"P6", 80}};
    EXPECT_EQ(order, want);
    // Tied players get ranks of their own: P6 has the same 80 as ranks 2 and 3 but stands fourth.
    EXPECT_EQ(top.body["player"]["rank"], 4);
    // Rank 4 of 7 has three players on either side, and the window takes in all of them.
    EXPECT_EQ(top.body["around"].size(), 7u) << top.body.dump();
    EXPECT_EQ(top.body["around"][0]["rank"], 1);

    const Reply mine = Send("GET", "/v1/leaderboards/endless?around=" + players[0].id);
    // Nine runs were stored but the last rank is 7, because a player appears once, with their
    // best.
    EXPECT_EQ(mine.body["player"]["rank"], 7);
    EXPECT_EQ(mine.body["player"]["score"], 50);
    // A player with no run on a board is no error: the answer holds null in their place.
    EXPECT_EQ(Send("GET", "/v1/leaderboards/level?around=" + players[0].id).body["player"], nullptr);
    // A token in place of an id is refused as a malformed query, like the negative count and the
    // quoted SQL.
    for (const std::string& bad :
         std::vector<std::string>{"top=-1", "top=x", "around=%27%20OR%201=1", "around=" + players[0].token})
        EXPECT_EQ(Send("GET", "/v1/leaderboards/endless?" + bad).body["error"], "bad-query") << bad;
    EXPECT_EQ(Send("GET", "/v1/leaderboards/players").body["error"], "no-such-board");
}

TEST_P(ServiceTest, TheSchemaIsMigratedOnceAndANewerOneIsNotTouched) {
    // The fixture's store migrated an empty database; a second server on it finds nothing to do.
    server::Store again(server::OpenDatabase(url_, 1));
    EXPECT_EQ(again.SchemaVersion(), server::Store::NewestSchemaVersion());
    // The table has one row per version applied, so a second run of the migrations would show as
    // extra rows.
    EXPECT_EQ(Rows("schema_migrations"), server::Store::NewestSchemaVersion());
    const NewPlayerReply a = NewPlayer("Ann");
    // Leaves the database as a newer server would, one version past what this one knows.
    Sql("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)",
        {server::Store::NewestSchemaVersion() + 1, int64_t{0}});
    // Opening a store on it must throw. The fixture's service opened its store before the row was
    // added and goes on working, which lets the next line read Ann back.
    EXPECT_THROW(server::Store(server::OpenDatabase(url_, 1)), std::runtime_error);
    EXPECT_EQ(Send("GET", "/v1/players/me", "", a.token).body["name"], "Ann") << "the records are kept";
}

// Runs every TEST_P above once per database. BackendName supplies the end of each test's name,
// such as /Sqlite, so a failure tells which database it was on.
INSTANTIATE_TEST_SUITE_P(Databases, ServiceTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace mr::testing
