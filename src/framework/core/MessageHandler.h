// Objects linked into a parent chain; a message climbs the chain until one takes it.
#ifndef FRAMEWORK_CORE_MESSAGEHANDLER_H
#define FRAMEWORK_CORE_MESSAGEHANDLER_H

#include <cstdint>

#include "framework/core/Debug.h"

// A handler does not own its parent. Setting a parent announces the child to
// it (MSGID_AddChild); changing or clearing it, and destruction, announce the
// removal (MSGID_RemoveChild). Main thread (or the thread that owns the chain).
class MessageHandler : public Debug {
 public:
  MessageHandler();
  explicit MessageHandler(MessageHandler* parent);
  // Copies the Debug part and the parent pointer without announcing anything.
  MessageHandler(const MessageHandler& other);
  MessageHandler& operator=(const MessageHandler& other);
  ~MessageHandler() override;

  virtual void SetParent(MessageHandler* parent);
  virtual MessageHandler* GetParent() const;
  virtual bool HasParent() const;
  // Offers the message to OnMessage, then to the parent chain; false when no
  // object took it.
  virtual bool SendMessage(uint32_t id, void* p1, void* p2, void* p3, void* p4);
  // Takes the add and remove notices whose first parameter is this object.
  virtual bool OnMessage(uint32_t id, void* p1, void* p2, void* p3, void* p4);
  virtual void OnAddChild(MessageHandler* child);
  virtual void OnRemoveChild(MessageHandler* child);

  // Hands out the next message id (the first after start-up is 2). Main thread.
  static uint32_t GetNextMSGID();

  // The two ids the chain itself uses; they are the first two ids of the
  // counter, so it stands at 2 when the program starts.
  static constexpr uint32_t MSGID_AddChild = 0;
  static constexpr uint32_t MSGID_RemoveChild = 1;
  static uint32_t _nextMSGID;

 private:
  MessageHandler* parent_ = nullptr;
};

#endif  // FRAMEWORK_CORE_MESSAGEHANDLER_H
