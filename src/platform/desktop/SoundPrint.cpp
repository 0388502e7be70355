// How a sound is told from another: its loudness over time, how long it is heard and its pitch, the
// measure the tests hold the page's and the desktop's synthesisers to.
#include <algorithm>
#include <cmath>

#include "platform/desktop/Synth.h"

namespace mr::desktop {

SoundPrint Fingerprint(const std::vector<float>& d, int rate) {
    SoundPrint p;
    const size_t win = static_cast<size_t>(rate / 100);
    for (size_t w = 0; w + win <= d.size(); w += win) {
        double e = 0;
        for (size_t j = w; j < w + win; ++j) e += static_cast<double>(d[j]) * d[j];
        p.envelope.push_back(std::sqrt(e / static_cast<double>(win)));
    }
    for (double e : p.envelope) p.peak = std::max(p.peak, e);
    int loud = 0, zc = 0;
    for (size_t q = 0; q < p.envelope.size(); ++q) {
        if (p.envelope[q] < p.peak * 0.1) continue;
        ++loud;
        for (size_t i = q * win + 1; i < (q + 1) * win; ++i) zc += (d[i - 1] < 0) != (d[i] < 0);
    }
    p.audible = loud * 0.01;
    p.pitch = loud ? zc / (loud * 0.01) / 2 : 0;
    return p;
}

double SoundDistance(const SoundPrint& a, const SoundPrint& b) {
    auto norm = [](const std::vector<double>& e) {
        double m = 0;
        for (double x : e) m = std::max(m, x);
        if (m == 0) m = 1;
        std::vector<double> out;
        for (double x : e) out.push_back(x / m);
        return out;
    };
    const auto ea = norm(a.envelope), eb = norm(b.envelope);
    double shape = 0;
    for (size_t k = 0; k < std::min(ea.size(), eb.size()); ++k) shape += std::abs(ea[k] - eb[k]);
    const double pitch = std::abs(std::log(a.pitch / b.pitch)),
                 length = std::abs(std::log(a.audible / b.audible));
    return std::max({pitch / 0.15, length / 0.3, shape / 5});
}

}  // namespace mr::desktop
