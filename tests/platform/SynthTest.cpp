// The desktop synthesiser on the recipes the page plays too (assets/sound/recipes.json): every
// effect and tune sounds and is its own, the game's sounds all have a recipe, and the music's
// switches and fades do what the game asks of them.
#include "platform/desktop/Synth.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/SoundManager.h"
#include "support/Cli.h"
#include "support/GameSession.h"

namespace mr::desktop {
namespace {

constexpr int RATE = 22050;

double Peak(const std::vector<float>& s, size_t from, size_t to) {
    double p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::fabs(static_cast<double>(s[i])));
    return p;
}

std::vector<float> Play(Synth& synth, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * RATE));
    synth.Render(out.data(), static_cast<int>(out.size()));
    return out;
}

// The same measure the browser test holds the page's renders to: each sound audible, and no two
// effects (nor two tunes) closer than a clear difference of pitch, length or shape.
TEST(SynthTest, EveryEffectAndEveryTuneIsAudibleAndUnlikeTheOthers) {
    Synth synth(SoundRecipesJson(), RATE);
    std::vector<std::string> tunes;
    for (const auto& t : synth.TuneNames())
        tunes.push_back(t == "default" ? "background" : "background_" + t);
    for (const auto& [names, seconds] : {std::pair{synth.EffectNames(), 3.0}, std::pair{tunes, 4.0}}) {
        ASSERT_GE(names.size(), 2u);
        std::vector<SoundPrint> prints;
        for (const auto& n : names) {
            prints.push_back(Fingerprint(synth.RenderAlone(n, seconds), RATE));
            EXPECT_GT(prints.back().peak, 0.02) << n << " is audible";
        }
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                EXPECT_GE(SoundDistance(prints[i], prints[j]), 1.0) << names[i] << " ~ " << names[j];
    }
}

// The recipes and the game name the same sounds: every effect the game's sound service knows has
// a recipe, every recipe is one the game plays, and every world has a tune of its own.
TEST(SynthTest, TheRecipesHoldEverySoundTheGamePlaysAndNoOther) {
    Synth synth(SoundRecipesJson(), RATE);
    testing::GameSession game;
    SoundManager* sounds = game.Ctx().soundManager;
    ASSERT_NE(sounds, nullptr);
    for (const auto& name : synth.EffectNames()) EXPECT_NE(sounds->Find(name), nullptr) << name;
    for (const char* name :
         {"button", "button1", "button2", "button3", "coin", "mergeNew", "mergeBuy", "gachaWheel"})
        EXPECT_TRUE(synth.HasEffect(name)) << name;
    // Every sound the game plays through its output in a stretch of play has a recipe.
    game.Do("set QIM_PLAYER_COIN 50000");
    game.Do("reload");
    game.Do("wait 0.5");
    for (int i = 0; i < 3; ++i) game.Do("tap BuyPlaneClick");
    game.Do("wait 0.5");
    game.Do("drag 0 1");
    game.Do("wait 1");
    ASSERT_FALSE(game.device.audio.effects.empty());
    for (const auto& e : game.device.audio.effects) EXPECT_TRUE(synth.HasEffect(e.name)) << e.name;
    const auto tunes = synth.TuneNames();
    for (int t = 0; t < WORLD_THEME_COUNT; ++t) {
        const std::string world = WorldThemeName(static_cast<E_WorldTheme>(t));
        EXPECT_NE(std::find(tunes.begin(), tunes.end(), world), tunes.end()) << world << " has a tune";
        EXPECT_EQ(SoundManager::ThemeMusicClip(static_cast<E_WorldTheme>(t)), "background_" + world);
    }
}

namespace fs = std::filesystem;

// Node and the browser test tools are needed for the page's renders; CI has both (unless told to
// leave the browser out, MR_SKIP_WEB=1), elsewhere a test without them is skipped.
#define MR_NODE_OR_SKIP()                                                                               \
    do {                                                                                                \
        const fs::path tools = fs::path(MR_SOURCE_DIR) / "web" / "node_modules" / "playwright-core";    \
        const bool haveNode = fs::exists(tools) && std::system("command -v node >/dev/null 2>&1") == 0; \
        const char* skipWeb = std::getenv("MR_SKIP_WEB");                                               \
        const bool required = std::getenv("CI") && !(skipWeb && std::string(skipWeb) == "1");           \
        if (!haveNode && required) FAIL() << "node or web/node_modules missing";                        \
        if (!haveNode) GTEST_SKIP() << "node or web/node_modules (npm ci in web/) missing";             \
    } while (false)

// The page's fingerprints of every sound of a recipes file (web/tests/sound-prints.mjs); null
// when the page could not render them.
nlohmann::json PagePrints(const fs::path& recipes) {
    const fs::path out =
        fs::temp_directory_path() / ("mr-sound-prints-" + std::to_string(::getpid()) + ".json");
    const std::string command = "node '" +
                                (fs::path(MR_SOURCE_DIR) / "web" / "tests" / "sound-prints.mjs").string() +
                                "' '" + recipes.string() + "' '" + out.string() + "' 2>&1";
    const auto [status, output] = mr::testing::RunCommand(command);
    EXPECT_EQ(status, 0) << output;
    if (status != 0) return nullptr;
    std::ifstream in(out);
    auto prints = nlohmann::json::parse(in);
    fs::remove(out);
    return prints;
}

SoundPrint PrintOf(const nlohmann::json& p) {
    SoundPrint s;
    s.envelope = p["envelope"].get<std::vector<double>>();
    s.peak = p["peak"];
    s.audible = p["audible"];
    s.pitch = p["pitch"];
    return s;
}

// The page's synthesiser renders every recipe in Chromium (web/tests/sound-prints.mjs) and this one
// natively: each pair must be alike, and each desktop sound nearer its own page twin than any other
// page sound, so the two stay one synthesiser. Alike: loudness over time and audible length within
// a sound distance of 1.2, and the zero-crossing pitch within a factor of 1.5 (noise through the
// two engines' filters crosses zero a little differently; tones agree within a few per cent).
TEST(SynthTest, ThePageAndTheDesktopSoundEveryRecipeAlike) {
    MR_NODE_OR_SKIP();
    const auto page = PagePrints(fs::path(MR_SOURCE_DIR) / "assets" / "sound" / "recipes.json");
    ASSERT_FALSE(page.is_null());

    Synth synth(SoundRecipesJson(), RATE);
    std::vector<std::string> names = synth.EffectNames();
    for (const auto& t : synth.TuneNames())
        names.push_back(t == "default" ? "background" : "background_" + t);
    std::map<std::string, SoundPrint> pagePrints, ours;
    for (const auto& n : names) {
        ASSERT_TRUE(page.contains(n)) << n << " rendered by the page";
        pagePrints[n] = PrintOf(page[n]);
        const bool effect = synth.HasEffect(n);
        ours[n] = Fingerprint(synth.RenderAlone(n, effect ? 3 : 4), RATE);
    }
    EXPECT_EQ(page.size(), names.size()) << "the page plays no sound the desktop does not";
    for (const auto& n : names) {
        const SoundPrint &a = ours[n], &b = pagePrints[n];
        SoundPrint samePitch = a;
        samePitch.pitch = b.pitch;
        EXPECT_LT(SoundDistance(samePitch, b), 1.2) << n << ": loudness over time and length";
        EXPECT_LT(std::fabs(std::log(a.pitch / b.pitch)), std::log(1.5))
            << n << ": pitch " << a.pitch << " here, " << b.pitch << " on the page";
        const double own = SoundDistance(a, b);
        for (const auto& m : names) {
            if (m == n || synth.HasEffect(m) != synth.HasEffect(n)) continue;
            EXPECT_LT(own, SoundDistance(a, pagePrints[m])) << n << " sounds more like the page's " << m;
        }
    }
}

// The sequencer's instruments are the recipes' own on both sides: every instrument an octave up,
// and each tune rises in the page's renders and the desktop's alike.
TEST(SynthTest, BothSynthesisersPlayTheTunesWithTheInstrumentsOfTheRecipes) {
    MR_NODE_OR_SKIP();
    auto higher = nlohmann::json::parse(SoundRecipesJson());
    ASSERT_TRUE(higher.contains("instruments"));
    for (auto& ins : higher["instruments"]) ins["transpose"] = ins.value("transpose", 0.0) + 12;
    const fs::path file =
        fs::temp_directory_path() / ("mr-recipes-higher-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << higher.dump();
    const auto pageHigher = PagePrints(file);
    fs::remove(file);
    const auto page = PagePrints(fs::path(MR_SOURCE_DIR) / "assets" / "sound" / "recipes.json");
    ASSERT_FALSE(page.is_null() || pageHigher.is_null());
    Synth synth(SoundRecipesJson(), RATE), synthHigher(higher.dump(), RATE);
    for (const auto& t : synth.TuneNames()) {
        const std::string clip = t == "default" ? "background" : "background_" + t;
        const SoundPrint ours = Fingerprint(synth.RenderAlone(clip, 4), RATE);
        const SoundPrint oursHigher = Fingerprint(synthHigher.RenderAlone(clip, 4), RATE);
        const SoundPrint theirs = PrintOf(page[clip]), theirsHigher = PrintOf(pageHigher[clip]);
        EXPECT_GT(oursHigher.pitch / ours.pitch, 1.3) << clip << " rises on the desktop";
        EXPECT_GT(theirsHigher.pitch / theirs.pitch, 1.3) << clip << " rises on the page";
        EXPECT_LT(std::fabs(std::log(oursHigher.pitch / theirsHigher.pitch)), std::log(1.5))
            << clip << ": pitch " << oursHigher.pitch << " here, " << theirsHigher.pitch << " on the page";
        if (std::getenv("MR_SOUND_READINGS"))
            std::printf("%-22s desktop x%.2f  page x%.2f\n", clip.c_str(), oursHigher.pitch / ours.pitch,
                        theirsHigher.pitch / theirs.pitch);
    }
}

TEST(SynthTest, AnEffectPlaysFromNowAndEndsAndAnUnknownOnePlaysNothing) {
    Synth synth(SoundRecipesJson(), RATE);
    EXPECT_FALSE(synth.PlayEffect("noSuchSound", 1));
    EXPECT_EQ(synth.ActiveVoices(), 0u);
    EXPECT_LT(Peak(Play(synth, 0.5), 0, RATE), 1e-6) << "silence while nothing plays";
    ASSERT_TRUE(synth.PlayEffect("coin", 1));
    const auto coin = Play(synth, 1.0);
    EXPECT_GT(Peak(coin, 0, RATE / 2), 0.05);
    EXPECT_EQ(synth.ActiveVoices(), 0u) << "the voices end with their envelopes";
    EXPECT_LT(Peak(coin, static_cast<size_t>(0.6 * RATE), coin.size()), 1e-3);
    // Quieter at a lower volume, nothing at none.
    ASSERT_TRUE(synth.PlayEffect("coin", 0.25f));
    EXPECT_LT(Peak(Play(synth, 0.5), 0, RATE), Peak(coin, 0, RATE / 2) * 0.5);
    EXPECT_TRUE(synth.PlayEffect("coin", 0));
    EXPECT_EQ(synth.ActiveVoices(), 0u);
}

TEST(SynthTest, MusicFadesInFollowsItsVolumeChangesTuneAndFadesOutWhenStopped) {
    Synth synth(SoundRecipesJson(), RATE);
    synth.PlayMusic("background_Jungle", 1);
    EXPECT_EQ(synth.Music(), "background_Jungle");
    const auto loud = Play(synth, 2.0);
    EXPECT_GT(Peak(loud, RATE, 2 * RATE), 0.05) << "the tune plays on";
    synth.PlayMusic("background_Jungle", 0.05f);  // the same clip again is a volume change
    Play(synth, 0.5);
    EXPECT_LT(Peak(Play(synth, 1.0), 0, RATE), Peak(loud, RATE, 2 * RATE) * 0.3);
    synth.SetMusicVolume(1);
    Play(synth, 0.5);
    EXPECT_GT(Peak(Play(synth, 1.0), 0, RATE), 0.05);
    // An unknown clip plays the default tune.
    synth.PlayMusic("background_Nowhere", 1);
    EXPECT_EQ(synth.Music(), "background_Nowhere");
    EXPECT_GT(Peak(Play(synth, 1.5), RATE / 2, RATE * 3 / 2), 0.05);
    synth.StopMusic();
    EXPECT_EQ(synth.Music(), "");
    Play(synth, 1.0);
    EXPECT_LT(Peak(Play(synth, 0.5), 0, RATE), 1e-4) << "silent after the fade";
    EXPECT_EQ(synth.ActiveVoices(), 0u);
}

TEST(SynthTest, MalformedRecipesAreRefused) {
    const std::string tune = R"("tunes": {"default": {"scale": [0], "mel": "0", "bas": "0", "drums": {}}})";
    for (const std::string& text :
         {std::string(), std::string("{}"), std::string(R"({"effects": {}, "drumKit": {}})"),
          std::string(R"({"effects": {}, "drumKit": {}, "tunes": {"Snow": {"bpm": 90}}})"),
          std::string(R"({"effects": {}, "drumKit": {}, "tunes": {}})"),
          R"({"effects": {}, "drumKit": {}, )" + tune + "}",
          R"({"effects": {}, "drumKit": {}, "instruments": [], )" + tune + "}",
          R"({"effects": {}, "drumKit": {}, "instruments": [{"name": "lead", "vol": 0.1}], )" + tune + "}"})
        EXPECT_ANY_THROW(Synth(text, RATE)) << text;
    Synth odd(R"({"effects": {"x": [{"kind": "chord"}]}, "drumKit": {},
                  "instruments": [{"line": "mel", "wave": "sine", "vol": 0.2, "dur": 0.2}], )" +
                  tune + "}",
              RATE);
    EXPECT_ANY_THROW(odd.PlayEffect("x", 1)) << "a voice of no known kind";
}

}  // namespace
}  // namespace mr::desktop
