#pragma once
#include <array>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "gfx/ArtProgression.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;
class Random;

// The lucky wheel: six sectors drawn by weight when a spin starts; the wheel then speeds up, runs
// at full speed for at least keepTime seconds and slows down so that it comes to rest just past
// the drawn sector. Its motion is stepped once a frame, in degrees a frame. The wheel turns
// counterclockwise; its "up axis" is the direction its top points to.
class TheLuckyRoller : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    static constexpr int SECTOR_COUNT = gfx::WHEEL_SECTOR_COUNT;
    // The wheel stops when its up axis is this many degrees or fewer past the target.
    static constexpr float STOP_WINDOW = 2;
    // Up to this angle from the target the wheel keeps its full speed (90 degrees before it).
    static constexpr float SLOW_DOWN_ANGLE = 270;
    // Share of the speed kept each frame while slowing down.
    static constexpr float SLOW_DOWN_FACTOR = 0.97f;
    // The wheel's sound starts this long after the spin.
    static constexpr double WHEEL_SOUND_DELAY = 0.5;

    explicit TheLuckyRoller(GameContext& ctx);

    // Raised once when a spin has stopped: (sector index, by video).
    Event<int, bool> resultCallback;
    Vec3 targetDir{0, 1, 0};  // direction the up axis must reach
    bool isMoving = false;
    float speed = 0;  // degrees a frame
    float maxSpeed = 10;
    float minSpeed = 0.8f;
    float rotateTimer = 2;  // full-speed time left, seconds
    int moveState = 0;      // 0 still, 1 speeding up or at full speed, 2 slowing down
    int keepTime = 3;       // seconds of speeding up and full speed per spin
    int randIndex = 0;      // the drawn sector
    bool isRollByAds = false;
    std::array<int, SECTOR_COUNT> rewardAngles{0, 60, 120, 180, 240, 300};
    std::array<int, SECTOR_COUNT> rewardAngleRadio{120, 400, 130, 10, 180, 160};  // weights, out of 1000
    // The caption of each sector, in the language of the face last applied.
    std::array<std::string, SECTOR_COUNT> captions;

    // Starts a spin unless one is running.
    void StartMove(bool isByAds);
    bool IsRolling() const { return isMoving; }
    // How far the up axis is past the target, counterclockwise, 0 to 360 degrees.
    float getAngle() const;
    // The angle from dir1 to dir2 counterclockwise in the wheel's plane, 0 to 360 degrees.
    static float calAngle(const Vec3& dir1, const Vec3& dir2);
    // The direction `endAngle` degrees counterclockwise from straight up.
    static Vec3 calculateDir(float endAngle);
    // Stops the wheel and reports the result.
    void endMove();
    // The sector a draw `r` of 0 … 999 falls in by the weights; the weights sum to 1000.
    int SectorOf(int r) const;
    // Draws a sector by weight.
    int DrawSector(Random& random) const;

    // How far the wheel has turned, degrees counterclockwise.
    float Rotation() const { return rotation_; }
    // The up axis as it points now.
    Vec3 UpAxis() const { return calculateDir(rotation_); }

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    void Turn() { rotation_ = std::fmod(rotation_ + speed, 360.0f); }
    float rotation_ = 0;
};

}  // namespace mr
