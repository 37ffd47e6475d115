#include "device/console.h"

int ReadKeyPress(Device& device) {
  const int key = ReadKey(device);
  if (key == 0) ReadKey(device);  // the scan code that follows
  return key;
}
