#include "merge/board/BoardUnits.h"

#include "data/MergeDataManager.h"
#include "data/SaveKeys.h"
#include "game/GameContext.h"
#include "merge/GiftBox.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardContext.h"

namespace mr {

MergePlane* BoardUnits::SpawnAPlane(int level, ParkingPlace* place, bool scaleUp) {
    return MergePlane::Spawn(ctx_, board_, level, place, scaleUp);
}

GiftBox* BoardUnits::SpawnABox(int planeIndex, ParkingPlace* place) {
    return GiftBox::Spawn(ctx_, board_, GiftBoxType::PurchaseBox, planeIndex, place);
}
GiftBox* BoardUnits::SpawnABattleBox(int planeIndex, ParkingPlace* place) {
    return GiftBox::Spawn(ctx_, board_, GiftBoxType::BattleBox, planeIndex, place);
}
GiftBox* BoardUnits::SpawnAFreeBox(int planeIndex, ParkingPlace* place) {
    return GiftBox::Spawn(ctx_, board_, GiftBoxType::FreeBox, planeIndex, place);
}
GiftBox* BoardUnits::SpawnAdsBox(int planeIndex, ParkingPlace* place) {
    return GiftBox::Spawn(ctx_, board_, GiftBoxType::FlyBox, planeIndex, place);
}

int BoardUnits::GetEmptyPlaceNum() const {
    int n = 0;
    for (ParkingPlace* p : board_.Places()) n += p->IsEmpty();
    return n;
}

MergePlane* BoardUnits::FindPlane(uint64_t serial) const {
    return MergePlane::FindOnBoard(board_.Places(), serial);
}

SaveObject BoardUnits::CurrentBoard() const {
    SaveObject board;
    for (ParkingPlace* p : board_.Places()) {
        if (MergePlane* plane = p->GetPlane()) {
            // A save inside a merge's window holds the board as it will be: the merged unit, not
            // the one on its way out.
            if (plane->LeavingByMerge()) continue;
            board.listPlanes.push_back({plane->level, plane->parkingPlace
                                                          ? plane->parkingPlace->GetPlaceIndex()
                                                          : p->GetPlaceIndex()});
        } else if (GiftBox* box = p->GetBox())
            board.listBoxes.push_back(
                {box->planeIndex, static_cast<int>(box->giftBoxType),
                 box->parkPlace ? box->parkPlace->GetPlaceIndex() : p->GetPlaceIndex()});
    }
    return board;
}

void BoardUnits::SaveGame() {
    // Coins live on their own key and are saved whatever became of the board text.
    if (loadData) {
        ctx_.prefs.SetString(KEY_LIST_PLANES, BoardToJson(CurrentBoard()));
        ctx_.prefs.Flush();
    }
    ctx_.mergeData.SavePlayerCoin();
}

std::string BoardUnits::SetAsideBoardText(const std::string& text) {
    // The first free slot, or the one already holding this very text (a start after a start that
    // failed the same way must not fill the slots with copies).
    std::string key;
    for (int i = 1; i <= SET_ASIDE_SLOTS; ++i) {
        key = i == 1 ? std::string(KEY_SET_ASIDE) : std::string(KEY_SET_ASIDE) + "_" + std::to_string(i);
        const auto held = ctx_.prefs.GetRaw(key);
        if (!held || *held == text) break;
    }
    ctx_.prefs.SetString(key, text);
    ctx_.prefs.Flush();
    return key;
}

bool BoardUnits::LoadGame() {
    const std::string text = ctx_.prefs.GetString(KEY_LIST_PLANES, DEFAULT_BOARD_JSON);
    // A board holds at most a record per place: a text far past that length is not read at all.
    const size_t maxChars = SaveKeyRuleOf(KEY_LIST_PLANES)->maxChars;
    const bool tooLong = text.size() > maxChars;
    BoardReading reading = tooLong ? BoardReading{} : ReadBoardJson(text);
    std::vector<std::string>& problems = reading.problems;
    if (tooLong)
        problems.push_back(std::to_string(text.size()) + " characters, longer than any board (" +
                           std::to_string(maxChars) + ")");
    const MergeBoardScreen& screen = board_.Screen();
    // Of several records on one place the first stands; the others are reported, so the text goes
    // aside with them (a place holds one unit or box, and a second one would never be seen or saved).
    auto placeFor = [&](int index, const char* what, size_t i) -> ParkingPlace* {
        ParkingPlace* place = index >= 0 ? screen.GetPlace(index) : nullptr;
        if (!place)
            problems.push_back(std::string(what) + "[" + std::to_string(i) + "]: no place " +
                               std::to_string(index) + " on this board");
        else if (place->GetPlane() || place->GetBox()) {
            problems.push_back(std::string(what) + "[" + std::to_string(i) + "]: place " +
                               std::to_string(index) + " already holds a unit or box");
            return nullptr;
        }
        return place;
    };
    for (size_t i = 0; i < reading.board.listPlanes.size(); ++i) {
        const PlaneObject& p = reading.board.listPlanes[i];
        if (p.level < 1 || p.level > MergePlane::PLANE_TEMPLATE_COUNT) {
            problems.push_back("listPlanes[" + std::to_string(i) + "]: no unit of level " +
                               std::to_string(p.level));
            continue;
        }
        if (ParkingPlace* place = placeFor(p.parkingIndex, "listPlanes", i))
            SpawnAPlane(p.level, place, false);
    }
    for (size_t i = 0; i < reading.board.listBoxes.size(); ++i) {
        const BoxObject& b = reading.board.listBoxes[i];
        // A box must open into a unit that exists; finding out only when it opens would lose it.
        if (b.boxType < 0 || b.boxType > 3 || b.planeLevel < 1 ||
            b.planeLevel > MergePlane::PLANE_TEMPLATE_COUNT) {
            problems.push_back("listBoxes[" + std::to_string(i) + "]: no box of kind " +
                               std::to_string(b.boxType) + " holding level " + std::to_string(b.planeLevel));
            continue;
        }
        ParkingPlace* place = placeFor(b.parkingIndex, "listBoxes", i);
        if (!place) continue;
        switch (static_cast<GiftBoxType>(b.boxType)) {
            case GiftBoxType::FreeBox:
                SpawnAFreeBox(b.planeLevel, place);
                break;
            case GiftBoxType::PurchaseBox:
                SpawnABox(b.planeLevel, place);
                break;
            case GiftBoxType::FlyBox:
                SpawnAdsBox(b.planeLevel, place);
                ctx_.mergeData.IS_AIR_DROP_EFFECT = true;
                break;
            case GiftBoxType::BattleBox:
                SpawnABattleBox(b.planeLevel, place);
                break;
        }
    }
    // From here on the board saves as usual, so whatever could not be restored would be lost
    // with the next save: the whole stored text goes aside first, where nothing overwrites it.
    loadData = true;
    if (problems.empty()) return true;
    std::string why = problems.front();
    if (problems.size() > 1) why += " and " + std::to_string(problems.size() - 1) + " more";
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        ctx_.log.Warn("board save is empty; starting from an empty board");
        return false;
    }
    if (tooLong) {
        // Kept aside it would be copied with every save for good; nothing the game wrote is in it.
        ctx_.log.Warn("board save not restored (" + why + "); it is not kept");
        return false;
    }
    const std::string key = SetAsideBoardText(text);
    ctx_.log.Warn("board save not fully restored (" + why + "); the stored text is kept under " + key);
    return false;
}

}  // namespace mr
