/*
 * Draws the winning sector when a spin starts, then turns the wheel frame by frame until its up
 * axis has just passed that sector's angle. Update drives the states, and endMove reports the
 * sector drawn at the start, not one read from the final position.
 */
#include "screens/TheLuckyRoller.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "gfx/Art.h"

namespace mr {

namespace {
constexpr float PI = 3.14159265f;
}

TheLuckyRoller::TheLuckyRoller(GameContext& ctx) : ui::Widget(ctx, "luckyRoller"), ctx_(ctx) {
    size = {560, 560};
}

int TheLuckyRoller::SectorOf(int r) const {
    // Running sums are 120, 520, 650, 660, 840 and 1000: a draw of 119 gives sector 0, 120 gives
    // sector 1.
    int sum = 0;
    for (int i = 0; i < SECTOR_COUNT; ++i) {
        sum += rewardAngleRadio[static_cast<size_t>(i)];
        if (sum > r) return i;
    }
    return SECTOR_COUNT - 1;
}

int TheLuckyRoller::DrawSector(Random& random) const {
    return SectorOf(random.Below(1000));
}

void TheLuckyRoller::StartMove(bool isByAds) {
    if (isMoving) return;
    isRollByAds = isByAds;
    randIndex = DrawSector(ctx_.random);
    targetDir = calculateDir(static_cast<float>(rewardAngles[static_cast<size_t>(randIndex)]));
    rotateTimer = static_cast<float>(keepTime);
    isMoving = true;
    moveState = 1;
    DelayActoin(WHEEL_SOUND_DELAY, [this] { ctx_.Sound().PlaySound("gachaWheel"); });
}

float TheLuckyRoller::calAngle(const Vec3& a, const Vec3& b) {
    const float la = a.Length(), lb = b.Length();
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the cosine slightly past 1, where acos gives NaN.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 180 / PI;
    const float crossZ = a.x * b.y - a.y * b.x;
    // Equal directions give 360, not 0, so an exact hit stops one frame later.
    return crossZ > 0 ? angle : 360 - angle;
}

Vec3 TheLuckyRoller::calculateDir(float endAngle) {
    // Adding 90 makes 0 point straight up.
    const float t = (endAngle + 90) * PI / 180;
    return {std::cos(t), std::sin(t), 0};
}

float TheLuckyRoller::getAngle() const {
    return calAngle(targetDir, UpAxis());
}

void TheLuckyRoller::endMove() {
    moveState = 0;
    speed = 0;
    // Cleared before the callback, so a handler can start the next spin.
    isMoving = false;
    ctx_.Sound().PlaySound("gachaOK");
    resultCallback.Invoke(randIndex, isRollByAds);
}

void TheLuckyRoller::Update(float dt) {
    if (!isMoving) return;
    if (moveState == 1 && (rotateTimer > 0 || getAngle() < SLOW_DOWN_ANGLE)) {
        rotateTimer -= dt;
        if (speed < maxSpeed) speed += 1;
        Turn();
        return;
    }
    moveState = 2;
    // A fast wheel may step over the 2 degree window and go round again; at 0.8 or less a frame it
    // cannot.
    if (speed > minSpeed) speed *= SLOW_DOWN_FACTOR;
    if (getAngle() <= STOP_WINDOW) {
        endMove();
        return;
    }
    Turn();
}

void TheLuckyRoller::Draw(gfx::Canvas& c) {
    const float cx = size.x / 2, cy = size.y / 2;
    c.Save();
    // Counterclockwise on screen, where y grows downwards.
    c.Translate(cx, cy);
    c.Rotate(-rotation_ * PI / 180);
    c.Translate(-cx, -cy);
    gfx::Art::Draw(c, "gacha_wheel", 0, 0, size.x, size.y, 1, {}, &scene_.log);
    const float radius = gfx::WHEEL_CAPTION_RADIUS * size.x, font = size.x * 0.045f;
    for (int i = 0; i < SECTOR_COUNT; ++i) {
        const std::string& text = captions[static_cast<size_t>(i)];
        if (text.empty()) continue;
        c.Save();
        c.Translate(cx, cy);
        // Captions are turned clockwise, so turning the wheel 60 degrees counterclockwise brings
        // sector 1 to the top.
        c.Rotate(static_cast<float>(rewardAngles[static_cast<size_t>(i)]) * PI / 180);
        c.StrokeColor({60, 20, 10, 200});
        c.LineWidth(font * 0.22f);
        c.StrokeText(text, 0, -radius, font, gfx::TextAlign::Center, true, size.x * 0.3f);
        c.FillColor({255, 255, 255, 255});
        c.Text(text, 0, -radius, font, gfx::TextAlign::Center, true, size.x * 0.3f);
        c.Restore();
    }
    c.Restore();
}

}  // namespace mr
