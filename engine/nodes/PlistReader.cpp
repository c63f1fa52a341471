/*
 * Turns property list XML into a JSON tree and pulls typed values out of that tree. parseFile
 * fetches the bytes and hands them to parse, which checks the document and gives its first element
 * under plist to readValue; readValue, readDict and readArray then call one another down the
 * nesting. The number and dict helpers work separately on the finished result, and fall back to a
 * default instead of failing. No state is kept between calls.
 */
#include "engine/nodes/PlistReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

using nlohmann::json;
using tinyxml2::XMLElement;

json readValue(const XMLElement* e);

json readDict(const XMLElement* e) {
    json obj = json::object();
    for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
        // Elements that are not keys are skipped one at a time, so a stray value does not shift
        // the pairing of the keys after it.
        if (std::strcmp(k->Name(), "key") != 0) continue;
        const XMLElement* v = k->NextSiblingElement();
        if (!v) break;
        // A repeated key overwrites the earlier value, and a key element without text is stored
        // under the empty string.
        obj[k->GetText() ? k->GetText() : ""] = readValue(v);
        // Stepping onto the value lets the loop's own advance land on the next key.
        k = v;
    }
    return obj;
}

json readArray(const XMLElement* e) {
    json arr = json::array();
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        arr.push_back(readValue(c));
    return arr;
}

json readValue(const XMLElement* e) {
    const char* name = e->Name();
    // GetText returns null for an element with no leading text, such as an empty string element,
    // so it is replaced before strtoll, strtod or std::string see it.
    const char* text = e->GetText() ? e->GetText() : "";
    if (!std::strcmp(name, "dict")) return readDict(e);
    if (!std::strcmp(name, "array")) return readArray(e);
    if (!std::strcmp(name, "integer")) return std::strtoll(text, nullptr, 10);
    if (!std::strcmp(name, "real")) return std::strtod(text, nullptr);
    if (!std::strcmp(name, "true")) return true;
    if (!std::strcmp(name, "false")) return false;
    return std::string(text); // string, data (base64 text), date
}

} // namespace

nlohmann::json PlistReader::parse(const std::string& xml, const std::string& what) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("plist: %s is not valid XML: %s", what.c_str(), doc.ErrorStr());
        return nullptr;
    }
    const XMLElement* root = doc.FirstChildElement("plist");
    const XMLElement* top = root ? root->FirstChildElement() : nullptr;
    if (!top) {
        log("plist: %s has no plist root", what.c_str());
        return nullptr;
    }
    return readValue(top);
}

nlohmann::json PlistReader::parseFile(const std::string& name) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
    if (bytes.empty()) return nullptr;
    return parse(std::string(bytes.begin(), bytes.end()), name);
}

std::vector<float> PlistReader::numbers(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A sign or dot with no number behind it converts nothing; stepping over it keeps the
            // loop from standing still. In "{-,5}" the minus is skipped and only 5 is stored.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

Vec2 PlistReader::toVec2(const std::string& text) {
    auto n = numbers(text);
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size PlistReader::toSize(const std::string& text) {
    auto n = numbers(text);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

Rect PlistReader::toRect(const std::string& text) {
    auto n = numbers(text);
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

float PlistReader::getFloat(const nlohmann::json& dict, const char* key, float def) {
    if (!dict.is_object()) return def;
    auto it = dict.find(key);
    if (it == dict.end()) return def;
    if (it->is_number()) return it->get<float>();
    if (it->is_boolean()) return it->get<bool>() ? 1.f : 0.f;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        // Leading digits are enough, so "12px" reads as 12, while text that does not start with a
        // number gives the default.
        float v = std::strtof(s.c_str(), &end);
        return end == s.c_str() ? def : v;
    }
    return def;
}

// Saturates at the int range (a float beyond it has no int value); NaN reads as `def`.
int PlistReader::getInt(const nlohmann::json& dict, const char* key, int def) {
    const float v = getFloat(dict, key, float(def));
    if (std::isnan(v)) return def;
    // The range is tested before the cast because converting an out-of-range float to int is
    // undefined. The bound is 2^31 since float cannot hold 2^31 - 1 exactly.
    if (v >= 2147483648.f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.f) return std::numeric_limits<int>::min();
    return int(v);
}

bool PlistReader::getBool(const nlohmann::json& dict, const char* key, bool def) {
    if (!dict.is_object()) return def;
    auto it = dict.find(key);
    if (it == dict.end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        // Any other string reads as false, not as the default.
        return s == "true" || s == "1" || s == "YES";
    }
    return def;
}

std::string PlistReader::getString(const nlohmann::json& dict, const char* key, const std::string& def) {
    if (!dict.is_object()) return def;
    auto it = dict.find(key);
    if (it == dict.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

} // namespace eng
