#pragma once

// The shader programs that the application registers at start.
namespace shader {
inline constexpr char kGaussianBlur[] = "shaderGaussianBlur";
inline constexpr char kBloom[] = "BloomFilter";
inline constexpr char kGaussianBlurExt[] = "shaderGaussianBlurExt";
inline constexpr char kGrayBlur[] = "GrayBlur";
inline constexpr char kHue[] = "HueFilter";
inline constexpr char kEtcNormal[] = "ETC_Normal";
inline constexpr char kEtcGray[] = "ETC_Gray";
inline constexpr char kEtcHue[] = "ETC_Hue";
inline constexpr char kEtcBloom[] = "ETC_Bloom";
}  // namespace shader
