// Parent chain and message passing of MessageHandler.
#include "framework/core/MessageHandler.h"

// Ids 0 and 1 are taken by MSGID_AddChild and MSGID_RemoveChild; constant
// initialisation keeps that true for code running during global construction.
uint32_t MessageHandler::_nextMSGID = 2;

MessageHandler::MessageHandler() = default;

MessageHandler::MessageHandler(MessageHandler* parent) { SetParent(parent); }

MessageHandler::MessageHandler(const MessageHandler& other) : Debug(other), parent_(other.parent_) {}

MessageHandler& MessageHandler::operator=(const MessageHandler& other) {
  if (this != &other) {
    Debug::operator=(other);
    parent_ = other.parent_;
  }
  return *this;
}

MessageHandler::~MessageHandler() {
  // Virtual calls from here reach this class's own operations; the parent's
  // OnMessage is still its final override.
  SetParent(nullptr);
}

void MessageHandler::SetParent(MessageHandler* parent) {
  if (parent_ != nullptr) {
    SendMessage(MSGID_RemoveChild, parent_, this, nullptr, nullptr);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    SendMessage(MSGID_AddChild, parent_, this, nullptr, nullptr);
  }
}

MessageHandler* MessageHandler::GetParent() const { return parent_; }

bool MessageHandler::HasParent() const { return GetParent() != nullptr; }

bool MessageHandler::SendMessage(uint32_t id, void* p1, void* p2, void* p3, void* p4) {
  if (OnMessage(id, p1, p2, p3, p4)) return true;
  if (parent_ != nullptr) return parent_->SendMessage(id, p1, p2, p3, p4);
  return false;
}

bool MessageHandler::OnMessage(uint32_t id, void* p1, void* p2, void*, void*) {
  if (p1 != static_cast<void*>(this)) return false;
  if (id == MSGID_AddChild) {
    OnAddChild(static_cast<MessageHandler*>(p2));
    return true;
  }
  if (id == MSGID_RemoveChild) {
    OnRemoveChild(static_cast<MessageHandler*>(p2));
    return true;
  }
  return false;
}

void MessageHandler::OnAddChild(MessageHandler*) {}

void MessageHandler::OnRemoveChild(MessageHandler*) {}

uint32_t MessageHandler::GetNextMSGID() { return _nextMSGID++; }
