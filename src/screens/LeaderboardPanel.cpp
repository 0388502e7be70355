/*
 * Builds the leaderboard screen once in the constructor and afterwards only rewrites texts and
 * switches widgets on or off. The player's own bests and achievements are read from the social
 * facade by Refresh, while the world board is pushed in through ShowWorld and kept in `world_`.
 * Each Open method brings achievements up to date, picks a tab, refreshes and then shows the
 * panel; while it is open, the facade's change event triggers further refreshes. Changing tabs
 * loads nothing, because the hidden groups are filled along with the visible one. Sharing runs
 * asynchronously and is limited to one request at a time.
 */
#include "screens/LeaderboardPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/LevelDataManager.h"
#include "engine/Clock.h"
#include "game/ScreenHost.h"
#include "game/SharePicture.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr gfx::Color INK = gfx::Color::Hex(0x1F2A5C);
constexpr gfx::Color SOFT_INK = gfx::Color::Hex(0x5A6390);
constexpr gfx::Color OUTLINE = gfx::Color::Hex(0x2A1250);
constexpr float FRAME_W = 660, FRAME_H = 1160;
constexpr float CARD_W = 580;
// Top of the first card under the tabs, and the achievement rows.
constexpr float CONTENT_TOP = 215, ACHIEVEMENT_STEP = 74;
constexpr ui::Vec2 TOP{0.5f, 0};
constexpr ui::Vec2 LEFT_MIDDLE{0, 0.5f}, RIGHT_MIDDLE{1, 0.5f};

// Picks the sentence for an achievement by what it measures; Refresh puts the target into its XXX
// placeholder. A measure without a case here would end up with the empty key.
const char* MeasureKey(SocialGameCenter::Measure m) {
    switch (m) {
        case SocialGameCenter::Measure::UnitLevel:
            return "LABEL_Achievement_UnitLevel";
        case SocialGameCenter::Measure::LevelsWon:
            return "LABEL_Achievement_LevelsWon";
        case SocialGameCenter::Measure::EndlessBest:
            return "LABEL_Achievement_EndlessBest";
        case SocialGameCenter::Measure::BattleRank:
            return "LABEL_Achievement_BattleRank";
    }
    return "";
}

// The localisation key of a Battle rank's name (1 to 21).
std::string RankKey(int64_t rank) {
    const auto& names = LevelDataManager::Battle_Player_Level;
    // Ranks count from 1 and the table from 0. Clamping comes first, so rank 0 gives index 0, and
    // a rank of 30 in a table of 21 names gives index 20. The table must hold at least one name,
    // or the clamp would have no valid range.
    const auto i = std::clamp<int64_t>(rank, 1, static_cast<int64_t>(names.size())) - 1;
    return names[static_cast<size_t>(i)];
}

// The offset decides which calendar day a moment falls on, so a score made near midnight gets the
// player's local date. The parts are padded with zeros to keep a fixed width, for example
// 2024-03-07.
std::string DateText(int64_t ms, int offsetMinutes) {
    const CivilDate d = ToCivil(ms, offsetMinutes).date;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}
}  // namespace

LeaderboardPanel::LeaderboardPanel(GameContext& ctx, SocialGameCenter& social)
    : ui::Panel(ctx, "LeaderboardPanel"), ctx_(ctx), social_(social) {
    depth = 150;  // over the board and its dialogs, under the settings
    dim = true;
    openTween = true;

    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {FRAME_W, FRAME_H}});
    // Everything built through `in` is a child of the frame, so its positions count from the
    // frame's edges and not from the screen's.
    const ui::UiBuild in = b.In(frame);
    in.AddKeyLabel("title", "LABEL_Leaderboard_Title",
                   {.at = {0, 50}, .size = {FRAME_W - 220, 80}, .anchor = TOP},
                   {.fontSize = 50, .outlineWidth = 4, .outlineColor = OUTLINE});
    auto& close = in.AddButton("ButtonCloseLeaderboard", [this] { ButtonCloseLeaderboard(); },
                               {.at = {-30, 30}, .size = {96, 96}, .anchor = {1, 0}},
                               {.face = "", .clickSound = SoundManager::BUTTON_CLICK});
    close.AddIcon("icon_close", 96, 96);

    const ui::ButtonStyle tab{.face = "btn_purple", .fontSize = 30, .clickSound = SoundManager::BUTTON_CLICK};
    // With two tabs the centres are 280 apart and each is 270 wide, which leaves a gap of 10.
    // ShowWorld replaces this layout when a third tab is needed.
    scoresTab_ = &in.AddButton(
        "ButtonTabScores", [this] { ButtonTabScores(); },
        {.at = {-140, 160}, .size = {270, 80}, .anchor = TOP}, tab);
    scoresTab_->AddCaption("LABEL_Leaderboard_Scores", 30);
    achievementsTab_ = &in.AddButton(
        "ButtonTabAchievements", [this] { ButtonTabAchievements(); },
        {.at = {140, 160}, .size = {270, 80}, .anchor = TOP}, tab);
    achievementsTab_->AddCaption("LABEL_Leaderboard_Achievements", 30);
    // Only with a world board: then the three tabs share the row.
    worldTab_ = &in.AddButton(
        "ButtonTabWorld", [this] { ButtonTabWorld(); }, {.at = {200, 160}, .size = {190, 80}, .anchor = TOP},
        tab);
    worldTab_->AddCaption("LABEL_Leaderboard_World", 30);
    // Its place overlaps the wide achievements tab: 105 to 295 right of the centre against 5 to
    // 275. It must stay hidden until ShowWorld has narrowed the other two.
    worldTab_->SetActive(false);

    // --- the boards
    scoresGroup_ = &in.AddGroup("scores", {.size = {FRAME_W, FRAME_H}});
    const ui::UiBuild scores = in.In(*scoresGroup_);
    // Builds one card with a caption on the left and returns the value label on the right, which
    // Refresh fills later. The label is named after the card, so "level" gives "levelBest".
    const auto addBest = [&](const char* name, const char* key, float y) -> ui::Label* {
        auto& card = scores.AddSprite(name, "prog_card",
                                      {.at = {0, y}, .size = {CARD_W, 110}, .anchor = TOP, .pivot = TOP});
        const ui::UiBuild c = scores.In(card);
        c.AddKeyLabel("caption", key,
                      {.at = {30, 0}, .size = {260, 60}, .anchor = LEFT_MIDDLE, .pivot = LEFT_MIDDLE},
                      {.fontSize = 32, .color = SOFT_INK, .align = gfx::TextAlign::Left});
        return &c.AddLabel(std::string(name) + "Best",
                           {.at = {-30, 0}, .size = {280, 70}, .anchor = RIGHT_MIDDLE, .pivot = RIGHT_MIDDLE},
                           {.fontSize = 38, .color = INK, .align = gfx::TextAlign::Right});
    };
    levelBest_ = addBest("level", "LABEL_Leaderboard_Level", CONTENT_TOP);
    // Cards are 110 high and start 130 apart, leaving 20 between them; the Endless card keeps the
    // same gap by starting at 260.
    battleBest_ = addBest("battle", "LABEL_Leaderboard_Battle", CONTENT_TOP + 130);

    auto& endless =
        scores.AddSprite("endless", "prog_card",
                         {.at = {0, CONTENT_TOP + 260}, .size = {CARD_W, 440}, .anchor = TOP, .pivot = TOP});
    const ui::UiBuild e = scores.In(endless);
    e.AddKeyLabel("caption", "LABEL_Leaderboard_Endless",
                  {.at = {0, 24}, .size = {CARD_W - 60, 56}, .anchor = TOP, .pivot = TOP},
                  {.fontSize = 34, .color = SOFT_INK});
    // Lies in the same card as the rows and is shown only while there are no scores, when all the
    // rows are blank.
    noEndless_ =
        &e.AddKeyLabel("noEndless", "LABEL_Leaderboard_NoEndless", {.at = {0, 30}, .size = {CARD_W - 60, 60}},
                       {.fontSize = 30, .color = SOFT_INK});
    // The last of the five rows starts at 100 + 4 * 64 = 356 and ends at 412, inside the card's
    // height of 440. More rows need a taller card.
    for (int i = 0; i < ENDLESS_ROWS; ++i) {
        const float y = 100 + i * 64.0f;
        endlessRanks_.push_back(
            &e.AddLabel("endlessRank" + std::to_string(i),
                        {.at = {40, y}, .size = {60, 56}, .anchor = {0, 0}, .pivot = {0, 0}},
                        {.fontSize = 32, .color = SOFT_INK, .align = gfx::TextAlign::Left}));
        // This number is fixed by the row's position and is written only once; Refresh just hides
        // it when the row has no score.
        endlessRanks_.back()->SetText(std::to_string(i + 1) + ".");
        endlessScores_.push_back(
            &e.AddLabel("endlessScore" + std::to_string(i),
                        {.at = {110, y}, .size = {200, 56}, .anchor = {0, 0}, .pivot = {0, 0}},
                        {.fontSize = 36, .color = INK, .align = gfx::TextAlign::Left}));
        endlessDates_.push_back(
            &e.AddLabel("endlessDate" + std::to_string(i),
                        {.at = {-40, y}, .size = {220, 56}, .anchor = {1, 0}, .pivot = {1, 0}},
                        {.fontSize = 28, .color = SOFT_INK, .align = gfx::TextAlign::Right, .bold = false}));
    }

    // --- the world board
    worldGroup_ = &in.AddGroup("world", {.size = {FRAME_W, FRAME_H}});
    const ui::UiBuild w = in.In(*worldGroup_);
    auto& worldCard =
        w.AddSprite("worldCard", "prog_card",
                    {.at = {0, CONTENT_TOP}, .size = {CARD_W, 700}, .anchor = TOP, .pivot = TOP});
    const ui::UiBuild wc = w.In(worldCard);
    wc.AddKeyLabel("caption", "LABEL_Leaderboard_Endless",
                   {.at = {0, 24}, .size = {CARD_W - 60, 56}, .anchor = TOP, .pivot = TOP},
                   {.fontSize = 34, .color = SOFT_INK});
    noWorld_ =
        &wc.AddKeyLabel("noWorld", "LABEL_Leaderboard_NoEndless", {.at = {0, -40}, .size = {CARD_W - 60, 60}},
                        {.fontSize = 30, .color = SOFT_INK});
    // The eighth row ends at 96 + 7 * 64 + 56 = 600, and the player's own place below it begins at
    // 700 - 30 - 60 = 610. Raising WORLD_ROWS means making the card taller as well.
    for (int i = 0; i < WORLD_ROWS; ++i) {
        const float y = 96 + i * 64.0f;
        // Left without text here, unlike the Endless ranks, because each world row brings its own
        // rank with the board.
        worldRanks_.push_back(
            &wc.AddLabel("worldRank" + std::to_string(i),
                         {.at = {30, y}, .size = {80, 56}, .anchor = {0, 0}, .pivot = {0, 0}},
                         {.fontSize = 30, .color = SOFT_INK, .align = gfx::TextAlign::Left}));
        worldNames_.push_back(
            &wc.AddLabel("worldName" + std::to_string(i),
                         {.at = {110, y}, .size = {280, 56}, .anchor = {0, 0}, .pivot = {0, 0}},
                         {.fontSize = 30, .color = INK, .align = gfx::TextAlign::Left}));
        worldScores_.push_back(
            &wc.AddLabel("worldScore" + std::to_string(i),
                         {.at = {-30, y}, .size = {150, 56}, .anchor = {1, 0}, .pivot = {1, 0}},
                         {.fontSize = 32, .color = INK, .align = gfx::TextAlign::Right}));
    }
    worldPlace_ = &wc.AddLabel(
        "worldPlace", {.at = {0, -30}, .size = {CARD_W - 60, 60}, .anchor = {0.5f, 1}, .pivot = {0.5f, 1}},
        {.fontSize = 32, .color = INK});

    // --- the achievements
    achievementsGroup_ = &in.AddGroup("achievements", {.size = {FRAME_W, FRAME_H}});
    const ui::UiBuild a = in.In(*achievementsGroup_);
    const auto& list = SocialGameCenter::Achievements();
    // One row per achievement, in list order. Refresh and Shown find a row's widgets by the same
    // index, so all three loops must go through the same list.
    for (size_t i = 0; i < list.size(); ++i) {
        // The step of 74 includes a gap of 8, so a row is 66 high. The tenth row would start at
        // 215 + 9 * 74 = 881.
        auto& row = a.AddSprite(list[i].id, "prog_card",
                                {.at = {0, CONTENT_TOP + static_cast<float>(i) * ACHIEVEMENT_STEP},
                                 .size = {CARD_W, ACHIEVEMENT_STEP - 8},
                                 .anchor = TOP,
                                 .pivot = TOP});
        const ui::UiBuild r = a.In(row);
        AchievementWidgets w{};
        w.medal = &r.AddSprite(
            "medal", "medal", {.at = {20, 0}, .size = {54, 54}, .anchor = LEFT_MIDDLE, .pivot = LEFT_MIDDLE});
        w.title = &r.AddLabel(
            "title", {.at = {88, -12}, .size = {300, 36}, .anchor = LEFT_MIDDLE, .pivot = LEFT_MIDDLE},
            {.fontSize = 26, .color = INK, .align = gfx::TextAlign::Left});
        w.bar = row.Add<ui::ProgressBar>(ctx_, "progress");
        ui::UiBuild::Place(*w.bar,
                           {.at = {88, 16}, .size = {300, 16}, .anchor = LEFT_MIDDLE, .pivot = LEFT_MIDDLE});
        w.percent = &r.AddLabel(
            "percent", {.at = {-24, 0}, .size = {150, 44}, .anchor = RIGHT_MIDDLE, .pivot = RIGHT_MIDDLE},
            {.fontSize = 28, .color = INK, .align = gfx::TextAlign::Right});
        achievementRows_.push_back(w);
    }

    auto& share =
        in.AddButton("ButtonShare", [this] { ButtonShare(); },
                     {.at = {0, -40}, .size = {320, 100}, .anchor = {0.5f, 1}, .pivot = {0.5f, 1}},
                     {.face = "btn_blue", .fontSize = 36, .clickSound = SoundManager::BUTTON_CLICK});
    ui::UiBuild(share).AddSprite("icon", "icon_share", {.at = {-100, 0}, .size = {60, 60}});
    ui::UiBuild(share).AddKeyLabel("caption", "LABEL_Share", {.at = {30, 0}, .size = {190, 60}},
                                   {.fontSize = 36});

    // Changes that arrive while the panel is hidden are skipped. Nothing is lost, because both
    // Open methods refresh before showing.
    Listen(social_.onChanged, [this] {
        if (IsShown()) Refresh();
    });
    shareToast = Add<ui::Toast>(ctx, "shareToast");
    // The toast is a child of the panel and not of the frame, so these coordinates are the panel's
    // own.
    ui::UiBuild::Place(*shareToast,
                       {.at = {360, 1000}, .size = shareToast->size, .anchor = {0, 0}, .depth = 40});
    shareToast->SetActive(false);
    // From here on the facade can open this screen, so the registration comes after all widgets
    // exist. The destructor takes it back.
    social_.view = this;
    ShowTab(Tab::Scores);
    SetActive(false);
}

LeaderboardPanel::~LeaderboardPanel() {
    // Another view may have registered in the meantime; clearing the pointer without this check
    // would cut that one off.
    if (social_.view == this) social_.view = nullptr;
}

void LeaderboardPanel::OpenLeaderboards() {
    // The achievements the stores show now are the ones listed.
    social_.CatchUpAchievements();
    // The screen starts on the scores every time, whichever tab was left open. Refresh must run
    // before Show, since the labels may be out of date after changes that came while the panel was
    // hidden.
    ShowTab(Tab::Scores);
    Refresh();
    Show();
}

void LeaderboardPanel::OpenAchievements() {
    // Catching up comes before Refresh, so that the rows are filled from the state it leaves
    // behind.
    social_.CatchUpAchievements();
    ShowTab(Tab::Achievements);
    Refresh();
    Show();
}

void LeaderboardPanel::ButtonTabScores() {
    ShowTab(Tab::Scores);
}

void LeaderboardPanel::ButtonTabAchievements() {
    ShowTab(Tab::Achievements);
}

void LeaderboardPanel::ButtonTabWorld() {
    // Hiding the tab does not stop a direct call to this public method; without a board it would
    // open an empty group.
    if (world_) ShowTab(Tab::World);
}

// Takes over a newly fetched board and rewrites every row at once. It does not change the tab, so
// a board that arrives while the player reads another one does not interrupt.
void LeaderboardPanel::ShowWorld(WorldBoard board) {
    // This test has to come before `world_` is assigned below, as the empty value is what marks
    // the first board. Later boards find the tabs already moved.
    if (!world_) {
        // The first board: the row of tabs makes room for a third.
        ui::UiBuild::Place(*scoresTab_, {.at = {-200, 160}, .size = {190, 80}, .anchor = TOP});
        ui::UiBuild::Place(*achievementsTab_, {.at = {0, 160}, .size = {190, 80}, .anchor = TOP});
        worldTab_->SetActive(true);
    }
    // Only longer boards are cut: 20 rows become the first 8, while 3 rows stay 3. The best
    // entries come first, so the cut drops the lowest ones.
    if (board.top.size() > static_cast<size_t>(WORLD_ROWS)) board.top.resize(WORLD_ROWS);
    world_ = std::move(board);
    noWorld_->SetActive(world_->top.empty());
    for (size_t i = 0; i < worldNames_.size(); ++i) {
        // Rows past the end of the board are blanked, so a shorter board leaves no names behind
        // from the one before.
        const bool has = i < world_->top.size();
        worldRanks_[i]->SetText(has ? std::to_string(world_->top[i].rank) + "." : "");
        worldNames_[i]->SetText(has ? world_->top[i].name : "");
        worldScores_[i]->SetText(has ? std::to_string(world_->top[i].score) : "");
    }
    // The player's own place is separate from the top rows, so someone ranked 250th still sees it.
    // Without a score the line is emptied, which also removes an earlier place.
    if (world_->mine)
        worldPlace_->SetKey("LABEL_Leaderboard_WorldPlace", {{"XXX", std::to_string(world_->mine->rank)}});
    else
        worldPlace_->SetText("");
}

void LeaderboardPanel::ButtonCloseLeaderboard() {
    Hide();
}

void LeaderboardPanel::ButtonShare() {
    // A second press while a picture is being made is ignored, so two requests can't overlap.
    if (sharing_) return;
    // Set before the request and not after it: if the callback ran at once, a later assignment
    // would leave the flag set and block every further share.
    sharing_ = true;
    // A picture made for sharing the player's bests, not this screen with its buttons.
    ctx_.Host().SharePicture(ShareStory::OfBests(ctx_), [this](ShareOutcome outcome, const gfx::Canvas&) {
        // Cleared for every outcome, so the player can try again after a share that did not
        // succeed. Outcomes whose toast key is empty end without a message.
        sharing_ = false;
        lastShare = outcome;
        if (const std::string key = share::OutcomeToastKey(outcome); !key.empty()) shareToast->ShowKey(key);
    });
}

// Exactly one group is active afterwards. The contents are left alone, as Refresh and ShowWorld
// fill the hidden groups too.
void LeaderboardPanel::ShowTab(Tab tab) {
    scoresGroup_->SetActive(tab == Tab::Scores);
    achievementsGroup_->SetActive(tab == Tab::Achievements);
    worldGroup_->SetActive(tab == Tab::World);
    // The tab on show is lit; the others wait in grey.
    scoresTab_->face = tab == Tab::Scores ? "btn_purple" : "btn_grey";
    achievementsTab_->face = tab == Tab::Achievements ? "btn_purple" : "btn_grey";
    worldTab_->face = tab == Tab::World ? "btn_purple" : "btn_grey";
}

// Rewrites the player's bests and all achievements, whichever tab is on show. The world board is
// not touched; only ShowWorld changes it.
void LeaderboardPanel::Refresh() {
    const auto level = social_.Best(social_.LevelBoard());
    // A missing best is shown as a dash, which keeps it apart from a real value of 0.
    if (level)
        levelBest_->SetKey("LABEL_Leaderboard_LevelValue", {{"XXX", std::to_string(*level)}});
    else
        levelBest_->SetText("-");
    const auto rank = social_.Best(social_.BattleBoard());
    // The stored rank is a number, but the card shows the localised name of that rank.
    if (rank)
        battleBest_->SetKey(RankKey(*rank));
    else
        battleBest_->SetText("-");

    const auto endless = social_.Scores(social_.EndlessBoard());
    noEndless_->SetActive(endless.empty());
    // The loop runs over the labels and not the scores, so surplus scores are ignored and unused
    // rows are blanked.
    for (size_t i = 0; i < endlessScores_.size(); ++i) {
        const bool has = i < endless.size();
        endlessScores_[i]->SetText(has ? std::to_string(endless[i].score) : "");
        // A score without a positive time stamp keeps its place in the list but shows no date.
        endlessDates_[i]->SetText(
            has && endless[i].atMs > 0 ? DateText(endless[i].atMs, ctx_.UtcOffsetMinutes()) : "");
        // A rank number beside an empty row would only say how short the list is.
        endlessRanks_[i]->SetActive(has);
    }

    const auto& list = SocialGameCenter::Achievements();
    for (size_t i = 0; i < list.size(); ++i) {
        const AchievementWidgets& w = achievementRows_[i];
        // A Battle target is named by its rank, since the bare number would tell the player
        // little. Other targets are inserted as plain numbers.
        const std::string target = list[i].measure == SocialGameCenter::Measure::BattleRank
                                       ? ctx_.loc.Get(RankKey(list[i].target))
                                       : std::to_string(list[i].target);
        w.title->SetKey(MeasureKey(list[i].measure), {{"XXX", target}});
        // Progress is a percentage, whereas the bar takes a fraction: 40 fills it to 0.4 and reads
        // "40%".
        const double progress = social_.Progress(list[i].id);
        const bool done = progress >= 100;
        w.bar->SetValue(static_cast<float>(progress / 100));
        w.medal->grey = !done;
        if (done)
            w.percent->SetKey("LABEL_Achievement_Done");
        else
            w.percent->SetText(std::to_string(static_cast<int>(std::floor(progress))) + "%");
    }
}

// Reads the widgets and not the facade, so the result is what was last written to the screen, even
// if newer scores exist. When both tab flags are false, the achievements are on show.
LeaderboardPanel::View LeaderboardPanel::Shown() const {
    View v;
    v.scoresTab = scoresGroup_->ActiveSelf();
    v.worldTab = worldGroup_->ActiveSelf();
    // Unused rows hold empty text, so skipping those returns just the filled ones, in board order.
    for (size_t i = 0; i < worldNames_.size(); ++i)
        if (!worldNames_[i]->Text().empty())
            v.world.push_back(worldRanks_[i]->Text() + " " + worldNames_[i]->Text() + " " +
                              worldScores_[i]->Text());
    v.worldPlace = worldPlace_->Text();
    v.level = levelBest_->Text();
    v.battle = battleBest_->Text();
    for (const ui::Label* l : endlessScores_)
        if (!l->Text().empty()) v.endless.push_back(l->Text());
    const auto& list = SocialGameCenter::Achievements();
    for (size_t i = 0; i < list.size(); ++i) {
        const AchievementWidgets& w = achievementRows_[i];
        // The medal is grey until the achievement is done, so its colour serves as the done flag.
        v.achievements.push_back({list[i].id, w.title->Text(), w.percent->Text(), !w.medal->grey});
    }
    return v;
}

}  // namespace mr
