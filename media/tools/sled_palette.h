#pragma once
// The colours of the sled and its rider, shared by the sled's pictures and the game's icon so that
// both show the same sled.

#include "media/tools/raster.h"

namespace media::sled_palette {

inline const Rgb kSledRed{205, 38, 42};
inline const Rgb kSledDark{118, 18, 24};
inline const Rgb kSledLight{240, 104, 92};
inline const Rgb kSkin{246, 205, 168};
inline const Rgb kSkinEdge{120, 78, 52};
inline const Rgb kJacket{44, 104, 210};
inline const Rgb kJacketDark{22, 50, 120};
inline const Rgb kJacketLight{104, 160, 240};
inline const Rgb kTrousers{52, 62, 104};
inline const Rgb kTrousersDark{26, 30, 58};
inline const Rgb kHat{236, 186, 36};
inline const Rgb kHatDark{150, 104, 16};
inline const Rgb kBoot{112, 72, 42};
inline const Rgb kBootDark{58, 34, 18};
inline const Rgb kEye{30, 30, 40};

}  // namespace media::sled_palette
