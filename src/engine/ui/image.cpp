/*
 * Derives sizes from the picture itself: the native and preferred sizes from its pixels, and the
 * drawn part of the rectangle from its aspect.
 */
#include "engine/ui/image.h"

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetFillAmount(float value) { fillAmount_ = Mathf::Clamp01(value); }

float Image::preferredWidth() const { return sprite ? static_cast<float>(sprite->width) : 0; }
float Image::preferredHeight() const { return sprite ? static_cast<float>(sprite->height) : 0; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferredWidth());
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferredHeight());
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Rejecting zero sizes here keeps the divisions below valid.
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    // A rectangle wider than the picture limits by height: a 200 × 100 sprite in 300 × 100 gets
    // width 200, moved right by 50. Otherwise width limits: in 100 × 100 it gets height 50, moved
    // by 25.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    // The size covers only the selected part: a 256 pixel wide texture with uvRect width 0.5 gives
    // 128.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, static_cast<float>(texture->width()) * uvRect.width);
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, static_cast<float>(texture->height()) * uvRect.height);
}

}  // namespace engine
