#pragma once
#include <optional>

#include "ui/Widget.h"

namespace mr::ui {

// A clipped viewport over a taller (vertical) or wider (horizontal) content widget. A drag on the
// view or on anything inside it that does not keep its own drags moves the content; past either
// end it moves at half speed and springs back on release; a flick keeps moving and slows down.
//
// `Offset()` is how far the content is scrolled: 0 shows its start, positive values move it up
// (vertical) or left (horizontal). Runs on real time so it works while the game is paused.
class ScrollView : public Widget {
  public:
    enum class Direction { Vertical, Horizontal };

    ScrollView(SceneContext& ctx, std::string name = {}, Direction dir = Direction::Vertical);

    Direction direction;
    float springStrength = 13;  // spring-back speed
    float momentumDamping = 4;  // how fast a flick slows down (per second)

    // The content's parent: add rows here. Its size along the scroll direction is the scrolled
    // length; when left at 0 it is taken from its children's extent.
    Widget* Content() const { return content_; }
    float Offset() const { return offset_; }
    // Jumps to an offset (no clamping: the spring brings it back in range).
    void SetOffset(float offset);
    // The furthest in-range offset: content length minus viewport length, at least 0.
    float MaxOffset() const;
    // Moves towards an offset with a spring motion of the given strength.
    void SpringTo(float offset, float strength);
    bool Moving() const { return springTarget_.has_value() || velocity_ != 0; }

    bool ReceivesPointer() const override { return true; }
    void OnPress(const PointerInfo& p) override;
    void OnDrag(const PointerInfo& p) override;
    void OnRelease(const PointerInfo& p) override;
    void Update(float dt) override;

  private:
    float ContentLength() const;
    float ViewLength() const;
    void Apply();
    Widget* content_ = nullptr;
    float offset_ = 0;
    float velocity_ = 0;
    bool held_ = false;
    std::optional<float> springTarget_;
    float springPower_ = 13;
};

}  // namespace mr::ui

namespace mr {
template <>
inline constexpr uint32_t NodeKind<ui::ScrollView> = ui::kind::Widget | ui::kind::ScrollView;
}  // namespace mr
