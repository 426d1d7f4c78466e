// Message boxes. Every box is written to stderr and kept in a record that tests
// read; a headless run never waits for an answer (it answers as the default button
// would). With a display the box is shown and waited for.
#pragma once
#include <string>
#include <vector>

#include "platform/win/Win.h"

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type;
};

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
const std::vector<MessageBoxRecord>& GetMessageBoxRecords();
void ClearMessageBoxRecords();
