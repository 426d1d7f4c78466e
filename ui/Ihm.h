// The interface root (least form until the interface is built).
#pragma once

// Update and drawing of the interface root.
void UpdateIHM(int ms);
