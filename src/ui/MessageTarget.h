#pragma once
#include <string>

namespace mr {
class Node;
}

namespace mr::ui {

// An object whose methods can be called by name (a button's message, a tween's finish event).
class MessageTarget {
  public:
    virtual ~MessageTarget() = default;
    // Calls the method called `method` with the sender; false when there is no such method.
    virtual bool ReceiveMessage(const std::string& method, Node* sender) = 0;
};

}  // namespace mr::ui
