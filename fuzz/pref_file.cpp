// The preference file loader on any file content: it either loads a store whose every value reads
// through the typed accessors and writes back to the same values, or keeps the file aside and starts
// from defaults. Never a crash, never a file lost.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Prefs.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("mr-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path file = Folder() / "prefs.json";
    for (const auto& e : fs::directory_iterator(Folder())) fs::remove_all(e.path());
    std::ofstream(file, std::ios::binary) << text;

    mr::Logger log;
    auto backend = std::make_unique<mr::FilePrefBackend>(file.string());
    mr::FilePrefBackend* fileBackend = backend.get();
    mr::PrefStore store(std::move(backend), log);
    const bool loaded = !store.Values().empty() || mr::ParsePrefJson(text).has_value();
    if (!loaded) {
        // An unreadable file is moved aside whole, never dropped.
        std::ifstream kept(fileBackend->SetAsidePath(), std::ios::binary);
        const std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        if (fileBackend->SetAsidePath().empty() || keptText != text) std::abort();
        return 0;
    }
    for (const auto& [key, value] : store.Values()) {
        (void)store.GetInt(key, 1);
        (void)store.GetInt64(key, 1);
        (void)store.GetFloat(key, 1);
    }
    const auto again = mr::ParsePrefJson(mr::PrefJson(store.Values()));
    if (!again || *again != store.Values()) std::abort();
    return 0;
}
