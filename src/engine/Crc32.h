#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace mr {

// The CRC-32 of zlib, PNG and most file formats (reflected polynomial 0xEDB88320): the copied save's
// check and the icons' PNG chunks.
inline uint32_t Crc32(const uint8_t* bytes, size_t n) {
    static const std::array<uint32_t, 256> TABLE = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) crc = TABLE[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace mr
