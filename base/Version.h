#pragma once
// The program's version and licence, shown by About and by vrktool --version.

inline constexpr char VrkVersion[] = "1.03";
inline constexpr char VrkAboutText[] = "VRK Editor ver 1.03";
inline constexpr char VrkLicence[] = "MIT";
