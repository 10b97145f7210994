#pragma once

namespace kca {

class ProfileFile;

inline constexpr char SettingsVersion[] = "1.1";

// Start-up check of Settings/Version. Anything but exactly "1.1" (absent included) erases the stored marked files
// list (section fMain.SL_Strings) and writes Version = "1.1"; the caller then empties the marked files it holds.
// Returns whether it reset. Write failures throw ProfileError.
bool resetOutdatedSettings(ProfileFile &file);

} // namespace kca
