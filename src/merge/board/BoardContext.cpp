/*
 * Tells whether a dialog covers the board, counting a board without dialogs as uncovered, and
 * holds back merge bursts while one does.
 */
#include "merge/board/BoardContext.h"

#include "merge/MergeParticle.h"
#include "merge/ParkingPlace.h"

namespace mr {

bool BoardContext::IsAnyBoardDialogOpen() const {
    const MergeDialogs* dialogs = Dialogs();
    return dialogs && dialogs->IsAnyBoardDialogOpen();
}

void BoardContext::StartMergeParticle(ParkingPlace& place, int level) const {
    if (!place.mergeParticle || IsAnyBoardDialogOpen()) return;
    place.mergeParticle->Play(level);
}

}  // namespace mr
