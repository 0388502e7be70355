// The stored ";"/"," tables: whatever a stored text applies writes back to a text that applies the
// same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the value check, as the three stored tables use them.
    const mr::TextTable::ValueCheck checks[] = {nullptr, mr::IsBoolText, mr::IsCountText};
    const auto& check = checks[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    mr::Logger log;
    mr::TextTable table;
    const int applied = table.Override(text, log, "fuzz", check);
    if (applied < 0 || table.Size() > static_cast<size_t>(applied)) std::abort();
    mr::TextTable again;
    again.Override(table.ToText(), log, "fuzz", check);
    if (again.Entries() != table.Entries() || again.ToText() != table.ToText()) std::abort();
    for (const auto& [key, value] : table.Entries())
        if (!table.Get(key) || *table.Get(key) != value) std::abort();
    return 0;
}
