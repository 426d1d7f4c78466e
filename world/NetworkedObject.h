// The objects that network messages are addressed to (least form until networked
// objects are built).
#pragma once

class cNetworkedObject {
 public:
  virtual ~cNetworkedObject() = default;
  // Runs the messages due at the current motion step; false when one of them was
  // handed over after its turn.
  virtual bool ProcessMessages();
};

// The root object, head of the list of networked objects.
extern cNetworkedObject* lpNetworkedRoot;
cNetworkedObject* GetNetworkedRoot();
