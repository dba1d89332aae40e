#pragma once

// Process-wide: true exactly while the screen is locked and the user's "hideTextWhenLocked"
// setting is on. The controller's lock handling writes it; card sizing and text masking read it.
// Main thread only.
bool lockedTextHidden();
void setLockedTextHidden(bool hidden);
