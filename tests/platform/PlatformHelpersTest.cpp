// The text rules every backend applies at the device's edge: which links may be opened, and which
// language code a system language tag stands for.
#include <gtest/gtest.h>

#include <string>

#include "platform/LinkPolicy.h"
#include "platform/SystemLanguage.h"

namespace mr {
namespace {

TEST(LinkPolicyTest, OnlyWebPagesAndMailMayBeOpened) {
    struct Case {
        std::string url;
        bool openable;
    };
    const Case cases[] = {
        {"https://mergeroll.example/", true},
        {"http://mergeroll.example/varnoly", true},
        {"HTTPS://MERGEROLL.EXAMPLE/", true},
        {"Http://x", true},
        {"mailto:support@mergeroll.example", true},
        {"MAILTO:a@b", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"file:///etc/passwd", false},
        {"intent://scan#Intent;end", false},
        {"market://details?id=x", false},
        {" https://mergeroll.example/", false},  // what the browser would make of it is not ours to guess
        {"https:/mergeroll.example/", false},
        {"httpx://mergeroll.example/", false},
        {"//mergeroll.example/", false},
        {"mergeroll.example", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

TEST(SystemLanguageTest, ATagBecomesItsPrimaryLanguageAndEveryChineseOneZh) {
    struct Case {
        std::string tag;
        std::string code;
    };
    const Case cases[] = {
        {"en", "en"},      {"en-US", "en"}, {"en_GB", "en"}, {"EN-gb", "en"}, {"de-DE", "de"},
        {"pt-BR", "pt"},   {"zh", "zh"},    {"zh-CN", "zh"}, {"zh-TW", "zh"}, {"zh-Hant-HK", "zh"},
        {"zh_Hans", "zh"}, {"ZH-cn", "zh"}, {"", "en"},      {"-US", "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageCode(c.tag), c.code) << '"' << c.tag << '"';
}

}  // namespace
}  // namespace mr
