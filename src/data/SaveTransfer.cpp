/*
 * Turns the stored key/value map into one line of text that can be copied between devices, and
 * turns such text back into a checked map. Export joins a prefix, a format version, a base64url
 * JSON object and a CRC-32 with colons. Check undoes this in a fixed order: size, prefix, version,
 * checksum, decoding, then entries against the save's key table. It stops at the first problem and
 * hands back no values with it. Summarize reads a map's headline figures through a throwaway
 * in-memory store, so the player's own store stays untouched.
 */
#include "data/SaveTransfer.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/MergeDataManager.h"
#include "data/SaveKeys.h"
#include "engine/Crc32.h"

namespace mr {

namespace {

// A character's position is its 6-bit value; Base64Value must mirror this order.
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// base64url without padding: no character a chat app, a mail client or a URL would change.
std::string Base64Url(const std::string& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an input shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t n = (static_cast<uint8_t>(in[i]) << 16) | (static_cast<uint8_t>(in[i + 1]) << 8) |
                           static_cast<uint8_t>(in[i + 2]);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
        out += ALPHABET[n & 63];
    }
    // One byte left gives two characters, the last padded with four zero bits: 0x4D becomes "TQ".
    // Two bytes left give three characters with two zero bits.
    if (i + 1 == in.size()) {
        const uint32_t n = static_cast<uint8_t>(in[i]) << 16;
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
    } else if (i + 2 == in.size()) {
        const uint32_t n = (static_cast<uint8_t>(in[i]) << 16) | (static_cast<uint8_t>(in[i + 1]) << 8);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
    }
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

std::optional<std::string> FromBase64Url(const std::string& in) {
    // A lone last character carries 6 bits, too few for a byte, so no encoded text has this
    // length.
    if (in.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(in.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        const int v = Base64Value(c);
        if (v < 0) return std::nullopt;
        // Bits already written out are never cleared; they drift off the top of acc, and the 0xFF
        // mask below hides them. At most 12 bits are pending at a time.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // The bits left over must be the zero padding Export writes, so each text has one spelling.
    if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

// Zero-padded to eight lower-case digits: Check requires exactly that length and compares the
// digits as text.
std::string Hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::string Prefix() {
    return std::string(SaveTransfer::FORMAT) + ":";
}

}  // namespace

uint32_t SaveTransfer::Crc32(const std::string& bytes) {
    return mr::Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string SaveTransfer::Export(const PrefMap& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    // The checksum covers the prefix and version as well as the data. Invalid UTF-8 in a value is
    // replaced, since dump would otherwise throw.
    const std::string body = Prefix() + std::to_string(VERSION) + ":" +
                             Base64Url(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // CRC-32 changes with any change of up to 32 bits in a row: every single character, always.
    return body + ":" + Hex8(Crc32(body));
}

SaveTransfer::Checked SaveTransfer::Check(const std::string& raw) {
    Checked out;
    auto refuse = [&out](Problem p) {
        out.problem = p;
        out.values.clear();
        return out;
    };
    // Before anything is copied or decoded: no save the game writes comes near this.
    if (raw.size() > MAX_SAVE_TEXT_CHARS) return refuse(Problem::TooLarge);
    std::string text;
    text.reserve(raw.size());
    for (char c : raw)
        if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    // Whitespace is dropped first, so a text wrapped over several lines still reads; the format
    // itself uses none.
    if (text.empty()) return refuse(Problem::Empty);
    const std::string prefix = Prefix();
    if (text.compare(0, prefix.size(), prefix) != 0) return refuse(Problem::NotASave);

    // The version first: a newer game may lay out the rest, checksum included, differently, so
    // only its leading digits are read.
    size_t versionEnd = prefix.size();
    // Nine digits at most, so the number stays small however long the run of digits is.
    while (versionEnd < text.size() && versionEnd - prefix.size() < 9 &&
           std::isdigit(static_cast<unsigned char>(text[versionEnd])))
        ++versionEnd;
    if (versionEnd == prefix.size()) return refuse(Problem::NotASave);
    const int64_t version = ParseInt64(text.substr(prefix.size(), versionEnd - prefix.size())).value_or(0);
    if (version < 1) return refuse(Problem::NotASave);
    if (version > VERSION) return refuse(Problem::Newer);
    if (versionEnd >= text.size() || text[versionEnd] != ':') return refuse(Problem::Damaged);

    // The payload's alphabet has no colon, so the last colon starts the checksum. If that is the
    // colon after the version, the text was cut short.
    const size_t sumAt = text.rfind(':');
    if (sumAt == versionEnd || text.size() - sumAt - 1 != 8) return refuse(Problem::Damaged);
    const std::string body = text.substr(0, sumAt);
    if (Hex8(Crc32(body)) != text.substr(sumAt + 1)) return refuse(Problem::Damaged);

    const auto json = FromBase64Url(body.substr(versionEnd + 1));
    if (!json) return refuse(Problem::Damaged);
    // The same reader as a save loaded from storage: a JSON object of texts.
    auto values = ParsePrefJson(*json);
    if (!values) return refuse(Problem::Damaged);
    // A matching checksum says only that the text arrived as written, so each entry must still
    // have a known key and a readable value.
    for (const auto& [key, value] : *values) {
        const auto kind = SaveKeyKind(key);
        if (!kind || !SaveValueFits(*kind, value)) {
            // Clears the values; the result returned here is ignored because badKey is still to be
            // added to out.
            refuse(Problem::BadEntry);
            out.badKey = key;
            return out;
        }
    }
    if (const auto breaches = SaveLimitBreaches(*values); !breaches.empty()) {
        refuse(Problem::OverLimit);
        const SaveLimitBreach& b = breaches.front();
        // A ninth "GameServiceBoard_" entry is reported as "GameServiceBoard_*", as the whole
        // group is over its count.
        out.badKey = b.group.empty() ? b.key : b.group + "*";
        return out;
    }
    // What only the build or this device writes stays this device's own.
    for (auto it = values->begin(); it != values->end();) {
        // The rule exists here, since keys without one were refused above.
        if (SaveKeyRuleOf(it->first)->fromImport) {
            ++it;
            continue;
        }
        out.notTaken.push_back(it->first);
        it = values->erase(it);
    }
    out.values = std::move(*values);
    return out;
}

SaveTransfer::Summary SaveTransfer::Summarize(const PrefMap& values, Logger& log) {
    auto backend = std::make_unique<MemoryPrefBackend>();
    // Filled before the move below, which leaves backend empty.
    backend->Save(values, log);
    PrefStore copy(std::move(backend), log);
    MergeDataManager data(copy, log);
    // PlayerCoin would read 0 without this load.
    data.InitPlayerCoin();
    return {data.PlayerLevel(), data.PlayerCoin(), data.UnlockPlaneLevel()};
}

const char* SaveTransfer::ProblemKey(Problem p) {
    switch (p) {
        case Problem::None:
            return "";
        case Problem::Empty:
            return "LABEL_Save_Refused_Empty";
        case Problem::NotASave:
            return "LABEL_Save_Refused_NotASave";
        case Problem::Newer:
            return "LABEL_Save_Refused_Newer";
        case Problem::Damaged:
            return "LABEL_Save_Refused_Damaged";
        case Problem::BadEntry:
            return "LABEL_Save_Refused_BadEntry";
        case Problem::TooLarge:
            return "LABEL_Save_Refused_TooLarge";
        case Problem::OverLimit:
            return "LABEL_Save_Refused_OverLimit";
    }
    // Reached only by a value outside the enum; leaving out a default case lets compilers warn
    // about an unhandled Problem.
    return "";
}

const char* SaveTransfer::ProblemName(Problem p) {
    switch (p) {
        case Problem::None:
            return "ok";
        case Problem::Empty:
            return "empty";
        case Problem::NotASave:
            return "not-a-save";
        case Problem::Newer:
            return "newer";
        case Problem::Damaged:
            return "damaged";
        case Problem::BadEntry:
            return "bad-entry";
        case Problem::TooLarge:
            return "too-large";
        case Problem::OverLimit:
            return "over-limit";
    }
    return "";
}

}  // namespace mr
