/*
 * Takes a by-value snapshot of one widget: common state first, then whatever its concrete class
 * adds. Later changes to the widget don't reach the copy.
 */
#include "ui/WidgetView.h"

#include "engine/Cast.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/Widget.h"

namespace mr::ui {

WidgetView WidgetView::Of(const Widget* w) {
    WidgetView v;
    if (!w) return v;
    v.present = true;
    v.active = w->ActiveSelf();
    v.visible = w->Visible();
    v.rect = w->ScreenRect();
    v.screenPosition = w->ScreenPosition();
    v.localPosition = {w->localPosition.x, w->localPosition.y};
    v.localScale = {w->localScale.x, w->localScale.y};
    v.size = w->size;
    v.name = w->name;
    // The widget's own alpha, without its parents': 1 under a parent at 0.5 still reads 1, where
    // EffectiveAlpha() gives 0.5.
    v.alpha = w->alpha;
    v.feedbackScale = w->feedbackScale;
    v.interactable = w->interactable;
    // Separate tests, not an else chain, so a widget matching several classes fills each one's
    // fields.
    if (const auto* l = As<const Label>(w)) {
        v.text = l->Text();
        v.key = l->Key();
        v.fontSize = l->fontSize;
        v.bold = l->bold;
    }
    if (const auto* s = As<const Sprite>(w)) {
        v.spriteName = s->spriteName;
        v.tint = s->tint;
    }
    if (const auto* b = As<const Button>(w)) {
        v.face = b->face;
        v.handler = b->handler;
    }
    // 0 can mean an empty bar or no bar.
    if (const auto* p = As<const ProgressBar>(w)) v.value = p->value;
    return v;
}

}  // namespace mr::ui
