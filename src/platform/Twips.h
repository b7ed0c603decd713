#pragma once

namespace hvx {

// Window and control geometry is laid out in twips; at 96 dpi a pixel is 15
// twips, and Qt scales the pixels for high-dpi screens.
inline constexpr int twips(double t) { return static_cast<int>(t / 15.0 + 0.5); }

}  // namespace hvx
