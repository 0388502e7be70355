#pragma once
#include <string>
#include <utility>

#include "ui/Widget.h"

namespace mr {

class BoardContext;
class GiftBox;
class MergePlane;

// What stands on a place: a unit or a gift box. Each piece belongs to one board and keeps it, so
// it reaches the screen, the dialogs and the board's events without going through the manager.
// A place asks its occupant what it is (AsPlane, AsBox), so places need no knowledge of the kinds
// of pieces and sit below them.
class BoardPiece : public ui::Widget {
  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Widget>(this, key); }

    BoardPiece(SceneContext& ctx, BoardContext& board, std::string name)
        : ui::Widget(ctx, std::move(name)), board_(board) {}

    // This piece as a unit, if it is one.
    virtual MergePlane* AsPlane() { return nullptr; }
    // This piece as a gift box, if it is one.
    virtual GiftBox* AsBox() { return nullptr; }
    // Starts opening by itself, for a piece that does (units have nothing to open).
    virtual void StartAutoOpen() {}

    BoardContext& Board() const { return board_; }

  protected:
    BoardContext& board_;
};

}  // namespace mr
