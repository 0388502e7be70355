/*
 * Wraps OpenSSL's random generator and SHA-256 and turns their bytes into text. NewToken and
 * RandomCode both draw from RandomBytes, and Sha256Hex spells its digest through Hex. A failure
 * inside OpenSSL is thrown, so a caller never receives a half-made secret or digest.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace mr::server {

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    // A count of 0 skips the generator and gives an empty string; a failed draw throws before the
    // zero-filled buffer can be returned.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("the random generator gave no bytes");
    return out;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type keeps bytes from 128 up from becoming negative indexes: 0xAF gives 10 and
    // 15, so "af".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string Sha256Hex(const std::string& bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(std::string(reinterpret_cast<const char*>(digest), length));
}

std::string NewToken() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const std::string raw = RandomBytes(32);
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char c : raw) {
        // Old bits fall off the top, which is harmless as fewer than 6 are still waiting. 32 bytes
        // are 256 bits: 42 characters use 252, and the last 4 bits, padded with two zeros, make
        // the 43rd.
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out.push_back(alphabet[(bits >> count) & 63]);
        }
    }
    if (count > 0) out.push_back(alphabet[(bits << (6 - count)) & 63]);
    return out;
}

std::string RandomCode(std::size_t length, const std::string& alphabet) {
    if (alphabet.empty() || alphabet.size() > 256) throw std::invalid_argument("alphabet");
    // The largest multiple of the alphabet's size within 256. For 29 characters it is 232, so
    // bytes 232 to 255 are dropped and each character stands for exactly 8 byte values.
    const unsigned limit = 256 - 256 % static_cast<unsigned>(alphabet.size());
    std::string out;
    while (out.size() < length) {
        // Draws twice what is needed, and the outer loop draws again if too many bytes were
        // dropped.
        for (unsigned char c : RandomBytes(length * 2)) {
            if (c >= limit) continue;
            out.push_back(alphabet[c % alphabet.size()]);
            if (out.size() == length) break;
        }
    }
    return out;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
    // The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both texts.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace mr::server
