// Tests of the message-handler parent chain.
#include "framework/core/MessageHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_log = nullptr;
// Names by address, so a notice about a child being destroyed can be logged
// without touching the child.
std::map<const void*, std::string> g_names;

class Node : public MessageHandler {
 public:
  explicit Node(std::string tag, MessageHandler* parent = nullptr) : tag_(std::move(tag)) {
    g_names[static_cast<MessageHandler*>(this)] = tag_;
    if (parent != nullptr) SetParent(parent);
  }
  bool OnMessage(uint32_t id, void* p1, void* p2, void* p3, void* p4) override {
    if (g_log) g_log->push_back(tag_ + ":visit" + std::to_string(id));
    return MessageHandler::OnMessage(id, p1, p2, p3, p4);
  }
  void OnAddChild(MessageHandler* c) override {
    if (g_log) g_log->push_back(tag_ + ":add " + g_names[c]);
  }
  void OnRemoveChild(MessageHandler* c) override {
    if (g_log) g_log->push_back(tag_ + ":remove " + g_names[c]);
  }
  std::string tag_;
};

class MessageHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(MessageHandlerTest, IdsOfTheChainAndTheCounter) {
  EXPECT_EQ(0u, MessageHandler::MSGID_AddChild);
  EXPECT_EQ(1u, MessageHandler::MSGID_RemoveChild);
  // Nothing else in this test program takes ids, so the first is 2.
  const uint32_t first = MessageHandler::GetNextMSGID();
  EXPECT_EQ(2u, first);
  EXPECT_EQ(first + 1, MessageHandler::GetNextMSGID());
}

TEST_F(MessageHandlerTest, NoticesClimbFromTheChildToTheParent) {
  Node parent("P");
  Node child("C", &parent);
  EXPECT_EQ((std::vector<std::string>{"C:visit0", "P:visit0", "P:add C"}), log);
  EXPECT_EQ(&parent, child.GetParent());
  EXPECT_TRUE(child.HasParent());
  EXPECT_FALSE(parent.HasParent());

  log.clear();
  child.SetParent(&parent);  // the same parent again: remove, then add
  EXPECT_EQ((std::vector<std::string>{"C:visit1", "P:visit1", "P:remove C", "C:visit0",
                                      "P:visit0", "P:add C"}),
            log);
}

TEST_F(MessageHandlerTest, DestroyingAChildSendsOneRemoveNotice) {
  Node parent("P");
  {
    Node child("C", &parent);
    log.clear();
  }
  // The destructor runs in MessageHandler, so the child's override is gone;
  // the parent still takes the notice once.
  EXPECT_EQ((std::vector<std::string>{"P:visit1", "P:remove C"}), log);
}

TEST_F(MessageHandlerTest, UnhandledMessageVisitsEveryAncestorOnceAndFails) {
  Node root("R");
  Node mid("M", &root);
  Node leaf("L", &mid);
  log.clear();
  EXPECT_FALSE(leaf.SendMessage(77, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ((std::vector<std::string>{"L:visit77", "M:visit77", "R:visit77"}), log);
  // A notice addressed to the root passes through the middle unhandled.
  log.clear();
  EXPECT_TRUE(leaf.SendMessage(MessageHandler::MSGID_AddChild, &root, &leaf, nullptr, nullptr));
  EXPECT_EQ((std::vector<std::string>{"L:visit0", "M:visit0", "R:visit0", "R:add L"}), log);
  leaf.SetParent(nullptr);
  mid.SetParent(nullptr);
}

TEST_F(MessageHandlerTest, CopyKeepsTheParentWithoutAnnouncing) {
  Node parent("P");
  Node child("C", &parent);
  log.clear();
  MessageHandler copy(child);
  EXPECT_EQ(&parent, copy.GetParent());
  EXPECT_TRUE(log.empty());
  copy.SetParent(nullptr);  // the copy's own removal notice
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ("P:visit1", log[0]);
}

}  // namespace
