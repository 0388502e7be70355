#pragma once
#include <functional>
#include <string>

#include "ui/UiBuild.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
}

// A one-button banner over the board, in the gap between the board's screen buttons and its
// places, wherever the layout puts them. It shows only while the board is what the player sees:
// never during a run, over a dialog or another screen, so it never interrupts anything.
class BoardBanner : public ui::Widget {
  public:
    static constexpr int DEPTH = 60;  // over the merge screen, which lies at 0 beside it

    void Update(float dt) override;

    // Whether the banner may show now.
    virtual bool Wanted() const = 0;

  protected:
    BoardBanner(GameContext& ctx, std::string name, ui::Vec2 size, std::string handler,
                std::function<void()> onClick, const ui::ButtonStyle& style);

    // The board is the game's only open screen, between runs.
    bool BoardAlone() const;

    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;
    ui::Button* button_ = nullptr;
};

}  // namespace mr
