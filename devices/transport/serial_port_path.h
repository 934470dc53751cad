#pragma once
// Which device file stands behind serial port number n (COM n, n from 1). By default "/dev/ttyS<n-1>";
// settings and tests set another path per port.
#include <string>

std::string SerialDevicePath(int comNumber);
// An empty path removes the port's own path.
void SetSerialDevicePath(int comNumber, const std::string& path);
void ClearSerialDevicePaths();
