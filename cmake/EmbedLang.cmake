# Writes a C++ source holding every language table under assets/lang/<code>/*.json as strings.
# Called as: cmake -DOUT=file.cpp -DLANG_DIR=dir -P EmbedLang.cmake
file(GLOB tables "${LANG_DIR}/*/*.json")
list(SORT tables)
set(body "")
foreach(t IN LISTS tables)
  get_filename_component(dir "${t}" DIRECTORY)
  get_filename_component(code "${dir}" NAME)
  file(READ "${t}" text)
  string(APPEND body "        {\"${code}\", R\"mrlang(${text})mrlang\"},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from assets/lang; do not edit.\n#include \"engine/Localization.h\"\n\nnamespace mr {\n\nconst std::vector<std::pair<std::string, std::string>>& BuiltInLanguageTables() {\n    static const std::vector<std::pair<std::string, std::string>> tables = {\n${body}    };\n    return tables;\n}\n\n}  // namespace mr\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
