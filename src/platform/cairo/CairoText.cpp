// Text as a browser's canvas sets it: the page's font list through Pango and fontconfig, squeezed
// into its width, with the first font's em box for "middle" and the browser's own thickening where
// fontconfig fakes a bold.
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>

#include "platform/cairo/CairoRun.h"

namespace mr {

using namespace cairo_detail;

void CairoRenderer::Run::Text(const float* a, bool stroke) {
    const int off = static_cast<int>(a[0]), len = static_cast<int>(a[1]);
    if (off < 0 || len <= 0 || static_cast<size_t>(off) + len > texts_.size() || singular_) return;
    const double size = std::max(1.0, std::round(static_cast<double>(a[4]) * 10) / 10);
    const bool bold = a[6] != 0;
    const int align = static_cast<int>(a[5]);
    const double maxWidth = a[7];

    const Face& face = r_.FaceOf(bold);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family_static(desc, FONT_FAMILIES);
    pango_font_description_set_weight(desc, bold && !face.fakeBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_MEDIUM);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    // Thickened by an outline of this width, a little less of the size as it grows (the
    // browser's own amounts: 1/24 of 9 pixels, 1/32 from 36 on).
    const double thicken = face.fakeBold
                               ? size * (size <= 9    ? 1.0 / 24
                                         : size >= 36 ? 1.0 / 32
                                                      : 1.0 / 24 + (size - 9) / 27 * (1.0 / 32 - 1.0 / 24))
                               : 0;
    // Laid out unhinted in the text's own space, as a browser's canvas measures it.
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    pango_cairo_update_context(cr_, r_.pango_);
    cairo_restore(cr_);
    PangoLayout* layout = r_.layout_;
    pango_layout_context_changed(layout);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, texts_.data() + off, len);
    pango_font_description_free(desc);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = logical.width / double(PANGO_SCALE);
    const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    PangoRectangle line;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &line);
    const double ascent = -line.y / double(PANGO_SCALE),
                 descent = (line.height + line.y) / double(PANGO_SCALE);
    const double middle = face.middle * size;
    // Squeezed across to its width, if it asks for one, then aligned.
    const double sx = maxWidth > 0 && width > maxWidth ? maxWidth / width : 1;
    const double drawn = width * sx;
    const double x = align == 0 ? a[2] : align == 2 ? a[2] - drawn : a[2] - drawn / 2;
    const double y = a[3] + middle;  // the middle of the em box on y

    auto paint = [&](cairo_t* cr, double extraAlpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        if (!stroke) SetFillSource(cr, extraAlpha);  // a gradient lies in the space the text is drawn in
        cairo_translate(cr, x, y);
        cairo_scale(cr, sx, 1);
        cairo_translate(cr, -logical.x / double(PANGO_SCALE), -baseline);
        if (stroke) {
            pango_cairo_layout_path(cr, layout);
            cairo_restore(cr);  // the stroke's width in the text's space, not the squeezed one
            cairo_save(cr);
            StrokeSettings(cr);
            cairo_set_line_width(cr, s_.lineWidth + thicken);
            SetStrokeSource(cr, s_.alpha * extraAlpha);
            cairo_stroke(cr);
        } else if (thicken > 0) {
            pango_cairo_layout_path(cr, layout);
            cairo_set_line_width(cr, thicken);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            // Fill and outline as one shape, so a translucent colour is not laid on twice.
            cairo_push_group(cr);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        } else {
            pango_cairo_show_layout(cr, layout);
        }
        cairo_restore(cr);
    };
    cairo_path_t* path = cairo_copy_path(cr_);
    const double grow = stroke ? s_.lineWidth : 0;
    Shadow(x - grow, y - ascent - grow, x + drawn + grow, y + descent + grow,
           [&](cairo_t* t) { paint(t, 1.0 / std::max(1e-6, s_.alpha)); });
    paint(cr_, 1);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}
const CairoRenderer::Face& CairoRenderer::FaceOf(bool bold) {
    Face& known = faces_[bold ? 1 : 0];
    if (known.middle >= 0) return known;
    // A browser's canvas puts a "middle" text's baseline below its y by half the difference of its
    // first font's em box ascent and descent: the typographic ones of its OS/2 table, scaled so the
    // two make one em (the font's own ascender and descender where it has no such table).
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family_static(desc, FONT_FAMILIES);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_MEDIUM);
    pango_font_description_set_absolute_size(desc, 100.0 * PANGO_SCALE);
    PangoFont* font = pango_context_load_font(pango_, desc);
    pango_font_description_free(desc);
    double ascent = 0.8, descent = 0.2;
    if (font && PANGO_IS_FC_FONT(font)) {
        // A face fontconfig makes bold itself: the page's browser draws the plain face thickened
        // (and keeps its advances), which is what is done here too.
        FcBool embolden = FcFalse;
        if (FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font)))
            FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &embolden);
        known.fakeBold = bold && embolden;
    }
    if (font) {
        hb_font_t* hb = pango_font_get_hb_font(font);
        hb_face_t* face = hb ? hb_font_get_face(hb) : nullptr;
        hb_blob_t* os2 = face ? hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2')) : nullptr;
        unsigned length = 0;
        const auto* t =
            os2 ? reinterpret_cast<const unsigned char*>(hb_blob_get_data(os2, &length)) : nullptr;
        if (t && length >= 72) {
            const auto at = [t](int i) { return static_cast<int16_t>(t[i] << 8 | t[i + 1]); };
            ascent = at(68), descent = -at(70);
        } else if (hb) {
            hb_font_extents_t e;
            hb_font_get_h_extents(hb, &e);
            ascent = e.ascender, descent = -e.descender;
        }
        if (os2) hb_blob_destroy(os2);
        g_object_unref(font);
    }
    known.middle = ascent + descent > 0 ? (ascent - descent) / (ascent + descent) / 2 : 0.3;
    return known;
}

const char* CairoRenderer::FontFamilies() {
    return FONT_FAMILIES;
}

}  // namespace mr
