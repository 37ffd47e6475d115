// What the window host offers beyond the Host interface.
#pragma once

struct Device;

// Shows the visual page in the window at once, without waiting for the
// next frame time (for measuring what one frame costs). Nothing when the
// device is not a window device or its window is not open.
void PresentWindowNow(Device& device);
