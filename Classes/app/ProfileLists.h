#pragma once
// Reading and writing the delimited lists of the profile ("22321", "63221", the fruit
// strings, the task ids).
#include <string>
#include <vector>

class ProfileLists {
public:
    /// Fields of the text under `key` (absent: `absentText`), split with tokenizeStr.
    static std::vector<std::string> read(const char* key, const std::string& absentText,
                                         const char* delimiter);
    /// Stores the fields with the delimiter after every one, the last included.
    static void write(const char* key, const std::vector<std::string>& fields, const char* delimiter);
    /// 60 fields "0" (the first "1" when firstUnlocked) joined by "|", no trailing "|".
    static std::string defaultLevelList(bool firstUnlocked);
    /// "22321" or "63221" padded with "0" to 60 fields; extra fields are kept.
    static std::vector<std::string> readLevelList(const char* key, bool firstUnlocked);
};
