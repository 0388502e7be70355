#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/SourceFixture.h"

namespace mr::testing {
namespace {

namespace fs = std::filesystem;

// A screen keeps its widgets private: what it shows is read through its Shown() view, and only the
// screen itself changes its labels, pictures and buttons. These tests read every header under
// src/ and list each public data member of a panel class (ui::Panel and whatever derives from it)
// that points at one of the ui library's widgets (ui::Widget and the classes of src/ui/ built on
// it), so a widget made public again fails the suite with its file and declaration.

struct ClassDecl {
    std::string name, file;
    std::vector<std::string> bases;
    std::string body;  // the class's own top level: nested bodies cut out, each leaving a ';'
    bool isStruct = false;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The text without comments and with every string literal emptied, so neither a brace nor a word
// in them counts.
std::string CodeOnly(const std::string& text) {
    static const std::regex strings(R"re("(?:[^"\\\n]|\\.)*")re");
    static const std::regex blockComments(R"(/\*[\s\S]*?\*/)");
    static const std::regex lineComments(R"(//[^\n]*)");
    std::string out = std::regex_replace(text, lineComments, "");
    out = std::regex_replace(out, blockComments, " ");
    return std::regex_replace(out, strings, "\"\"");
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The class's name without its namespaces and template arguments: "public ui::Panel" -> "Panel".
std::string BaseName(std::string base) {
    static const std::regex words(R"(\b(public|protected|private|virtual)\b)");
    base = Trim(std::regex_replace(base, words, ""));
    if (const auto angle = base.find('<'); angle != std::string::npos) base = Trim(base.substr(0, angle));
    if (const auto colons = base.rfind("::"); colons != std::string::npos) base = base.substr(colons + 2);
    return base;
}

std::vector<ClassDecl> ReadClasses(const fs::path& root, const fs::path& file) {
    static const std::regex head(R"(\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::\s*([^{;()]*))?\{)");
    const std::string code = CodeOnly(ReadFile(file));
    std::vector<ClassDecl> out;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), head); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        ClassDecl c;
        c.name = m[2].str();
        c.file = fs::relative(file, root).generic_string();
        c.isStruct = m[1].str() == "struct";
        std::stringstream bases(m[3].str());
        // Template arguments may hold commas: split only outside angle brackets.
        std::string part;
        int angle = 0;
        for (const char ch : m[3].str()) {
            if (ch == '<') ++angle;
            if (ch == '>') --angle;
            if (ch == ',' && angle == 0) {
                c.bases.push_back(BaseName(part));
                part.clear();
            } else {
                part += ch;
            }
        }
        if (!Trim(part).empty()) c.bases.push_back(BaseName(part));
        size_t at = static_cast<size_t>(m.position(0) + m.length(0));
        for (int depth = 1; at < code.size() && depth > 0; ++at) {
            const char ch = code[at];
            if (ch == '{') {
                if (depth == 1) c.body += ';';
                ++depth;
            } else if (ch == '}') {
                --depth;
            } else if (depth == 1) {
                c.body += ch;
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Every class, and every class that derives (through any number of steps) from one of `roots`.
std::set<std::string> DerivedFrom(const std::vector<ClassDecl>& classes, std::set<std::string> roots) {
    for (bool grew = true; grew;) {
        grew = false;
        for (const ClassDecl& c : classes)
            if (!roots.count(c.name) &&
                std::any_of(c.bases.begin(), c.bases.end(),
                            [&](const std::string& b) { return roots.count(b) > 0; })) {
                roots.insert(c.name);
                grew = true;
            }
    }
    return roots;
}

// "file: Class: declaration" for each public data member of a panel class that is, or holds, a
// pointer to a ui widget.
std::vector<std::string> PublicWidgetPointers(const fs::path& root) {
    std::vector<ClassDecl> classes, uiClasses;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        for (ClassDecl& c : ReadClasses(root, entry.path())) {
            if (c.file.rfind("ui/", 0) == 0) uiClasses.push_back(c);
            classes.push_back(std::move(c));
        }
    }
    const std::set<std::string> widgets = DerivedFrom(uiClasses, {"Widget"});
    const std::set<std::string> panels = DerivedFrom(classes, {"Panel"});
    static const std::regex access(R"(\b(public|protected|private)\s*:(?!:))");
    static const std::regex pointee(R"((\w+)\s*(?:const\s*)?\*)");
    static const std::regex notAMember(R"(^(using|friend|typedef|static|enum|template|class|struct)\b)");
    std::vector<std::string> out;
    for (const ClassDecl& c : classes) {
        if (!panels.count(c.name)) continue;
        bool isPublic = c.isStruct;
        std::string::const_iterator from = c.body.begin();
        const auto scan = [&](std::string::const_iterator a, std::string::const_iterator b) {
            if (!isPublic) return;
            std::stringstream part(std::string(a, b));
            std::string statement;
            while (std::getline(part, statement, ';')) {
                statement = Trim(statement);
                if (statement.empty() || statement.find('(') != std::string::npos ||
                    std::regex_search(statement, notAMember))
                    continue;
                for (auto p = std::sregex_iterator(statement.begin(), statement.end(), pointee);
                     p != std::sregex_iterator(); ++p) {
                    if (widgets.count((*p)[1].str())) {
                        std::string flat = std::regex_replace(statement, std::regex(R"(\s+)"), " ");
                        out.push_back(c.file + ": " + c.name + ": " + flat);
                        break;
                    }
                }
            }
        };
        for (auto m = std::sregex_iterator(c.body.begin(), c.body.end(), access); m != std::sregex_iterator();
             ++m) {
            scan(from, c.body.begin() + m->position(0));
            isPublic = (*m)[1].str() == "public";
            from = c.body.begin() + m->position(0) + m->length(0);
        }
        scan(from, c.body.end());
    }
    std::sort(out.begin(), out.end());
    return out;
}

using testing::FixtureTree;
using testing::Joined;

TEST(ScreenWidgetsTest, FindsThePublicWidgetPointersOfPanels) {
    // The ui library the fixtures build on: widgets, a panel, and a class that is no widget.
    const std::string ui =
        "namespace mr::ui {\n"
        "class Widget : public Node { public: Widget* parent = nullptr; };\n"
        "class Label : public Widget {};\n"
        "class Sprite final : public Widget {};\n"
        "class Panel : public Widget {};\n"
        "struct Rect { float x; };\n"
        "}\n";
    struct Case {
        const char* what;
        std::string screen;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"private widgets, a view of values, methods and plain data",
         "class Card : public ui::Panel {\n"
         "  public:\n"
         "    struct View { ui::WidgetView title; std::vector<int> rows; };\n"
         "    View Shown() const;\n"
         "    ui::Label* Title() const;  // a method, not a field\n"
         "    ui::Rect* area = nullptr;  // no widget\n"
         "    std::function<void(ui::Label*)> onText;\n"
         "    static ui::Label* Make();\n"
         "    int count = 0;\n"
         "  private:\n"
         "    ui::Label* title_ = nullptr;\n"
         "    std::vector<ui::Sprite*> icons_;\n"
         "};\n",
         {}},
        {"public widgets: one per line, several on one, in a vector, in a struct's default part",
         "class Card : public ui::Panel, public IScreen {\n"
         "    ui::Label* hidden_ = nullptr;\n"
         "  public:\n"
         "    ui::Label *score = nullptr, *best = nullptr;\n"
         "    std::vector<ui::Sprite*> stars;\n"
         "    const ui::Widget* frame = nullptr;\n"
         "  protected:\n"
         "    ui::Label* shared = nullptr;\n"
         "};\n"
         "struct Hud : ui::Panel {\n"
         "    ui::Sprite* icon{nullptr};\n"
         "};\n",
         {"screens/Card.h: Card: const ui::Widget* frame = nullptr",
          "screens/Card.h: Card: std::vector<ui::Sprite*> stars",
          "screens/Card.h: Card: ui::Label *score = nullptr, *best = nullptr",
          "screens/Card.h: Hud: ui::Sprite* icon"}},
        {"a panel derived from a panel, a comment or a text that only names one, a widget that is no panel",
         "class Base : public ui::Panel {};\n"
         "class Gift final : public Base {\n"
         "  public:\n"
         "    // ui::Label* note = nullptr;\n"
         "    const char* text = \"ui::Label* x; }\";\n"
         "    ui::Label* amount = nullptr;\n"
         "};\n"
         "class Badge : public ui::Widget {\n"
         "  public:\n"
         "    ui::Label* caption = nullptr;\n"
         "};\n",
         {"screens/Card.h: Gift: ui::Label* amount = nullptr"}},
    };
    for (const Case& c : cases) {
        FixtureTree tree("mr_widgets_");
        tree.Write("ui/Widgets.h", ui);
        tree.Write("screens/Card.h", c.screen);
        EXPECT_EQ(PublicWidgetPointers(tree.root), c.want) << c.what;
    }
}

// Every screen and dialog of the game keeps its widgets private.
TEST(ScreenWidgetsTest, TheGameScreensKeepTheirWidgetsPrivate) {
    const fs::path src = fs::path(MR_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_regular_file(src / "ui" / "Panel.h")) << "the source tree was not found: " << src;
    const std::vector<std::string> found = PublicWidgetPointers(src);
    EXPECT_TRUE(found.empty()) << "public widget pointers of screens (read them through a Shown() view):\n"
                               << Joined(found);
}

}  // namespace
}  // namespace mr::testing
