// Keys queued before the keyboard's: taken first by ReadKey, KeyPressed
// and ReadLine on any host, then the host's own keys. The keys are a
// script's as the hosts' parser gives them (as vdome queues them): the
// headless-only directives skipped, a wrong script refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device_fixture.h"
#include "hosts/hosts.h"
#include "hosts/key_script.h"

namespace {

class QueuedKeysTest : public ::testing::Test {
 protected:
  // A headless device whose own keys (its script) stand for the keyboard.
  void Make(const std::string& keyboard) {
    outDir = MakeTempDir("queued");
    device = CreateHeadlessDevice(keyboard, outDir);
  }
  // Every code ReadKey gives until the keyboard's keys run out.
  std::vector<int> AllKeys() {
    std::vector<int> keys;
    try {
      for (;;) keys.push_back(ReadKey(*device));
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
    }
    return keys;
  }
  void TearDown() override {
    device.reset();
    std::filesystem::remove_all(outDir);
  }
  DevicePtr device;
  std::string outDir;
};

TEST_F(QueuedKeysTest, QueuedKeysComeBeforeTheKeyboardsInOrder) {
  struct Case {
    const char* queued;
    const char* keyboard;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"ab", "cd", {'a', 'b', 'c', 'd'}},
      {"{F1}x{Enter}", "{Left}", {0, kScanF1, 'x', kKeyEnter, 0, kScanLeft}},
      // Only the headless runner can take pictures or let virtual time
      // pass; queued, those directives are skipped.
      {"1{snap first}{idle 5000}2", "3", {'1', '2', '3'}},
      {"", "z", {'z'}},
  };
  for (const Case& c : cases) {
    Make(c.keyboard);
    QueueKeys(*device, KeyScriptKeys(c.queued));
    EXPECT_EQ(AllKeys(), c.codes) << c.queued;
    EXPECT_FALSE(std::filesystem::exists(outDir + "/first.png")) << c.queued;
    EXPECT_LT(DeviceTimeMs(*device), 5000) << c.queued;
    TearDown();
  }
}

TEST_F(QueuedKeysTest, KeyPressedSeesAQueuedKeyWithoutTakingIt) {
  Make("");
  QueueKeys(*device, KeyScriptKeys("q"));
  EXPECT_TRUE(KeyPressed(*device));
  EXPECT_TRUE(KeyPressed(*device));
  EXPECT_EQ(ReadKey(*device), 'q');
  EXPECT_FALSE(KeyPressed(*device));
}

TEST_F(QueuedKeysTest, AWrongScriptIsRefusedAndQueuesNothing) {
  for (const char* script : {"ab{Foo}", "12{Enter", "{snap ../x}"}) {
    Make("k");
    try {
      QueueKeys(*device, KeyScriptKeys(script));
      ADD_FAILURE() << script;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, kExitBadKeyScript) << script;
    }
    EXPECT_EQ(AllKeys(), std::vector<int>{'k'}) << script;
    TearDown();
  }
}

TEST_F(QueuedKeysTest, ALineTakesQueuedKeysFirstEchoedAsTyped) {
  struct Case {
    const char* queued;
    std::vector<std::string> lines;  // read one after the other
    std::vector<int> left;           // what ReadKey gives afterwards
  };
  const Case cases[] = {
      {"34.05{Enter}8{Enter}n", {"34.05", "8"}, {'n'}},
      // A key without a character adds nothing (no ";" for F1);
      // Backspace takes back the character before it.
      {"1{F1}2{Left}{Backspace}3{Enter}", {"13"}, {}},
      {"{Enter}", {""}, {}},
  };
  for (const Case& c : cases) {
    Make("");
    QueueKeys(*device, KeyScriptKeys(c.queued));
    for (const std::string& expected : c.lines) {
      std::string line = "old";
      EXPECT_TRUE(ReadLine(*device, line)) << c.queued;
      EXPECT_EQ(line, expected) << c.queued;
    }
    EXPECT_EQ(AllKeys(), c.left) << c.queued;
    TearDown();
  }
  // The echo is on the text screen as the keyboard's typing would be.
  Make("");
  QueueKeys(*device, KeyScriptKeys("Home{Enter}"));
  std::string line;
  ReadLine(*device, line);
  const std::vector<std::string>& events = DeviceEvents(*device);
  ASSERT_FALSE(events.empty());
  EXPECT_NE(events.back().find("text Home"), std::string::npos) << events.back();
}

}  // namespace
