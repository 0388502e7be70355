// mergeroll-icons OUTDIR: draws the installed app's icons from the game's own art into PNG files
// (run by the web build; the files go into the site next to the manifest that names them).
#include <cstdio>
#include <string>

#include "gfx/Art.h"
#include "gfx/Canvas.h"
#include "platform/cairo/CairoRenderer.h"

namespace {

bool Write(const std::string& dir, const char* name, const char* art, int size) {
    mr::gfx::Canvas canvas;
    canvas.BeginFrame();
    mr::gfx::Art::Draw(canvas, art, 0, 0, static_cast<float>(size), static_cast<float>(size));
    return mr::RenderFrame(canvas, size, size).WritePng(dir + "/" + name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mergeroll-icons OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    struct Icon {
        const char* file;
        const char* art;
        int size;
    };
    // The rounded icon for browsers and desktops; the full-bleed one for launchers that cut their
    // own shape (maskable) and for Apple's home screen, which rounds it itself.
    const Icon icons[] = {{"icon-192.png", "app_icon", 192},
                          {"icon-512.png", "app_icon", 512},
                          {"icon-maskable-512.png", "app_icon_full", 512},
                          {"apple-touch-icon.png", "app_icon_full", 180}};
    for (const Icon& i : icons) {
        if (!Write(dir, i.file, i.art, i.size)) {
            std::fprintf(stderr, "mergeroll-icons: cannot write %s/%s\n", dir.c_str(), i.file);
            return 1;
        }
    }
    return 0;
}
