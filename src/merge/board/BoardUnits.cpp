#include "merge/board/BoardUnits.h"

#include "data/MergeDataManager.h"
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
        if (MergePlane* plane = p->GetPlane())
            board.listPlanes.push_back({plane->level, plane->parkingPlace
                                                          ? plane->parkingPlace->GetPlaceIndex()
                                                          : p->GetPlaceIndex()});
        else if (GiftBox* box = p->GetBox())
            board.listBoxes.push_back(
                {box->planeIndex, static_cast<int>(box->giftBoxType),
                 box->parkPlace ? box->parkPlace->GetPlaceIndex() : p->GetPlaceIndex()});
    }
    return board;
}

void BoardUnits::SaveGame() {
    if (!loadData) return;
    ctx_.prefs.SetString(KEY_LIST_PLANES, BoardToJson(CurrentBoard()));
    ctx_.prefs.Flush();
    ctx_.mergeData.SavePlayerCoin();
}

bool BoardUnits::LoadGame() {
    const std::string text = ctx_.prefs.GetString(KEY_LIST_PLANES, DEFAULT_BOARD_JSON);
    std::string error;
    const auto board = ParseBoardJson(text, error);
    auto fail = [&](const std::string& why) {
        // Keep the stored text: a later save in this scene would replace the player's board with
        // whatever part of it was restored.
        ctx_.log.Warn("board save not restored (" + why + "); it will not be overwritten");
        return false;
    };
    if (!board) return fail(error);
    const MergeBoardScreen& screen = board_.Screen();
    for (const PlaneObject& p : board->listPlanes) {
        if (p.parkingIndex < 0) return fail("negative place index " + std::to_string(p.parkingIndex));
        if (p.level < 1 || p.level > MergePlane::PLANE_TEMPLATE_COUNT)
            return fail("no unit of level " + std::to_string(p.level));
        if (ParkingPlace* place = screen.GetPlace(p.parkingIndex)) SpawnAPlane(p.level, place, false);
    }
    for (const BoxObject& b : board->listBoxes) {
        if (b.parkingIndex < 0) return fail("negative place index " + std::to_string(b.parkingIndex));
        ParkingPlace* place = screen.GetPlace(b.parkingIndex);
        if (!place) continue;
        if (b.boxType < 0 || b.boxType > 3) continue;  // a kind this game does not know
        // A box must open into a unit that exists; finding out only when it opens would lose it.
        if (b.planeLevel < 1 || b.planeLevel > MergePlane::PLANE_TEMPLATE_COUNT)
            return fail("box of unit level " + std::to_string(b.planeLevel));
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
    loadData = true;
    return true;
}

}  // namespace mr
