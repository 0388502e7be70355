/*
 * Turns RGBA pixels into the bytes of a PNG file, returned as a string. EncodePng writes the
 * header chunk, filters the rows, passes them to Deflate and wraps the result with a zlib header
 * and checksum. Deflate searches earlier bytes for repeats and sends literals and matches through
 * a bit writer that packs them into bytes. The formats fix the order of chunks, codes and extra
 * bits, so these calls can't be rearranged.
 */
#include "gfx/Png.h"

#include <cstring>

#include "engine/Crc32.h"

namespace mr::gfx {

namespace {

// Bits out, least significant first, as deflate packs them.
class Bits {
  public:
    // Bits fill a byte from its low end: Put(1, 1) then Put(1, 2) puts 1, 1, 0 in the low three
    // places, which reads as 3.
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            acc_ |= ((value >> i) & 1u) << n_;
            if (++n_ == 8) Flush();
        }
    }
    // A Huffman code, most significant bit first.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
    }
    std::vector<uint8_t> Done() {
        // A part-filled byte goes out with zeros in its unused high bits.
        if (n_) Flush();
        return std::move(out_);
    }

  private:
    void Flush() {
        out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        n_ = 0;
    }
    std::vector<uint8_t> out_;
    uint32_t acc_ = 0;
    int n_ = 0;
};

// The fixed code lengths: 0..143 and 280..287 take 8 bits, 144..255 take 9, 256..279 take 7.
// Length symbols from Match pass through here too.
void Literal(Bits& b, int v) {
    if (v < 144)
        b.Code(0x30 + v, 8);
    else if (v < 256)
        b.Code(0x190 + (v - 144), 9);
    else if (v < 280)
        b.Code(v - 256, 7);
    else
        b.Code(0xC0 + (v - 280), 8);
}

constexpr int LENGTH_BASE[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LENGTH_EXTRA[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DIST_BASE[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DIST_EXTRA[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Sends the largest base that fits, then the rest in extra bits. Length 20 is base 19, symbol 269,
// plus 1 in two bits; distance 6 is base 5, code 4, plus 1 in one bit. A length under 3 or a
// distance under 1 would run the searches off the front of the tables.
void Match(Bits& b, int length, int distance) {
    int li = 28;
    while (LENGTH_BASE[li] > length) --li;
    Literal(b, 257 + li);
    b.Put(static_cast<uint32_t>(length - LENGTH_BASE[li]), LENGTH_EXTRA[li]);
    int di = 29;
    while (DIST_BASE[di] > distance) --di;
    b.Code(static_cast<uint32_t>(di), 5);
    b.Put(static_cast<uint32_t>(distance - DIST_BASE[di]), DIST_EXTRA[di]);
}

// One deflate block with the fixed codes; matches found through a hash of the next three bytes.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    constexpr int WINDOW = 32768, MAX_LEN = 258, HASH = 1 << 15, TRIES = 32;
    Bits b;
    b.Put(1, 1);  // the last block
    b.Put(1, 2);  // fixed codes
    // `head` has the newest position for each hash, `prev` the next older one with the same hash;
    // -1 ends a chain.
    std::vector<int> head(HASH, -1), prev(in.size(), -1);
    auto hash = [&](size_t i) { return ((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & (HASH - 1); };
    auto insert = [&](size_t i) {
        if (i + 2 >= in.size()) return;
        const int h = hash(i);
        prev[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    size_t i = 0;
    while (i < in.size()) {
        int bestLen = 0, bestDist = 0;
        if (i + 2 < in.size()) {
            int cand = head[hash(i)];
            // The chain runs from newest to oldest, so distances only grow and the walk can stop
            // at the window's edge.
            for (int tries = 0; cand >= 0 && tries < TRIES && static_cast<int>(i) - cand <= WINDOW; ++tries) {
                int len = 0;
                const int limit = static_cast<int>(std::min<size_t>(MAX_LEN, in.size() - i));
                while (len < limit && in[cand + len] == in[i + len]) ++len;
                // Strictly longer, so the nearer match wins a tie.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = static_cast<int>(i) - cand;
                    if (len == limit) break;
                }
                cand = prev[cand];
            }
        }
        if (bestLen >= 3) {
            Match(b, bestLen, bestDist);
            for (int k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            Literal(b, in[i]);
            insert(i);
            ++i;
        }
    }
    Literal(b, 256);
    return b.Done();
}

void Put32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// `type` must have four characters. The length counts the data alone, while the checksum covers
// type and data.
void Chunk(std::string& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.append(reinterpret_cast<const char*>(typed.data()), typed.size());
    Put32(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<uint8_t>(v >> s));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, not interlaced
    Chunk(out, "IHDR", ihdr);

    // Every row with the "up" filter: flat colours and gradients down the picture repeat.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(2);
        const uint8_t* row = rgba.data() + y * stride;
        // The row above the first counts as zeros. Differences wrap modulo 256: 10 below 250 is
        // stored as 16, and 16 + 250 gives 10 again.
        const uint8_t* above = y ? row - stride : nullptr;
        for (size_t x = 0; x < stride; ++x)
            raw.push_back(static_cast<uint8_t>(row[x] - (above ? above[x] : 0)));
    }
    std::vector<uint8_t> z{0x78, 0x01};
    const std::vector<uint8_t> deflated = Deflate(raw);
    z.insert(z.end(), deflated.begin(), deflated.end());
    // Adler-32 of the filtered bytes before compression. Both sums stay below 65521, so s2 << 16
    // fits in 32 bits.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t c : raw) {
        s1 = (s1 + c) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<uint8_t>(((s2 << 16) | s1) >> s));
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace mr::gfx
