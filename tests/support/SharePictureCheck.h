#pragma once
// What a test reads off a share picture: the texts of the buttons it must not show, and whether
// it holds the character's art.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/SharePicture.h"
#include "gfx/Art.h"
#include "gfx/Canvas.h"
#include "services/CaptureCam.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace mr::testing {

// The texts on every button under `root` (their captions and labels), whether shown or not.
inline void CollectButtonTexts(const Node& root, bool inButton, std::vector<std::string>& out) {
    for (const auto& child : root.Children()) {
        const Node* n = child.get();
        const bool button = inButton || As<const ui::Button>(n) != nullptr;
        if (const auto* label = As<const ui::Label>(n); label && button && !label->Text().empty())
            out.push_back(label->Text());
        CollectButtonTexts(*n, button, out);
    }
}
inline std::vector<std::string> ButtonTexts(const Node& root) {
    std::vector<std::string> out;
    CollectButtonTexts(root, false, out);
    return out;
}

// Whether `picture` draws the art of character `level` where the share picture puts it: its
// commands hold, in one run, the commands of that art drawn alone at that place.
inline bool ShowsCharacter(const gfx::Canvas& picture, int level) {
    gfx::Canvas alone;
    alone.KeepPictures(false);
    alone.BeginFrame();
    const size_t from = alone.Commands().size();
    gfx::Art::Draw(alone, gfx::Art::CharacterSprite(level), share::CHARACTER_X, share::CHARACTER_Y,
                   share::CHARACTER_SIZE, share::CHARACTER_SIZE, 1);
    const std::vector<float> art(alone.Commands().begin() + static_cast<long>(from), alone.Commands().end());
    const auto& all = picture.Commands();
    return art.size() > 16 && std::search(all.begin(), all.end(), art.begin(), art.end()) != all.end();
}

}  // namespace mr::testing
