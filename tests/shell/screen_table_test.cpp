// The one table of screens: the window's title reads it, and the README's
// "Keys at a glance" shows its rows, in its order, in the same words.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/screen_titles.h"

namespace {

std::vector<std::string> ReadmeLines() {
  std::ifstream in(std::string(VDOME_SOURCE_DIR) + "/README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ScreenTable, TheReadmeShowsEveryScreenInTheTablesWords) {
  const std::vector<std::string> lines = ReadmeLines();
  const std::string header = "| Screen | Keys | Leave with |";
  size_t at = 0;
  while (at < lines.size() && lines[at] != header) ++at;
  ASSERT_LT(at + 1, lines.size()) << "README.md has no table " << header;
  at += 2;  // the header and its rule
  for (const ScreenRow& row : kScreens) {
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at], "| " + std::string(row.name) + " | " + std::string(row.keys) + " | " +
                             std::string(row.wayOut) + " |");
    ++at;
  }
}

TEST(ScreenTable, EachScreenHasOneIdANameAndAWayOut) {
  std::set<std::string_view> ids, names;
  for (const ScreenRow& row : kScreens) {
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_FALSE(row.keys.empty()) << row.id;
    EXPECT_FALSE(row.wayOut.empty()) << row.id;
  }
  // Every menu key from 1 to 7 opens a screen of its own; any other key
  // stays at the menu bar.
  std::set<size_t> opened;
  for (char key = '1'; key <= '7'; ++key) {
    const size_t screen = ScreenOfMenuKey(key);
    EXPECT_NE(screen, ScreenIndex("menu")) << key;
    EXPECT_EQ(kScreens[screen].name.substr(0, 2), std::string(1, key) + ":") << key;
    opened.insert(screen);
  }
  EXPECT_EQ(opened.size(), 7u);
  EXPECT_EQ(ScreenOfMenuKey('8'), ScreenIndex("menu"));
  EXPECT_EQ(ScreenTitle(ScreenIndex("time-table")),
            "Vesper Dome \u2014 3: time and solar data \u2014 Escape returns to the menu");
}

}  // namespace
