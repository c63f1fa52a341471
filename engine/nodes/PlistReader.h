#pragma once
// Reads XML property lists (the format of sheet and particle files) into a JSON value:
// dict -> object, array -> array, string/data/date -> string, integer/real -> number,
// true/false -> bool. Also parses the "{x,y}" and "{{x,y},{w,h}}" strings they carry.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"

namespace eng {

class PlistReader {
public:
    /// Null json, with one log line naming `what`, when the text is not a plist.
    static nlohmann::json parse(const std::string& xml, const std::string& what = "plist");
    /// Reads and parses `name` through FileUtils (null json when missing or malformed).
    static nlohmann::json parseFile(const std::string& name);

    /// Every number in the text in order ("{{1,2},{3,4}}" -> 1 2 3 4).
    static std::vector<float> numbers(const std::string& text);
    static Vec2 toVec2(const std::string& text);
    static Size toSize(const std::string& text);
    static Rect toRect(const std::string& text);

    /// Typed reads from a dict with a default (accept numbers, numeric strings, bools).
    static float getFloat(const nlohmann::json& dict, const char* key, float def = 0);
    static int getInt(const nlohmann::json& dict, const char* key, int def = 0);
    static bool getBool(const nlohmann::json& dict, const char* key, bool def = false);
    static std::string getString(const nlohmann::json& dict, const char* key, const std::string& def = {});
};

} // namespace eng
