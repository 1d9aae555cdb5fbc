#include "dialogs/FilterList.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(FilterList, BarsAndColonsBecomeNulsAndTwoNulsEndTheList) {
    const struct {
        std::string filter;
        std::string list;
    } cases[] = {
        {"All (*.*)| *.*", "All (*.*)\0 *.*\0\0"s}, {"Text: *.txt", "Text\0 *.txt\0\0"s},
        {"A|*.a|B|*.b", "A\0*.a\0B\0*.b\0\0"s},     {"", "\0\0"s},
        {"Prüfung|*.ä", "Prüfung\0*.ä\0\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogs::ToFilterList(c.filter), c.list) << c.filter;
    }
}

TEST(FilterList, TextBeforeNul) {
    EXPECT_EQ(dialogs::TextBeforeNul("C:\\a.txt\0\0junk"s), "C:\\a.txt");
    EXPECT_EQ(dialogs::TextBeforeNul("no nul"), "no nul");
    EXPECT_EQ(dialogs::TextBeforeNul("\0x"s), "");
}

TEST(FilterList, PickFilterEntryCountsFromOneAndGoesRound) {
    const std::string list = "First\0*.1\0Second\0*.2\0\0"s;
    const struct {
        std::int32_t n;
        std::string entry;
    } cases[] = {
        {1, "First\0*.1"s}, {2, "Second\0*.2"s}, {3, "\0"s}, {4, "First\0*.1"s}, {0, ""}, {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogs::PickFilterEntry(list, c.n), c.entry) << "n = " << c.n;
    }
    EXPECT_EQ(dialogs::PickFilterEntry("no nul at all", 1), "");
    EXPECT_EQ(dialogs::PickFilterEntry("", 1), "");
    EXPECT_EQ(dialogs::PickFilterEntry("All (*.*)\0 *.*\0\0"s, 1), "All (*.*)\0 *.*"s);
}

}  // namespace
